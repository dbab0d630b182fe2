/*
 * A stock statistics dialog with two tabs. Each tab has its own name box, category combo, 查询, 打印
 * and 退出. The stock tab lists goods by name and category; the movements tab adds a period from the
 * date bar. Each 查询 checks a right of its own before running: sptjb for stock and spjhtj for
 * movements. The date bar's shortcuts go through that same movements check. Printing checks no
 * right and prints whatever the list last held, under its kept filter's header text. Both category
 * combos are filled on first show.
 */
#include "reports/stock_stats_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/rights.h"
#include "reports/date_range_widget.h"
#include "reports/goods_reports.h"
#include "reports/report_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmKCSPTJ::TFrmKCSPTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmKCSPTJ"));
    setWindowTitle(QStringLiteral("库存商品统计"));
    PrepareModalForm(this);

    // Edit3 and bsSkinComboBox1 belong to the stock tab, Edit1 and bsSkinComboBox2 to the
    // movements tab. The two tabs never share a name or a category.
    Edit3 = NamedLineEdit("Edit3", this);
    bsSkinComboBox1 = FilterCombo("bsSkinComboBox1", QStringLiteral("所有类别"), this);
    Edit1 = NamedLineEdit("Edit1", this);
    bsSkinComboBox2 = FilterCombo("bsSkinComboBox2", QStringLiteral("所有类别"), this);
    m_dates = new DateRangeBar(this);
    m_stock = new ReportListView(StockSpec(), "DBGridEh1", this);
    m_movements = new ReportListView(StockMovementSpec(), "DBGridEh2", this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("bsSkinPageControl1"));

    auto* stockPage = new QWidget(m_tabs);
    auto* s1 = new QHBoxLayout;
    s1->addWidget(new QLabel(QStringLiteral("商品名称："), stockPage));
    s1->addWidget(Edit3);
    s1->addWidget(new QLabel(QStringLiteral("商品类别："), stockPage));
    s1->addWidget(bsSkinComboBox1);
    auto* query1 = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton1", stockPage);
    auto* print1 = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton3", stockPage);
    auto* quit1 = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton4", stockPage);
    s1->addWidget(query1);
    s1->addWidget(print1);
    s1->addWidget(quit1);
    s1->addStretch();
    auto* sl = new QVBoxLayout(stockPage);
    sl->addLayout(s1);
    sl->addWidget(m_stock, 1);
    m_tabs->addTab(stockPage, QStringLiteral("商品库存情况"));

    auto* movePage = new QWidget(m_tabs);
    auto* m1 = new QHBoxLayout;
    m1->addWidget(new QLabel(QStringLiteral("商品名称："), movePage));
    m1->addWidget(Edit1);
    m1->addWidget(new QLabel(QStringLiteral("商品类别："), movePage));
    m1->addWidget(bsSkinComboBox2);
    // Notes on the movements tab that negative quantities are returns.
    m1->addWidget(new QLabel(QStringLiteral("负数为退货"), movePage));
    m1->addStretch();
    auto* m2 = new QHBoxLayout;
    m2->addWidget(new QLabel(QStringLiteral("统计日期："), movePage));
    m2->addWidget(m_dates);
    auto* query2 = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton2", movePage);
    auto* print2 = PlainButton(QStringLiteral("打印"), "bsSkinXFormButton6", movePage);
    auto* quit2 = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton5", movePage);
    m2->addWidget(query2);
    m2->addWidget(print2);
    m2->addWidget(quit2);
    m2->addStretch();
    auto* ml = new QVBoxLayout(movePage);
    ml->addLayout(m1);
    ml->addLayout(m2);
    ml->addWidget(m_movements, 1);
    m_tabs->addTab(movePage, QStringLiteral("商品进退货情况"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(m_tabs);
    resize(960, 600);

    connect(query1, &QPushButton::clicked, this, &TFrmKCSPTJ::bsSkinXFormButton1Click);
    connect(query2, &QPushButton::clicked, this, &TFrmKCSPTJ::bsSkinXFormButton2Click);
    // Choosing a shortcut runs the movements query at once, behind the same right check as its 查询
    // button.
    connect(m_dates, &DateRangeBar::shortcutChosen, this, &TFrmKCSPTJ::bsSkinXFormButton2Click);
    connect(print1, &QPushButton::clicked, this, &TFrmKCSPTJ::bsSkinXFormButton3Click);
    connect(print2, &QPushButton::clicked, this, &TFrmKCSPTJ::bsSkinXFormButton6Click);
    connect(quit1, &QPushButton::clicked, this, &QDialog::reject);
    connect(quit2, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow runs only on the first show, guarded by m_shown, so later shows keep the chosen
// categories.
void TFrmKCSPTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Both combos are filled from the same query on lb and given the same 所有类别 text.
void TFrmKCSPTJ::FormShow()
{
    for (QComboBox* c : {bsSkinComboBox1, bsSkinComboBox2})
        FillFilterCombo(c, QStringLiteral("所有类别"), QStringLiteral("SELECT lbmc FROM lb"));
}

void TFrmKCSPTJ::bsSkinXFormButton1Click()
{
    if (CheckRight(QStringLiteral("sptjb"), this))
        spkctj();
}

void TFrmKCSPTJ::bsSkinXFormButton2Click()
{
    if (CheckRight(QStringLiteral("spjhtj"), this))
        spjthtj();
}

// The category goes to StockFilter both as text and as index; StockFilter alone decides from them
// what to match.
void TFrmKCSPTJ::spkctj()
{
    GoodsFilterInput in;
    in.goodsName = Edit3->text();
    in.category = bsSkinComboBox1->currentText();
    in.categoryIndex = bsSkinComboBox1->currentIndex();
    m_stock->runQuery(StockFilter(in));
}

// Same as spkctj, plus the period from the date bar. Name and category come from the movements
// tab's own controls.
void TFrmKCSPTJ::spjthtj()
{
    GoodsFilterInput in;
    in.goodsName = Edit1->text();
    in.category = bsSkinComboBox2->currentText();
    in.categoryIndex = bsSkinComboBox2->currentIndex();
    in.from = m_dates->from();
    in.to = m_dates->to();
    m_movements->runQuery(StockMovementFilter(in));
}

// Prints the stock list with the header text kept from its last query; no right is checked here.
void TFrmKCSPTJ::bsSkinXFormButton3Click()
{
    m_stock->print(QStringLiteral("商品库存情况统计表"), m_stock->filter().headerText);
}

void TFrmKCSPTJ::bsSkinXFormButton6Click()
{
    m_movements->print(QStringLiteral("商品进退货情况统计表"), m_movements->filter().headerText);
}
