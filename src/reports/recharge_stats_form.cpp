/*
 * Builds the recharge statistics dialog: card type and operator combos, a card number edit and a
 * date range above a ReportListView of RechargeSpec. The operator combo is filled from gly the
 * first time the dialog is shown. The query button and each date shortcut gather the controls into
 * a RechargeFilterInput, and the list then runs with the resulting filter. Printing passes the
 * header of the list's kept filter to the print dialog.
 */
#include "reports/recharge_stats_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "reports/date_range_widget.h"
#include "reports/recharge_exchange_reports.h"
#include "reports/report_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmHYCZTJ::TFrmHYCZTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmHYCZTJ"));
    setWindowTitle(QStringLiteral("会员充值统计"));
    PrepareModalForm(this);

    bsSkinComboBox1 = new QComboBox(this);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->addItems({QStringLiteral("所有类型"), QStringLiteral("折扣卡"), QStringLiteral("储值卡"),
                               QStringLiteral("计次卡")});
    bsSkinComboBox2 = new QComboBox(this);
    bsSkinComboBox2->setObjectName(QStringLiteral("bsSkinComboBox2"));
    // This fixed entry stays at index 0, which makes RechargeFilter skip the operator condition.
    // Names read in FormShow are appended after it.
    bsSkinComboBox2->addItem(QStringLiteral("所有操作员"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    m_dates = new DateRangeBar(this);
    auto* query = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton1", this);
    auto* print = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton3", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton4", this);
    // The list stays empty, with captions only, until a query runs.
    m_list = new ReportListView(RechargeSpec(), "DBGridEh1", this);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("会员卡类型："), this));
    row1->addWidget(bsSkinComboBox1);
    row1->addWidget(new QLabel(QStringLiteral("操作员："), this));
    row1->addWidget(bsSkinComboBox2);
    row1->addWidget(new QLabel(QStringLiteral("会员卡号："), this));
    row1->addWidget(Edit3);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("充值日期："), this));
    row2->addWidget(m_dates);
    row2->addWidget(query);
    row2->addWidget(print);
    row2->addWidget(quit);
    row2->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(row1);
    root->addLayout(row2);
    root->addWidget(m_list, 1);
    resize(920, 560);

    connect(query, &QPushButton::clicked, this, &TFrmHYCZTJ::hycztj);
    // A date shortcut queries at once, using the other controls as they currently stand.
    connect(m_dates, &DateRangeBar::shortcutChosen, this, &TFrmHYCZTJ::hycztj);
    connect(print, &QPushButton::clicked, this, &TFrmHYCZTJ::bsSkinXFormButton3Click);
    connect(quit, &QPushButton::clicked, this, &TFrmHYCZTJ::bsSkinXFormButton4Click);
}

void TFrmHYCZTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show fills the operator combo; filling it again on later shows would append
    // the names twice.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmHYCZTJ::FormShow()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT glymc FROM gly"), {}, q);
    while (q.next())
        bsSkinComboBox2->addItem(q.value(0).toString().trimmed());
    bsSkinComboBox2->setCurrentIndex(0);
}

void TFrmHYCZTJ::hycztj()
{
    RechargeFilterInput in;
    in.cardType = bsSkinComboBox1->currentText();
    in.cardTypeIndex = bsSkinComboBox1->currentIndex();
    in.operatorName = bsSkinComboBox2->currentText();
    in.operatorIndex = bsSkinComboBox2->currentIndex();
    in.cardNo = Edit3->text();
    in.from = m_dates->from();
    in.to = m_dates->to();
    // The list keeps this filter, and print later reads its header text back.
    m_list->runQuery(RechargeFilter(in));
}

void TFrmHYCZTJ::bsSkinXFormButton3Click()
{
    // This uses the header of the last query's filter. Before any query the kept filter is the
    // default one, so the header is empty.
    m_list->print(QStringLiteral("会员充值统计表"), m_list->filter().headerText);
}

// Closes the dialog as rejected.
void TFrmHYCZTJ::bsSkinXFormButton4Click() { reject(); }
