#include "reports/report_list_view.h"

#include <algorithm>

#include <QKeyEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlQueryModel>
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

// The grid shows the list's own columns; the footer columns a grouped list
// carries after them stay out of sight (and out of finding and sorting).
class ListedColumns : public QSortFilterProxyModel {
public:
    ListedColumns(int columns, QObject* parent) : QSortFilterProxyModel(parent), m_columns(columns) {}

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex&) const override { return sourceColumn < m_columns; }

private:
    int m_columns;
};
}  // namespace

ReportListView::ReportListView(const ReportSpec& definition, const char* gridName, QWidget* parent)
    : QWidget(parent), m_spec(definition)
{
    m_model = new QSqlQueryModel(this);
    m_proxy = new ListedColumns(int(definition.columns.size()), this);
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

    // Headers before any query.
    runQuery(KeptFilter{{QStringLiteral("1 = 0")}, {}, {}, {}, false});
    m_filter = KeptFilter();
    setSortable(false);
}

void ReportListView::runQuery(const KeptFilter& filter)
{
    const Sql s = m_spec.listStatement(filter);
    QSqlQuery q;
    DataModule5->OpenSql(s.text, s.values, q);
    m_model->setQuery(std::move(q));
    // Read to the end: footers, sorting and the connection need every row.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    for (int i = 0; i < m_spec.columns.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, m_spec.columns[i].caption);
    m_filter = filter;
    // The count, then the sums; none (no row) shows as zero.
    QVariantList footers;
    if (m_spec.grouped(filter)) {
        // They came with the rows, after the list's own columns.
        if (m_model->rowCount() > 0) {
            for (int c = int(m_spec.columns.size()); c < m_model->columnCount(); ++c)
                footers << m_model->index(0, c).data(Qt::EditRole);
        }
    } else {
        const Sql f = m_spec.footerStatement(filter);
        QSqlQuery fq;
        DataModule5->OpenSql(f.text, f.values, fq);
        if (fq.isActive() && fq.next()) {
            for (int c = 0; c < fq.record().count(); ++c)
                footers << fq.value(c);
        }
    }
    showFooter(footers);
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

void ReportListView::showFooter(const QVariantList& values)
{
    int sumIndex = 1;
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
            text = QString::number(values.value(0).toLongLong());
            break;
        case ReportColumn::Sum: {
            const QVariant v = values.value(sumIndex);
            text = c.kind == ReportColumn::Money ? Money::fromVariant(v).toString() : FormatNumber(v.toDouble());
            ++sumIndex;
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
    // "消费金额（次数）" would be cut.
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
