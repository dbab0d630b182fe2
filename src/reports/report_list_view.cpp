#include "reports/report_list_view.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QKeyEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "reports/print_dialog.h"
#include "widgets/form_helpers.h"

namespace {
// Numbers through the one formatter ("110", "0.3", never "1.23457E+06").
class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return FormatNumber(value.toDouble());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QString::number(value.toLongLong());
        default:
            return QStyledItemDelegate::displayText(value, locale);
        }
    }
};

}  // namespace

// The rows of one query, read whole into memory before the grid sees them
// (no statement stays open behind it), typed as stored so sorting stays
// numeric; the delegate shows them.
class ReportRows : public QAbstractTableModel {
public:
    ReportRows(QStringList captions, QObject* parent) : QAbstractTableModel(parent), m_captions(std::move(captions)) {}

    void setRows(QList<QVariant> cells, int rows)
    {
        beginResetModel();
        m_cells = std::move(cells);
        m_rows = rows;
        endResetModel();
    }
    const QVariant& cell(int row, int column) const { return m_cells.at(row * m_captions.size() + column); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_captions.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_captions.size())
            return m_captions.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList m_captions;
    QList<QVariant> m_cells;  // rows one after another
    int m_rows = 0;
};

namespace {
QStringList captionsOf(const ReportSpec& report)
{
    QStringList captions;
    for (const ReportColumn& c : report.columns)
        captions << c.caption;
    return captions;
}
}  // namespace

ReportListView::ReportListView(const ReportSpec& definition, const char* gridName, QWidget* parent)
    : QWidget(parent), m_spec(definition)
{
    m_model = new ReportRows(captionsOf(definition), this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::EditRole);

    m_grid = MakeReadOnlyGrid(this);
    m_grid->setObjectName(QLatin1String(gridName));
    m_grid->setModel(m_proxy);
    m_grid->setItemDelegate(new NumberDelegate(m_grid));
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setStretchLastSection(false);

    m_footerModel = new QStandardItemModel(1, definition.columns.size(), this);
    m_footer = MakeReadOnlyGrid(this);
    m_footer->setObjectName(QLatin1String(gridName) + QStringLiteral("Footer"));
    m_footer->setModel(m_footerModel);
    m_footer->horizontalHeader()->hide();
    m_footer->horizontalHeader()->setStretchLastSection(false);
    m_footer->setSelectionMode(QAbstractItemView::NoSelection);
    m_footer->setFocusPolicy(Qt::NoFocus);
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setFixedHeight(26);
    m_footer->setStyleSheet(QStringLiteral("QTableView { background: #f0f0f0; font-weight: bold; }"));

    // The footer follows the grid's column sizes, order and scrolling.
    QHeaderView* head = m_grid->horizontalHeader();
    connect(head, &QHeaderView::sectionResized, m_footer, [this](int i, int, int w) { m_footer->setColumnWidth(i, w); });
    connect(head, &QHeaderView::sectionMoved, m_footer,
            [this](int, int from, int to) { m_footer->horizontalHeader()->moveSection(from, to); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) { emit rowClicked(i.row()); });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_grid, 1);
    lay->addWidget(m_footer);

    // Ctrl+F in the grid opens the find dialog.
    m_grid->installEventFilter(this);

    // Every list is empty, with its captions and an empty footer, until its
    // query runs (a statement run here would give an aggregate list one row).
    showFooter();
    fitColumns();
    setSortable(false);
}

void ReportListView::runQuery(const KeptFilter& filter)
{
    const Sql s = m_spec.listStatement(filter);
    const int columns = int(m_spec.columns.size());
    QList<QVariant> cells;
    int rows = 0;
    try {
        // Read to the end at once: footers, sorting and the connection need
        // every row, and the footers sum these very rows.
        DataModule5->ForEachRow(s.text, s.values, [&](const QSqlQuery& q) {
            for (int c = 0; c < columns; ++c)
                cells << q.value(c);
            ++rows;
        });
    } catch (const std::exception&) {
        cells.clear();  // logged where it failed; the list shows no rows
        rows = 0;
    }
    m_model->setRows(std::move(cells), rows);
    m_filter = filter;
    showFooter();
    fitColumns();
    setSortable(true);
}

