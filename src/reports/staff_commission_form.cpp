/*
 * A staff commission dialog with a summary list above a detail list. FormShow fills the staff
 * combo from ygxx, with a first entry for all staff, and runs the summary. 查询 or a date shortcut
 * runs it again with the chosen staff number and period. A click on a summary row runs the detail
 * list for that row's staff number and name, over whatever dates the bar shows at click time.
 * Printing and export both work on the detail list only, and only after it has been queried.
 */
#include "reports/staff_commission_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "reports/commission_reports.h"
#include "reports/date_range_widget.h"
#include "reports/report_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/grid_excel_export.h"

namespace {
// One title, shared by the detail list's printout and its workbook export.
const char* const kTitle = "员工提成统计明细表";
}

TFrmYGTCTJ::TFrmYGTCTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmYGTCTJ"));
    setWindowTitle(QStringLiteral("员工提成统计"));
    PrepareModalForm(this);

    m_dates = new DateRangeBar(this);
    bsSkinComboBox2 = new QComboBox(this);
    bsSkinComboBox2->setObjectName(QStringLiteral("bsSkinComboBox2"));
    bsSkinComboBox2->setMinimumWidth(120);
    auto* query = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton1", this);
    auto* exportButton = PlainButton(QStringLiteral("导出"), "bsSkinXFormButton2", this);
    auto* print = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton3", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton4", this);
    m_summary = new ReportListView(CommissionSummarySpec(), "DBGridEh1", this);
    m_detail = new ReportListView(CommissionDetailSpec(), "DBGridEh2", this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计日期："), this));
    top->addWidget(m_dates);
    top->addWidget(new QLabel(QStringLiteral("员工姓名："), this));
    top->addWidget(bsSkinComboBox2);
    top->addSpacing(12);
    top->addWidget(query);
    top->addWidget(exportButton);
    top->addWidget(print);
    top->addWidget(quit);
    top->addStretch();
    auto* summaryBox = new QGroupBox(QStringLiteral("员工提成汇总"), this);
    (new QVBoxLayout(summaryBox))->addWidget(m_summary);
    auto* detailBox = new QGroupBox(QStringLiteral("员工提成明细"), this);
    (new QVBoxLayout(detailBox))->addWidget(m_detail);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(summaryBox, 2);
    root->addWidget(detailBox, 3);
    resize(940, 640);

    connect(query, &QPushButton::clicked, this, &TFrmYGTCTJ::ygtchz);
    connect(m_dates, &DateRangeBar::shortcutChosen, this, &TFrmYGTCTJ::ygtchz);
    connect(m_summary, &ReportListView::rowClicked, this, &TFrmYGTCTJ::DBGridEh1CellClick);
    connect(exportButton, &QPushButton::clicked, this, &TFrmYGTCTJ::bsSkinXFormButton2Click);
    connect(print, &QPushButton::clicked, this, &TFrmYGTCTJ::bsSkinXFormButton3Click);
    connect(quit, &QPushButton::clicked, this, &TFrmYGTCTJ::bsSkinXFormButton4Click);
}

void TFrmYGTCTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The staff id goes into each item's user data, where ygtchz reads it back through currentData.
// The first item carries no data and stands for every staff member.
void TFrmYGTCTJ::FormShow()
{
    // Each entry carries its staff number: two members of one name stay apart.
    bsSkinComboBox2->clear();
    bsSkinComboBox2->addItem(QStringLiteral("所有员工"));
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, ygmc FROM ygxx"), {}, q);
    while (q.next())
        bsSkinComboBox2->addItem(q.value(1).toString().trimmed(), q.value(0).toLongLong());
    // Choosing index 0 before ygtchz makes the first summary cover all staff.
    bsSkinComboBox2->setCurrentIndex(0);
    ygtchz();
}

// staff stays empty for index 0 (所有员工), and CommissionSummaryFilter receives that as "no staff
// number"; for any other index it is the item's id from ygxx.
void TFrmYGTCTJ::ygtchz()
{
    std::optional<qint64> staff;
    if (bsSkinComboBox2->currentIndex() > 0)
        staff = bsSkinComboBox2->currentData().toLongLong();
    m_summary->runQuery(CommissionSummaryFilter(staff, m_dates->from(), m_dates->to()));
}

// Rows outside the shown range, such as -1 or a row beyond the last, are ignored.
void TFrmYGTCTJ::DBGridEh1CellClick(int row)
{
    if (row >= 0 && row < m_summary->rowCount())
        ygtcmx(row);
}

// Summary columns 0 and 1 must hold the staff number and the name. The row is in shown (sorted)
// order, the same order value reads.
void TFrmYGTCTJ::ygtcmx(int row)
{
    const qint64 staff = m_summary->value(row, 0).toLongLong();
    const QString name = m_summary->value(row, 1).toString().trimmed();
    m_detail->runQuery(CommissionDetailFilter(staff, name, m_dates->from(), m_dates->to()));
}

// Nothing is printed before the first detail query or when that query found no rows.
void TFrmYGTCTJ::bsSkinXFormButton3Click()
{
    if (!m_detail->filter().queried || m_detail->rowCount() == 0)
        return;
    m_detail->print(QString::fromUtf8(kTitle), m_detail->filter().headerText);
}

// Export needs a detail list that has been queried but, unlike printing, still runs when it has no
// rows. Money and Number columns export as real numbers and all others as text, one kind per spec
// column in spec order.
void TFrmYGTCTJ::bsSkinXFormButton2Click()
{
    if (!m_detail->filter().queried)
        return;
    TDBGridEhToExcel exporter;
    exporter.SetDBGridEh(m_detail->grid());
    exporter.SetFooterGrid(m_detail->footerGrid());
    QList<CellKind> kinds;
    for (const ReportColumn& c : m_detail->definition().columns)
        kinds << (c.kind == ReportColumn::Money || c.kind == ReportColumn::Number ? CellKind::Real : CellKind::Text);
    exporter.SetColumnKinds(kinds);
    exporter.SetTitleName(QString::fromUtf8(kTitle));
    exporter.SetShowProgress(true);
    exporter.ExportToExcel();
}

// 退出 closes the dialog with reject.
void TFrmYGTCTJ::bsSkinXFormButton4Click() { reject(); }
