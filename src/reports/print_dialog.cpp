/*
 * Lets the user pick and order the columns to print. The left checklist holds printed captions and
 * the right one holds available ones. The arrow buttons move ticked captions between the lists and
 * re-query, so the grid shows the printed columns in list order. PreparedTable copies the grid's
 * headers, widths and every row's text, together with the shared title and before/after texts,
 * into a PrintedTable that 预览 previews. SetColumns has to fill the lists before the first show,
 * because FormShow builds the grid from the printed list.
 */
#include "reports/print_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "reports/report_list.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

namespace {
QListWidget* checkList(const char* name, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

void addChecklistItem(QListWidget* list, const QString& caption)
{
    // Items are added unchecked. Ticking an item only marks it for the next move and does not
    // decide whether it prints.
    auto* item = new QListWidgetItem(caption, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// Doubles and floats go through FormatNumber, and every other type uses its plain toString text.
QString cellText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatNumber(v.toDouble());
    default:
        return v.toString();
    }
}
}  // namespace

TFrmDYCT::TFrmDYCT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmDYCT"));
    setWindowTitle(QStringLiteral("打印窗体"));
    PrepareModalForm(this);

    bsSkinCheckListBox1 = checkList("bsSkinCheckListBox1", this);
    bsSkinCheckListBox2 = checkList("bsSkinCheckListBox2", this);
    auto* left = PlainButton(QStringLiteral("<"), "bsSkinSpeedButton1", this);
    auto* right = PlainButton(QStringLiteral(">"), "bsSkinSpeedButton2", this);
    auto* preview = PlainButton(QStringLiteral("预览"), "bsSkinSpeedButton3", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinSpeedButton4", this);

    ADOQuery1 = new QSqlQueryModel(this);
    DBGridEh3 = MakeReadOnlyGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setModel(ADOQuery1);
    // Stretching is off so each column keeps the width it is given or dragged to. PreparedTable
    // prints those widths.
    DBGridEh3->horizontalHeader()->setStretchLastSection(false);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {left, right, preview, quit})
        middle->addWidget(b);
    middle->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(bsSkinCheckListBox1, 1);
    lists->addLayout(middle);
    lists->addWidget(bsSkinCheckListBox2, 1);
    auto* group = new QGroupBox(QStringLiteral("打印列(可以拖动下面的列宽修改宽度)"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(DBGridEh3);
    auto* root = new QVBoxLayout(this);
    root->addLayout(lists);
    root->addWidget(group, 1);
    setFixedSize(640, 480);

    connect(left, &QPushButton::clicked, this, &TFrmDYCT::bsSkinSpeedButton1Click);
    connect(right, &QPushButton::clicked, this, &TFrmDYCT::bsSkinSpeedButton2Click);
    connect(preview, &QPushButton::clicked, this, &TFrmDYCT::bsSkinSpeedButton3Click);
    connect(quit, &QPushButton::clicked, this, &TFrmDYCT::bsSkinSpeedButton4Click);
}

// Both lists are cleared first, so each call replaces the columns. Repeated captions in the input
// become repeated items.
void TFrmDYCT::SetColumns(const QStringList& printed, const QStringList& available)
{
    bsSkinCheckListBox1->clear();
    bsSkinCheckListBox2->clear();
    for (const QString& c : printed)
        addChecklistItem(bsSkinCheckListBox1, c);
    for (const QString& c : available)
        addChecklistItem(bsSkinCheckListBox2, c);
}

static QStringList captions(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList TFrmDYCT::PrintedCaptions() const { return captions(bsSkinCheckListBox1); }
QStringList TFrmDYCT::AvailableCaptions() const { return captions(bsSkinCheckListBox2); }

void TFrmDYCT::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmDYCT::FormShow() { inilistbox(); }

void TFrmDYCT::inilistbox()
{
    const QStringList printed = PrintedCaptions();
    // With no printed columns, the model is cleared and the grid shows nothing.
    if (printed.isEmpty()) {
        ADOQuery1->clear();
        return;
    }
    const Sql s = PrintStatement(printed);
    QSqlQuery q;
    DataModule5->OpenSql(s.text, s.values, q);
    ADOQuery1->setQuery(std::move(q));
    // Fetches the whole result now, so rowCount in PreparedTable covers every row and not just the
    // first batch.
    while (ADOQuery1->canFetchMore())
        ADOQuery1->fetchMore();
    // Column i is labelled with printed[i], which relies on the statement returning columns in
    // caption order. Every re-query resets widths to 70 and discards any dragged widths.
    for (int i = 0; i < printed.size(); ++i) {
        ADOQuery1->setHeaderData(i, Qt::Horizontal, printed[i]);
        DBGridEh3->setColumnWidth(i, 70);
    }
}

void TFrmDYCT::move(QListWidget* from, QListWidget* to)
{
    // The first pass appends ticked items to the target in their current order, and they arrive
    // unchecked. The second pass deletes from the end so removals don't shift indexes still to be
    // visited. For example, with items 1 and 3 of 4 ticked, 1 and 3 are appended in that order,
    // then 3 is removed and then 1.
    for (int i = 0; i < from->count(); ++i) {
        if (from->item(i)->checkState() == Qt::Checked)
            addChecklistItem(to, from->item(i)->text());
    }
    for (int i = from->count() - 1; i >= 0; --i) {
        if (from->item(i)->checkState() == Qt::Checked)
            delete from->takeItem(i);
    }
}

void TFrmDYCT::bsSkinSpeedButton1Click()
{
    move(bsSkinCheckListBox2, bsSkinCheckListBox1);
    inilistbox();
}

void TFrmDYCT::bsSkinSpeedButton2Click()
{
    move(bsSkinCheckListBox1, bsSkinCheckListBox2);
    inilistbox();
}

PrintedTable TFrmDYCT::PreparedTable() const
{
    PrintedTable t;
    t.title = PrintTitle;
    t.before = PrintBeforeText;
    t.after = PrintAfterText;
    // Title and surrounding texts are always set. With no columns the table has no headers or
    // rows.
    if (ADOQuery1->columnCount() == 0)
        return t;
    for (int c = 0; c < ADOQuery1->columnCount(); ++c) {
        t.headers << ADOQuery1->headerData(c, Qt::Horizontal).toString();
        t.widths << DBGridEh3->columnWidth(c);
    }
    for (int r = 0; r < ADOQuery1->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < ADOQuery1->columnCount(); ++c)
            row << cellText(ADOQuery1->index(r, c).data(Qt::EditRole));
        t.rows << row;
    }
    return t;
}

void TFrmDYCT::bsSkinSpeedButton3Click() { PreviewTable(PreparedTable(), this); }

void TFrmDYCT::bsSkinSpeedButton4Click() { reject(); }
