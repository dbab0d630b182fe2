/*
 * Builds the four-tab member consumption statistics dialog and runs its queries. The constructor
 * calls each tab builder, and each builder creates that tab's filter widgets and a ReportListView
 * and wires 查询, 打印 and 退出 through addButtons. So every member pointer is set before the first
 * show, when FormShow fills the operator and category combos from the database. A query slot
 * copies one tab's widgets into a ConsumptionFilterInput, turns it into a KeptFilter with the
 * matching report function and hands it to that tab's list. The print slots and the row-click
 * handler read that kept filter back.
 */
#include "reports/member_consumption_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/clock.h"
#include "data/data_module.h"
#include "reports/date_range_widget.h"
#include "reports/member_consumption_reports.h"
#include "reports/report_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/number_fields.h"
#include "widgets/form_placement.h"

namespace {
// Four fixed entries with "所有类型" at index 0; three tabs each get their own copy, and the query
// slots pass on both the text and the index.
QComboBox* cardTypeCombo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems({QStringLiteral("所有类型"), QStringLiteral("折扣卡"), QStringLiteral("储值卡"), QStringLiteral("计次卡")});
    return c;
}

// Holds only the given catch-all entry; FormShow appends database names after it, so the catch-all
// keeps index 0.
QComboBox* firstEntryCombo(const QString& first, const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItem(first);
    c->setMinimumWidth(110);
    return c;
}

QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(160);
    return e;
}

void addCaptioned(QHBoxLayout* row, const char* caption, QWidget* field)
{
    // The caption takes the field's own parent, so the field must already be created on its tab
    // before this call, as every builder does.
    row->addWidget(new QLabel(QString::fromUtf8(caption), field->parentWidget()));
    row->addWidget(field);
}

// "查询", "打印", "退出" of one tab, connected to the form.
template <class Form, class Query, class Print>
void addButtons(QHBoxLayout* row, Form* form, QWidget* tab, const char* queryName, const char* printName,
                const char* quitName, Query query, Print print)
{
    // Query and Print are member-function pointers of Form and are connected with form as
    // receiver, so they run on the dialog, not the tab; 退出 goes to QDialog::reject, which needs
    // Form to be a QDialog.
    auto* q = PlainButton(QStringLiteral("查询"), queryName, tab);
    auto* p = PlainButton(QStringLiteral("打印"), printName, tab);
    auto* x = PlainButton(QStringLiteral("退出"), quitName, tab);
    row->addWidget(q);
    row->addWidget(p);
    row->addWidget(x);
    row->addStretch();
    QObject::connect(q, &QPushButton::clicked, form, query);
    QObject::connect(p, &QPushButton::clicked, form, print);
    QObject::connect(x, &QPushButton::clicked, form, &QDialog::reject);
}
}  // namespace

TFrmHYXFTJ::TFrmHYXFTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmHYXFTJ"));
    setWindowTitle(QStringLiteral("会员消费统计"));
    PrepareModalForm(this);

    // The tab order fixes the indexes: 0 summary, 1 goods lines, 2 totals, 3 last consumption.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    m_tabs->addTab(summaryTab(), QStringLiteral("会员消费汇总"));
    m_tabs->addTab(goodsLineTab(), QStringLiteral("会员消费明细"));
    m_tabs->addTab(totalsTab(), QStringLiteral("会员消费排行"));
    m_tabs->addTab(lastTab(), QStringLiteral("会员最近消费"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_tabs);
    resize(1000, 620);
}

QWidget* TFrmHYXFTJ::summaryTab()
{
    auto* tab = new QWidget(this);
    bsSkinComboBox1 = cardTypeCombo("bsSkinComboBox1", tab);
    bsSkinComboBox2 = firstEntryCombo(QStringLiteral("所有操作员"), "bsSkinComboBox2", tab);
    Edit3 = edit("Edit3", tab);
    m_dates1 = new DateRangeBar(tab, "bsSkinDateEdit1", "bsSkinDateEdit2");
    // The summary list carries fourteen columns; kSummaryConsumptionId is the last one, the
    // consumption number the row-click handler reads.
    m_summary = new ReportListView(ConsumptionSummarySpec(), "DBGridEh1", tab);
    // The consumption number is read on a click, not shown.
    m_summary->grid()->setColumnHidden(kSummaryConsumptionId, true);
    // The footer grid hides the same index, keeping it column for column with the list.
    m_summary->footerGrid()->setColumnHidden(kSummaryConsumptionId, true);
    m_summaryGoods = new ReportListView(ConsumptionGoodsSpec(), "DBGridEh3", tab);

    auto* row1 = new QHBoxLayout;
    addCaptioned(row1, "会员卡类型：", bsSkinComboBox1);
    addCaptioned(row1, "操作员：", bsSkinComboBox2);
    addCaptioned(row1, "会员卡号：", Edit3);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    addCaptioned(row2, "消费日期：", m_dates1);
    // 查询 runs CXhyxx; 打印 runs bsSkinXFormButton3Click, which prints only after a query.
    addButtons(row2, this, tab, "bsSkinXFormButton1", "bsSkinXFormButton3", "bsSkinXFormButton4",
               &TFrmHYXFTJ::CXhyxx, &TFrmHYXFTJ::bsSkinXFormButton3Click);
    auto* box = new QGroupBox(QStringLiteral("会员消费详细记录"), tab);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_summaryGoods);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(row1);
    lay->addLayout(row2);
    // Stretch 3 against the group box's 2 gives the consumption list three fifths of the spare
    // height.
    lay->addWidget(m_summary, 3);
    lay->addWidget(box, 2);

    // Picking a date shortcut reruns the query at once, without 查询.
    connect(m_dates1, &DateRangeBar::shortcutChosen, this, &TFrmHYXFTJ::CXhyxx);
    connect(m_summary, &ReportListView::rowClicked, this, &TFrmHYXFTJ::DBGridEh1CellClick);
    return tab;
}

