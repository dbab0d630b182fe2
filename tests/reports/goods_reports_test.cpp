// Goods consumption statistics (by consumption number per goods and per
// category, by date for the goods lines) and stock statistics (stock value,
// purchases and returns, each list behind its own right).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/date_range_widget.h"
#include "reports/goods_consumption_form.h"
#include "reports/goods_reports.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"
#include "reports/stock_stats_form.h"

using report_test::Shoot;

namespace {
QStringList Column(ReportListView* list, int column)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->value(r, column).toString();
    out.sort();
    return out;
}
}  // namespace

class GoodsReports : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0002', '李四', '')"));
        exec(QStringLiteral("INSERT INTO lb (id, lbmc) VALUES ('L1', '饮料'), ('L2', '零食')"));
        exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, dw, dj, jhdj, sl, dzl) VALUES "
                            "('S1', '可乐', 'L1', '瓶', 3, 2.5, 20, 1), ('S2', '薯片', 'L2', '袋', 5, 4, 0, 1), "
                            "('S4', '棒棒糖', 'L9', '支', 1, 0.5, 3, 1)"));
        // Numbered on 31 March but re-dated 1 April; one numbered on 1 April.
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfrq, czy) VALUES "
                            "('2024033110001', '001', '2024-04-01 10:00:00', 'admin'), "
                            "('2024040110001', '001', '2024-04-01 11:00:00', '李四')"));
        // S3 has left the catalogue.
        exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, dzl, hjje, zhje) VALUES "
                            "('2024033110001', '001', 'S1', 3, 2, 1, 6, 3), "
                            "('2024033110001', '001', 'S3', 4, 1, 1, 4, 4), "
                            "('2024040110001', '001', 'S2', 5, 1, 1, 5, 5)"));
    }
};

TEST_F(GoodsReports, ConsumptionNumberBounds)
{
    EXPECT_EQ(ConsumptionNumberRange(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              std::make_pair(QStringLiteral("2024030100000"), QStringLiteral("2024040100000")));
    EXPECT_EQ(ConsumptionNumberRange(QDate(2024, 12, 1), QDate(2024, 12, 31)).second, QStringLiteral("2025010100000"));
}

TEST_F(GoodsReports, SummariesByNumberDetailByDate)
{
    SetFixedNow(QDateTime(QDate(2024, 4, 1), QTime(20, 0)));
    TFrmSPXFTJ form;
    form.show();
    for (int tab = 0; tab < 3; ++tab)
        form.Dates(tab)->setRange(QDate(2024, 3, 1), QDate(2024, 3, 31));

    // March by number: the re-dated consumption counts in March; the deleted
    // goods drop out per goods and sum under an empty category.
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    ASSERT_EQ(form.perGoods()->rowCount(), 1);
    EXPECT_EQ(form.perGoods()->value(0, 0).toString(), QStringLiteral("S1"));
    EXPECT_EQ(form.perGoods()->footerText(4), QStringLiteral("2"));
    EXPECT_EQ(form.perGoods()->footerText(5), QStringLiteral("6"));
    Child<QPushButton>(&form, "bsSkinXFormButton7")->click();
    EXPECT_EQ(Column(form.perCategory(), 0), (QStringList{QString(), QStringLiteral("饮料")}));
    EXPECT_EQ(form.perCategory()->footerText(1), QStringLiteral("10"));
    // March by date: nothing (the consumption now carries 1 April).
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_EQ(form.lines()->rowCount(), 0);

    struct Case {
        const char* what;
        int category;        // index in the combo: 0 all, 1 饮料, 2 零食
        const char* op;      // nullptr: 所有操作员
        const char* name;
        QStringList goods;   // 商品编号 of the lines
    } cases[] = {
        {"every line of the day, deleted goods too", 0, nullptr, "", {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}},
        {"one operator", 0, "李四", "", {QStringLiteral("S2")}},
        {"trimmed exact name and category", 1, nullptr, " 可乐 ", {QStringLiteral("S1")}},
        {"a partial name matches nothing", 0, nullptr, "可", {}},
        {"name of another category", 2, nullptr, "可乐", {}},
    };
    form.Dates(1)->setRange(QDate(2024, 4, 1), QDate(2024, 4, 1));
    for (const Case& c : cases) {
        Child<QComboBox>(&form, "bsSkinComboBox2")->setCurrentIndex(c.category);
        auto* ops = Child<QComboBox>(&form, "bsSkinComboBox3");
        ops->setCurrentIndex(c.op ? ops->findText(QString::fromUtf8(c.op)) : 0);
        Child<QLineEdit>(&form, "Edit1")->setText(QString::fromUtf8(c.name));
        Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
        EXPECT_EQ(Column(form.lines(), 2), c.goods) << c.what;
    }
    Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(1);
    Shoot(&form, "goods_consumption_lines");

    // April 1st by number: only the consumption numbered that day.
    form.Dates(0)->choose(ReportDates::Today);
    EXPECT_EQ(Column(form.perGoods(), 0), QStringList{QStringLiteral("S2")});
    SetFixedNow({});
}

TEST_F(GoodsReports, PerGoodsPrintGroupsAlsoBeforeAnyQuery)
{
    const ReportSpec definition = GoodsSummarySpec();
    definition.handToPrint(KeptFilter(), QStringLiteral("会员消费汇总"), QString());
    EXPECT_FALSE(PrintWhere.groupBy.isEmpty());
    const Sql s = PrintStatement({QStringLiteral("商品编号"), QStringLiteral("合计金额")});
    QSqlQuery q;
    dm->OpenSql(s.text, s.values, q);
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("S1=6"), QStringLiteral("S2=5")}));
    PrintFieldMap.clear();
}

