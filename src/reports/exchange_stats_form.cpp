/*
 * Builds the points-exchange statistics dialog: a card number field, a date pair and a
 * ReportListView over ExchangeSpec. Both the query button and a date shortcut run dhsptj, which
 * hands the card text and the dates to ExchangeFilter. Printing reuses the header text of the
 * list's filter.
 */
#include "reports/exchange_stats_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/date_range_widget.h"
#include "reports/recharge_exchange_reports.h"
#include "reports/report_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmDHSPTJ::TFrmDHSPTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmDHSPTJ"));
    setWindowTitle(QStringLiteral("兑换商品统计"));
    PrepareModalForm(this);

    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    m_dates = new DateRangeBar(this);
    auto* query = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton1", this);
    auto* print = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton3", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton4", this);
    m_list = new ReportListView(ExchangeSpec(), "DBGridEh1", this);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("会员卡号："), this));
    row->addWidget(Edit3);
    row->addWidget(new QLabel(QStringLiteral("兑换日期："), this));
    row->addWidget(m_dates);
    row->addWidget(query);
    row->addWidget(print);
    row->addWidget(quit);
    row->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(row);
    root->addWidget(m_list, 1);
    resize(860, 520);

    connect(query, &QPushButton::clicked, this, &TFrmDHSPTJ::dhsptj);
    // A shortcut has already set both dates before this signal, so the query sees the chosen
    // range.
    connect(m_dates, &DateRangeBar::shortcutChosen, this, &TFrmDHSPTJ::dhsptj);
    connect(print, &QPushButton::clicked, this, &TFrmDHSPTJ::bsSkinXFormButton3Click);
    connect(quit, &QPushButton::clicked, this, &TFrmDHSPTJ::bsSkinXFormButton4Click);
}

void TFrmDHSPTJ::dhsptj() { m_list->runQuery(ExchangeFilter(Edit3->text(), m_dates->from(), m_dates->to())); }

void TFrmDHSPTJ::bsSkinXFormButton3Click()
{
    // The header is taken from the list's filter rather than from the date pair on screen.
    m_list->print(QStringLiteral("会员兑换商品统计表"), m_list->filter().headerText);
}

// Quitting rejects the dialog, so a caller using exec() sees it as cancelled.
void TFrmDHSPTJ::bsSkinXFormButton4Click() { reject(); }