QWidget* TFrmHYXFTJ::goodsLineTab()
{
    auto* tab = new QWidget(this);
    bsSkinComboBox5 = cardTypeCombo("bsSkinComboBox5", tab);
    bsSkinComboBox4 = firstEntryCombo(QStringLiteral("所有操作员"), "bsSkinComboBox4", tab);
    bsSkinComboBox6 = firstEntryCombo(QStringLiteral("所有类别"), "bsSkinComboBox6", tab);
    Edit1 = edit("Edit1", tab);
    Edit2 = edit("Edit2", tab);
    m_dates2 = new DateRangeBar(tab, "bsSkinDateEdit3", "bsSkinDateEdit4");
    m_goodsLines = new ReportListView(GoodsLineDetailSpec(), "DBGridEh2", tab);

    auto* row1 = new QHBoxLayout;
    addCaptioned(row1, "会员卡类型：", bsSkinComboBox5);
    addCaptioned(row1, "操作员：", bsSkinComboBox4);
    addCaptioned(row1, "商品类别：", bsSkinComboBox6);
    addCaptioned(row1, "会员卡号：", Edit1);
    addCaptioned(row1, "商品名称：", Edit2);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    addCaptioned(row2, "消费日期：", m_dates2);
    addButtons(row2, this, tab, "bsSkinXFormButton2", "bsSkinXFormButton7", "bsSkinXFormButton8",
               &TFrmHYXFTJ::CXspxfxx, &TFrmHYXFTJ::bsSkinXFormButton7Click);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(row1);
    lay->addLayout(row2);
    lay->addWidget(m_goodsLines, 1);
    connect(m_dates2, &DateRangeBar::shortcutChosen, this, &TFrmHYXFTJ::CXspxfxx);
    return tab;
}

QWidget* TFrmHYXFTJ::totalsTab()
{
    auto* tab = new QWidget(this);
    bsSkinComboBox3 = cardTypeCombo("bsSkinComboBox3", tab);
    Edit4 = edit("Edit4", tab);
    m_dates3 = new DateRangeBar(tab, "bsSkinDateEdit5", "bsSkinDateEdit6");
    // One row per member, since MemberTotalsSpec groups the period's consumptions by member.
    m_totals = new ReportListView(MemberTotalsSpec(), "DBGridEh4", tab);

    auto* row1 = new QHBoxLayout;
    addCaptioned(row1, "会员卡类型：", bsSkinComboBox3);
    addCaptioned(row1, "会员卡号：", Edit4);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    addCaptioned(row2, "消费日期：", m_dates3);
    addButtons(row2, this, tab, "bsSkinXFormButton5", "bsSkinXFormButton6", "bsSkinXFormButton9",
               &TFrmHYXFTJ::CXspxfxxph, &TFrmHYXFTJ::bsSkinXFormButton6Click);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(row1);
    lay->addLayout(row2);
    lay->addWidget(m_totals, 1);
    connect(m_dates3, &DateRangeBar::shortcutChosen, this, &TFrmHYXFTJ::CXspxfxxph);
    return tab;
}

QWidget* TFrmHYXFTJ::lastTab()
{
    auto* tab = new QWidget(this);
    bsSkinSpinEdit1 = new QSpinBox(tab);
    bsSkinSpinEdit1->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    // With 0 days the cut-off becomes tomorrow, so every member with any consumption is listed.
    bsSkinSpinEdit1->setRange(0, 100000);
    bsSkinSpinEdit1->setSingleStep(1);
    bsSkinSpinEdit1->setValue(0);
    Edit5 = edit("Edit5", tab);
    // This tab has no date bar, so only 查询 runs its query.
    m_last = new ReportListView(LastConsumptionSpec(), "DBGridEh5", tab);

    auto* row = new QHBoxLayout;
    addCaptioned(row, "最后消费日期超过", bsSkinSpinEdit1);
    row->addWidget(new QLabel(QStringLiteral("天的会员"), tab));
    addCaptioned(row, "会员卡号：", Edit5);
    addButtons(row, this, tab, "bsSkinXFormButton10", "bsSkinXFormButton11", "bsSkinXFormButton12",
               &TFrmHYXFTJ::CXhyzjxf, &TFrmHYXFTJ::bsSkinXFormButton11Click);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(row);
    lay->addWidget(m_last, 1);
    return tab;
}