bool ReportListView::findNext(const QString& text)
{
    const QString wanted = text.trimmed();
    const int rows = m_proxy->rowCount();
    if (wanted.isEmpty() || rows == 0) {
        Beep();
        return false;
    }
    auto* delegate = m_grid->itemDelegate();
    const int start = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0;
    for (int step = 0; step < rows; ++step) {
        const int row = (start + step) % rows;
        for (int c = 0; c < m_proxy->columnCount(); ++c) {
            if (m_grid->isColumnHidden(c))
                continue;
            const QModelIndex i = m_proxy->index(row, c);
            // Compared as shown: numbers through the one formatter.
            const QString shown = static_cast<QStyledItemDelegate*>(delegate)->displayText(i.data(), locale());
            if (shown.contains(wanted, Qt::CaseInsensitive)) {
                m_grid->setCurrentIndex(i);
                m_grid->selectRow(row);
                m_grid->scrollTo(i);
                return true;
            }
        }
    }
    Beep();
    return false;
}

bool ReportListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Find)) {
        openFind();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReportListView::openFind()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容："),
                                               QLineEdit::Normal, m_lastFind, &ok);
    if (!ok)
        return;
    m_lastFind = text;
    findNext(text);
}

void ReportListView::setSortable(bool on)
{
    if (on == m_grid->isSortingEnabled())
        return;
    // Rows stay in the order the statement gave until a title is clicked.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_proxy->sort(-1);
    m_grid->setSortingEnabled(on);
}

void ReportListView::showFooter()
{
    // What the cells show, added up exactly: a sum of many large amounts has
    // more digits than one amount, and a computed cell more than four places.
    const int rows = m_model->rowCount();
    for (int i = 0; i < m_spec.columns.size(); ++i) {
        const ReportColumn& c = m_spec.columns[i];
        QString text;
        switch (c.footer) {
        case ReportColumn::CountLabel:
            text = QStringLiteral("记录数：");
            break;
        case ReportColumn::SumLabel:
            text = QStringLiteral("合计：");
            break;
        case ReportColumn::RowCount:
            text = QString::number(rows);
            break;
        case ReportColumn::Sum: {
            ExactSum sum;
            for (int r = 0; r < rows; ++r)
                sum.add(m_model->cell(r, i));
            text = FormatNumber(sum);
            break;
        }
        case ReportColumn::NoFooter:
            break;
        }
        m_footerModel->setData(m_footerModel->index(0, i), text);
    }
}

void ReportListView::fitColumns()
{
    // No fixed widths: a 13-digit consumption number or a title such as
    // "消费金额（次数）" would be cut. The first rows are measured, not every
    // row of a month of a large shop: a column's values are of one kind.
    m_grid->horizontalHeader()->setResizeContentsPrecision(200);
    m_grid->resizeColumnsToContents();
    m_footer->resizeColumnsToContents();  // the footers' own widths first
    for (int i = 0; i < m_spec.columns.size(); ++i) {
        // A little room beside the text, so that neighbouring columns do not run together.
        m_grid->setColumnWidth(i, std::max(m_grid->columnWidth(i), m_footer->columnWidth(i)) + 8);
        m_footer->setColumnWidth(i, m_grid->columnWidth(i));
    }
}

int ReportListView::rowCount() const { return m_proxy->rowCount(); }

QVariant ReportListView::value(int row, int column) const { return m_proxy->index(row, column).data(Qt::EditRole); }

QString ReportListView::footerText(int column) const
{
    return m_footerModel->index(0, column).data().toString();
}

void ReportListView::print(const QString& title, const QString& beforeText)
{
    const auto [printed, available] = m_spec.handToPrint(m_filter, title, beforeText);
    TFrmDYCT dialog(window());
    dialog.SetColumns(printed, available);
    dialog.exec();
    PrintFieldMap.clear();
}
