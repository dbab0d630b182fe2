/*
 * Shows overall statistics for a day, the current month or a chosen range, for all operators or
 * one, on three tabs: goods lines, recharges and a totals page. The radio slots set the two dates
 * and lock or unlock them. 统计 runs spxfmx, hycztj and zhtj in that order, each reading the same
 * operator combo and dates. 打印 prints whatever the current tab shows. The operator list is filled
 * only on the first show.
 */
#include "reports/overall_stats_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/formats.h"
#include "reports/date_range_widget.h"
#include "reports/handover_reports.h"
#include "reports/report_list_view.h"
#include "reports/totals_page_widget.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmZHTJ::TFrmZHTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmZHTJ"));
    setWindowTitle(QStringLiteral("综合统计"));
    PrepareModalForm(this);

    bsSkinCheckRadioBox1 = new QRadioButton(QStringLiteral("单日数据"), this);
    bsSkinCheckRadioBox1->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    bsSkinCheckRadioBox2 = new QRadioButton(QStringLiteral("当月数据"), this);
    bsSkinCheckRadioBox2->setObjectName(QStringLiteral("bsSkinCheckRadioBox2"));
    bsSkinCheckRadioBox3 = new QRadioButton(QStringLiteral("从"), this);
    bsSkinCheckRadioBox3->setObjectName(QStringLiteral("bsSkinCheckRadioBox3"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {bsSkinCheckRadioBox1, bsSkinCheckRadioBox2, bsSkinCheckRadioBox3})
        group->addButton(r);
    // 单日数据 starts checked, which matches the locked date edits. The date edits themselves come
    // from TodayDateEdit.
    bsSkinCheckRadioBox1->setChecked(true);
    bsSkinDateEdit1 = TodayDateEdit("bsSkinDateEdit1", this);
    bsSkinDateEdit2 = TodayDateEdit("bsSkinDateEdit2", this);
    // Open only with "从".
    bsSkinDateEdit1->setEnabled(false);
    bsSkinDateEdit2->setEnabled(false);
    bsSkinComboBox3 = new QComboBox(this);
    bsSkinComboBox3->setObjectName(QStringLiteral("bsSkinComboBox3"));
    // A placeholder until FormShow fills the list. zhtj treats index 0 as "every operator" and any
    // higher index as one named operator.
    bsSkinComboBox3->addItem(QStringLiteral("所有操作员"));
    auto* compute = PlainButton(QStringLiteral("统计"), "bsSkinXFormButton2", this);
    auto* print = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton6", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton5", this);

    auto* top = new QHBoxLayout;
    top->addWidget(bsSkinCheckRadioBox1);
    top->addWidget(bsSkinCheckRadioBox2);
    top->addWidget(bsSkinCheckRadioBox3);
    top->addWidget(bsSkinDateEdit1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(bsSkinDateEdit2);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("操作员："), this));
    top->addWidget(bsSkinComboBox3);
    top->addSpacing(12);
    top->addWidget(compute);
    top->addWidget(print);
    top->addWidget(quit);
    top->addStretch();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    m_lines = new ReportListView(OverallGoodsLinesSpec(), "DBGridEh2", this);
    m_recharges = new ReportListView(OverallRechargeSpec(), "DBGridEh1", this);
    m_totals = new TotalsPageWidget(this);
    m_tabs->addTab(m_lines, QStringLiteral("消费记录"));
    m_tabs->addTab(m_recharges, QStringLiteral("充值记录"));
    m_tabs->addTab(m_totals, QStringLiteral("综合数据"));

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(m_tabs, 1);
    resize(960, 560);

    // These are connected to clicked, not toggled, so the setChecked call above does not run
    // bsSkinCheckRadioBox1Click.
    connect(bsSkinCheckRadioBox1, &QRadioButton::clicked, this, &TFrmZHTJ::bsSkinCheckRadioBox1Click);
    connect(bsSkinCheckRadioBox2, &QRadioButton::clicked, this, &TFrmZHTJ::bsSkinCheckRadioBox2Click);
    connect(bsSkinCheckRadioBox3, &QRadioButton::clicked, this, &TFrmZHTJ::bsSkinCheckRadioBox3Click);
    connect(compute, &QPushButton::clicked, this, &TFrmZHTJ::bsSkinXFormButton2Click);
    connect(print, &QPushButton::clicked, this, &TFrmZHTJ::bsSkinXFormButton6Click);
    connect(quit, &QPushButton::clicked, this, &TFrmZHTJ::bsSkinXFormButton5Click);
}

void TFrmZHTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown makes FormShow run on the first show only. Hiding and reshowing the dialog keeps the
    // operator list as it was.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmZHTJ::FormShow()
{
    FillFilterCombo(bsSkinComboBox3, QStringLiteral("所有操作员"), QStringLiteral("SELECT glymc FROM gly"));
}

void TFrmZHTJ::bsSkinCheckRadioBox1Click()
{
    // Each radio slot does nothing unless its own button ends up checked.
    if (!bsSkinCheckRadioBox1->isChecked())
        return;
    bsSkinDateEdit1->setEnabled(false);
    bsSkinDateEdit2->setEnabled(false);
    bsSkinDateEdit1->setDate(Today());
    bsSkinDateEdit2->setDate(Today());
}

void TFrmZHTJ::bsSkinCheckRadioBox2Click()
{
    if (!bsSkinCheckRadioBox2->isChecked())
        return;
    bsSkinDateEdit1->setEnabled(false);
    bsSkinDateEdit2->setEnabled(false);
    const QDate today = Today();
    // 当月数据 spans from the first day of the current month through today, and leaves the dates
    // locked.
    bsSkinDateEdit1->setDate(QDate(today.year(), today.month(), 1));
    bsSkinDateEdit2->setDate(today);
}

void TFrmZHTJ::bsSkinCheckRadioBox3Click()
{
    if (!bsSkinCheckRadioBox3->isChecked())
        return;
    // 从 only unlocks the dates. They keep whatever the previous mode set until the user edits
    // them.
    bsSkinDateEdit1->setEnabled(true);
    bsSkinDateEdit2->setEnabled(true);
}

void TFrmZHTJ::bsSkinXFormButton2Click()
{
    spxfmx();
    hycztj();
    zhtj();
}

void TFrmZHTJ::spxfmx()
{
    // The combo's text and index are both passed so the filter builder can tell the all-operators
    // entry from a named one.
    m_lines->runQuery(OverallGoodsLinesFilter(bsSkinComboBox3->currentText(), bsSkinComboBox3->currentIndex(),
                                              bsSkinDateEdit1->date(), bsSkinDateEdit2->date()));
}

void TFrmZHTJ::hycztj()
{
    m_recharges->runQuery(OverallRechargeFilter(bsSkinComboBox3->currentText(), bsSkinComboBox3->currentIndex(),
                                                bsSkinDateEdit1->date(), bsSkinDateEdit2->date()));
}

void TFrmZHTJ::zhtj()
{
    const int op = bsSkinComboBox3->currentIndex();
    Totals t;
    QString error;
    // For a named operator the name is passed, and for index 0 an empty QString is passed instead.
    // On failure the error is shown and the totals page keeps its previous texts.
    if (!ComputeTotals(TotalsBounds::WholeDays(bsSkinDateEdit1->date(), bsSkinDateEdit2->date(),
                                               op > 0 ? bsSkinComboBox3->currentText() : QString()),
                       t, &error)) {
        ShowMessage(this, QStringLiteral("错误"), error, PromptIcon::Critical);
        return;
    }
    // Single-day mode labels the period with today's date via DateText. Month and range modes join
    // the two edits' displayed texts with 至.
    const QString period = bsSkinCheckRadioBox1->isChecked()
                               ? DateText(Today())
                               : bsSkinDateEdit1->text() + QStringLiteral("至") + bsSkinDateEdit2->text();
    m_totals->setTexts(TotalsToTexts(t, period, OperatorName));
}

void TFrmZHTJ::bsSkinXFormButton6Click()
{
    // Tab indices follow the addTab order. Each list prints with the header text of the filter it
    // last ran, so printing before 统计 uses whatever filter the list already holds.
    switch (m_tabs->currentIndex()) {
    case 0:
        m_lines->print(QStringLiteral("商品消费明细"), m_lines->filter().headerText);
        break;
    case 1:
        m_recharges->print(QStringLiteral("会员充值统计表"), m_recharges->filter().headerText);
        break;
    default:
        // Any other tab, namely the totals page, is previewed from the texts zhtj last set.
        PreviewTotalsPage(m_totals->texts(), Today(), this);
        break;
    }
}

void TFrmZHTJ::bsSkinXFormButton5Click() { reject(); }