void TFrmHYXFTJ::showEvent(QShowEvent* e)
{
    // The base handling runs first, then the one-time load; m_shown keeps a later show from
    // running FormShow again, which would append every operator and category a second time.
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmHYXFTJ::FormShow()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT glymc FROM gly"), {}, q);
    while (q.next()) {
        // Names are trimmed, and each one goes into both operator combos, the summary tab's and
        // the goods-line tab's.
        const QString name = q.value(0).toString().trimmed();
        bsSkinComboBox2->addItem(name);
        bsSkinComboBox4->addItem(name);
    }
    QSqlQuery c;
    // Category names are added as read, without trimming.
    DataModule5->OpenSql(QStringLiteral("SELECT lbmc FROM lb"), {}, c);
    while (c.next())
        bsSkinComboBox6->addItem(c.value(0).toString());
    for (QComboBox* combo : {bsSkinComboBox2, bsSkinComboBox4, bsSkinComboBox6})
        combo->setCurrentIndex(0);
}

void TFrmHYXFTJ::CXhyxx()
{
    // Only the fields this tab offers are set; category and goods name stay empty with index 0.
    ConsumptionFilterInput in;
    in.cardType = bsSkinComboBox1->currentText();
    in.cardTypeIndex = bsSkinComboBox1->currentIndex();
    in.operatorName = bsSkinComboBox2->currentText();
    in.operatorIndex = bsSkinComboBox2->currentIndex();
    in.cardNo = Edit3->text();
    in.from = m_dates1->from();
    in.to = m_dates1->to();
    m_summary->runQuery(ConsumptionSummaryFilter(in));
}

void TFrmHYXFTJ::DBGridEh1CellClick(int row)
{
    // Ignore clicks before any query and rows outside the current result, such as a negative row.
    if (!m_summary->filter().queried || row < 0 || row >= m_summary->rowCount())
        return;
    // The consumption number is read as text from the hidden column and filters the goods lines by
    // a.xfid; each click replaces the previous detail rows.
    m_summaryGoods->runQuery(ConsumptionGoodsFilter(m_summary->value(row, kSummaryConsumptionId).toString()));
}

void TFrmHYXFTJ::CXspxfxx()
{
    ConsumptionFilterInput in;
    in.cardType = bsSkinComboBox5->currentText();
    in.cardTypeIndex = bsSkinComboBox5->currentIndex();
    in.operatorName = bsSkinComboBox4->currentText();
    in.operatorIndex = bsSkinComboBox4->currentIndex();
    in.category = bsSkinComboBox6->currentText();
    in.categoryIndex = bsSkinComboBox6->currentIndex();
    in.cardNo = Edit1->text();
    in.goodsName = Edit2->text();
    in.from = m_dates2->from();
    in.to = m_dates2->to();
    m_goodsLines->runQuery(GoodsLineDetailFilter(in));
}

void TFrmHYXFTJ::CXspxfxxph()
{
    // The totals tab has no operator or category filter, so those inputs keep their defaults.
    ConsumptionFilterInput in;
    in.cardType = bsSkinComboBox3->currentText();
    in.cardTypeIndex = bsSkinComboBox3->currentIndex();
    in.cardNo = Edit4->text();
    in.from = m_dates3->from();
    in.to = m_dates3->to();
    m_totals->runQuery(MemberTotalsFilter(in));
}

void TFrmHYXFTJ::CXhyzjxf()
{
    // Passes the spin value, today's date from the app clock and the typed card number; the
    // cut-off is worked out from the first two.
    m_last->runQuery(LastConsumptionFilter(ShownSpinValue(bsSkinSpinEdit1), Today(), Edit5->text()));
}

void TFrmHYXFTJ::bsSkinXFormButton3Click()
{
    // The page header is the period text kept with the last query's filter.
    if (m_summary->filter().queried)
        m_summary->print(QStringLiteral("会员消费汇总表"), m_summary->filter().headerText);
}

void TFrmHYXFTJ::bsSkinXFormButton7Click()
{
    // Never queried: every goods line, with no text above.
    m_goodsLines->print(QStringLiteral("会员消费明细"), m_goodsLines->filter().headerText);
}

void TFrmHYXFTJ::bsSkinXFormButton6Click()
{
    if (m_totals->filter().queried)
        m_totals->print(QStringLiteral("会员消费排行"), m_totals->filter().headerText);
}

void TFrmHYXFTJ::bsSkinXFormButton11Click()
{
    // The header is the day-count text that LastConsumptionFilter kept.
    if (m_last->filter().queried)
        m_last->print(QStringLiteral("会员最近消费"), m_last->filter().headerText);
}