TEST_F(GoodsReports, StockAndMovementsWithTheirOwnRights)
{
    exec(QStringLiteral("INSERT INTO spjh (rq, spid, sl, czy) VALUES "
                        "('2024-05-01', 'S1', 10, 'admin'), ('2024-05-01', 'S1', -4, 'admin'), "
                        "('2024-05-01', 'S4', 2, 'admin'), ('2024-05-01', 'S9', 1, 'admin'), "
                        "('2024-05-02', 'S1', 1, 'admin')"));
    SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(20, 0)));
    OperatorRights = {QStringLiteral("sptjb=1"), QStringLiteral("spjhtj=1")};
    TFrmKCSPTJ form;
    form.show();

    // Stock: goods of a deleted category are missing; value at purchase price.
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    EXPECT_EQ(Column(form.stock(), 0), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(form.stock()->footerText(5), QStringLiteral("20"));
    EXPECT_EQ(form.stock()->footerText(6), QStringLiteral("50"));

    // Movements of the day: a purchase and a return, the deleted category's
    // goods with an empty category, the deleted goods' movement left out.
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_EQ(Column(form.movements(), 6), (QStringList{QStringLiteral("-4"), QStringLiteral("10"), QStringLiteral("2")}));
    EXPECT_EQ(form.movements()->footerText(6), QStringLiteral("8"));
    EXPECT_EQ(form.movements()->footerText(8), QStringLiteral("16"));  // 6 × 2.5 + 2 × 0.5
    Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(1);
    Shoot(&form, "stock_movements");

    // Without the movements right: refused from the button and the shortcuts,
    // the list kept; the stock list still answers.
    OperatorRights = {QStringLiteral("sptjb=1"), QStringLiteral("spjhtj=0")};
    prompt.clear();
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    form.Dates()->choose(ReportDates::Yesterday);
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("对不起，您没有该权限！"), QStringLiteral("对不起，您没有该权限！")}));
    EXPECT_EQ(form.movements()->rowCount(), 3);
    Child<QLineEdit>(&form, "Edit3")->setText(QStringLiteral(" 可乐 "));
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    EXPECT_EQ(Column(form.stock(), 0), QStringList{QStringLiteral("S1")});
    EXPECT_EQ(form.stock()->filter().headerText, QStringLiteral("商品类别：：所有类别"));
    OperatorRights.clear();
    SetFixedNow({});
}
