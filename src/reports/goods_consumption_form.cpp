/*
 * Builds the goods consumption dialog with three tabs: per goods, goods lines and per category.
 * Each tab has its own filters, date pair and ReportListView. A Tab table drives the layout and
 * the wiring, so a tab's query slot runs from both its query button and its date shortcuts. The
 * category and operator choices are filled on first show. Each query slot copies its tab's
 * controls into a GoodsFilterInput for the matching filter builder.
 */
#include "reports/goods_consumption_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "reports/date_range_widget.h"
#include "reports/goods_reports.h"
#include "reports/report_list_view.h"
#include "reports/shown_list_print_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmSPXFTJ::TFrmSPXFTJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmSPXFTJ"));
    setWindowTitle(QStringLiteral("商品消费统计"));
    PrepareModalForm(this);
    const QString all = QStringLiteral("所有类别");
    bsSkinComboBox1 = FilterCombo("bsSkinComboBox1", all, this);
    bsSkinComboBox2 = FilterCombo("bsSkinComboBox2", all, this);
    bsSkinComboBox3 = FilterCombo("bsSkinComboBox3", QStringLiteral("所有操作员"), this);
    bsSkinComboBox4 = FilterCombo("bsSkinComboBox4", all, this);
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    Edit3 = NamedLineEdit("Edit3", this);
    m_dates[0] = new DateRangeBar(this, "bsSkinDateEdit3", "bsSkinDateEdit4");
    m_dates[1] = new DateRangeBar(this, "bsSkinDateEdit1", "bsSkinDateEdit2");
    m_dates[2] = new DateRangeBar(this, "bsSkinDateEdit5", "bsSkinDateEdit6");
    m_perGoods = new ReportListView(GoodsSummarySpec(), "DBGridEh1", this);
    m_lines = new ReportListView(GoodsLinesSpec(), "DBGridEh2", this);
    m_perCategory = new ReportListView(CategorySummarySpec(), "DBGridEh3", this);

    // Each row holds a tab's labelled filter widgets, its date pair, the object names of its three
    // buttons, its list and its query and print slots, so adding a tab means adding a row here and
    // its slots.
    struct Tab {
        const char* caption;
        QList<QPair<QString, QWidget*>> filters;
        DateRangeBar* dates;
        const char* buttons[3];
        ReportListView* list;
        void (TFrmSPXFTJ::*query)();
        void (TFrmSPXFTJ::*print)();
    } const tabs[] = {
        {"商品消费汇总",
         {{QStringLiteral("商品类别："), bsSkinComboBox1}, {QStringLiteral("商品名称："), Edit2}},
         m_dates[0], {"bsSkinXFormButton1", "bsSkinXFormButton3", "bsSkinXFormButton4"}, m_perGoods,
         &TFrmSPXFTJ::spxfhz, &TFrmSPXFTJ::bsSkinXFormButton3Click},
        {"商品消费明细",
         {{QStringLiteral("商品类别："), bsSkinComboBox2}, {QStringLiteral("操作员："), bsSkinComboBox3},
          {QStringLiteral("商品名称："), Edit1}},
         m_dates[1], {"bsSkinXFormButton2", "bsSkinXFormButton6", "bsSkinXFormButton5"}, m_lines,
         &TFrmSPXFTJ::spxfmx, &TFrmSPXFTJ::bsSkinXFormButton6Click},
        {"商品类别汇总",
         {{QStringLiteral("商品类别："), bsSkinComboBox4}, {QStringLiteral("商品名称："), Edit3}},
         m_dates[2], {"bsSkinXFormButton7", "bsSkinXFormButton8", "bsSkinXFormButton9"}, m_perCategory,
         &TFrmSPXFTJ::splbhz, &TFrmSPXFTJ::bsSkinXFormButton8Click},
    };
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    // Each filter widget and date pair appears in one row only, because adding it to a page's
    // layout moves it onto that page.
    for (const Tab& t : tabs) {
        auto* page = new QWidget(m_tabs);
        auto* row1 = new QHBoxLayout;
        for (const auto& [caption, w] : t.filters) {
            row1->addWidget(new QLabel(caption, page));
            row1->addWidget(w);
        }
        row1->addStretch();
        auto* row2 = new QHBoxLayout;
        row2->addWidget(new QLabel(QStringLiteral("统计日期："), page));
        row2->addWidget(t.dates);
        auto* query = PlainButton(QStringLiteral("查询"), t.buttons[0], page);
        auto* print = PlainButton(QStringLiteral("打印"), t.buttons[1], page);
        auto* quit = PlainButton(QStringLiteral("退出"), t.buttons[2], page);
        row2->addWidget(query);
        row2->addWidget(print);
        row2->addWidget(quit);
        row2->addStretch();
        auto* lay = new QVBoxLayout(page);
        lay->addLayout(row1);
        lay->addLayout(row2);
        lay->addWidget(t.list, 1);
        // The captions in the table are UTF-8 byte strings, so they are read with fromUtf8.
        m_tabs->addTab(page, QString::fromUtf8(t.caption));
        connect(query, &QPushButton::clicked, this, t.query);
        connect(t.dates, &DateRangeBar::shortcutChosen, this, t.query);
        connect(print, &QPushButton::clicked, this, t.print);
        // The quit button on every tab closes the whole dialog.
        connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    }
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_tabs);
    resize(960, 600);
}

void TFrmSPXFTJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The combos are filled only on the first show, so hiding and showing the dialog again keeps
    // the user's choices.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmSPXFTJ::FormShow()
{
    // Combos 1, 2 and 4 share the category list from lb, and each refill sets them back to their
    // 所有类别 entry.
    for (QComboBox* c : {bsSkinComboBox1, bsSkinComboBox2, bsSkinComboBox4})
        FillFilterCombo(c, QStringLiteral("所有类别"), QStringLiteral("SELECT lbmc FROM lb"));
    FillFilterCombo(bsSkinComboBox3, QStringLiteral("所有操作员"), QStringLiteral("SELECT glymc FROM gly"));
}

void TFrmSPXFTJ::spxfhz()
{
    GoodsFilterInput in;
    in.category = bsSkinComboBox1->currentText();
    // The index goes with the text, so index 0 (the 所有类别 entry that FilterCombo put first) can be
    // told apart from a real category; spxfmx and splbhz pass their indexes the same way.
    in.categoryIndex = bsSkinComboBox1->currentIndex();
    in.goodsName = Edit2->text();
    in.from = m_dates[0]->from();
    in.to = m_dates[0]->to();
    m_perGoods->runQuery(GoodsSummaryFilter(in));
}

void TFrmSPXFTJ::spxfmx()
{
    GoodsFilterInput in;
    in.category = bsSkinComboBox2->currentText();
    in.categoryIndex = bsSkinComboBox2->currentIndex();
    // Only the lines tab has an operator choice; the other tabs leave operatorIndex at 0.
    in.operatorName = bsSkinComboBox3->currentText();
    in.operatorIndex = bsSkinComboBox3->currentIndex();
    in.goodsName = Edit1->text();
    in.from = m_dates[1]->from();
    in.to = m_dates[1]->to();
    m_lines->runQuery(GoodsLinesFilter(in));
}

void TFrmSPXFTJ::splbhz()
{
    GoodsFilterInput in;
    in.category = bsSkinComboBox4->currentText();
    in.categoryIndex = bsSkinComboBox4->currentIndex();
    in.goodsName = Edit3->text();
    in.from = m_dates[2]->from();
    in.to = m_dates[2]->to();
    m_perCategory->runQuery(CategorySummaryFilter(in));
}

void TFrmSPXFTJ::bsSkinXFormButton3Click()
{
    m_perGoods->print(QStringLiteral("会员消费汇总"), m_perGoods->filter().headerText);
}

void TFrmSPXFTJ::bsSkinXFormButton6Click()
{
    m_lines->print(QStringLiteral("商品消费明细"), m_lines->filter().headerText);
}

void TFrmSPXFTJ::bsSkinXFormButton8Click()
{
    // Unlike the other two prints, this one previews the per-category list as shown. It builds its
    // header from the date pair as it stands now rather than from the last query's filter.
    PreviewTable(ShownListTable(*m_perCategory, QStringLiteral("商 品 类 别 汇 总"),
                                QStringLiteral("统计日期：") + m_dates[2]->fromText() + QStringLiteral("至") +
                                    m_dates[2]->toText()),
                 this);
}
