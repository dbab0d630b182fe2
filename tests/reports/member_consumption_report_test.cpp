// Member consumption statistics on a small fixture with known sums.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/date_range_widget.h"
#include "reports/member_consumption_form.h"
#include "reports/member_consumption_reports.h"
#include "reports/print_dialog.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"
#include "reports/reports_hub_dialog.h"

using report_test::PressHubButtonWithoutAndWithRight;
using report_test::ReadQueryPlan;
using report_test::Shoot;

namespace {
// Shared fixture with three members of different card types, one goods item G1 in category L1, and
// five consumptions. Only X1, X2 and X3 fall in May. X1 carries two goods lines, one for goods G9,
// which has no sp row. The clock is fixed at 31 May 21:00.
class ConsumptionReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO lb (id, lbmc) VALUES ('L1', '饮料')"));
        // Stock 50: the goods lines must show what was sold, not the stock.
        exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, dw, dj, sl, dzl) VALUES ('G1', '可乐', 'L1', '瓶', 4, 50, 1)"));
        // C3 has no consumptions, so lists built from consumptions never show it.
        const char* members[][3] = {{"C1", "张三", "储值卡"}, {"C2", "李四", "计次卡"}, {"C3", "王五", "折扣卡"}};
        for (const auto& m : members)
            exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc) VALUES (?, ?, ?, '普通')"),
                 {QString::fromUtf8(m[0]), QString::fromUtf8(m[1]), QString::fromUtf8(m[2])});
        // xfje is the amount, or the number of uses for a count card; xj and czk are the parts
        // paid in cash and from the stored-value card.
        struct {
            const char *id, *card, *date, *op;
            double xfje, xj, czk;
        } const rows[] = {
            {"X1", "C1", "2024-05-10 10:00:00", "甲", 30, 30, 0},
            {"X2", "C1", "2024-05-31 23:59:59", "乙", 20, 0, 20},
            {"X3", "C2", "2024-05-15", "甲", 3, 0, 0},             // a count card: 3 uses
            {"X4", "C1", "2024-04-30 23:59:59", "甲", 100, 100, 0},  // before the range
            {"X5", "C1", "2024-06-01 00:00:00", "甲", 7, 7, 0},      // after it
        };
        for (const auto& r : rows)
            exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfrq, czy, xfje, xj, czk) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromUtf8(r.id), QString::fromUtf8(r.card), QString::fromUtf8(r.date),
                  QString::fromUtf8(r.op), r.xfje, r.xj, r.czk});
        // The line's price 3, quantity 2 and discount 0.75 differ from the catalogue price 4 and
        // stock 50, so the checks can tell line values from catalogue values.
        exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, dzl, zhje, hjje) "
                            "VALUES ('X1', 'C1', 'G1', 3, 2, 0.75, 3, 6)"));
        // Goods since deleted.
        exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, dzl, zhje, hjje) "
                            "VALUES ('X1', 'C1', 'G9', 5, 1, 1, 5, 5)"));
        SetFixedNow(QDateTime(QDate(2024, 5, 31), QTime(21, 0)));
    }
    // gtest runs TearDown even after a failed ASSERT, so the clock is reset whatever happens in
    // the test body.
    void TearDown() override
    {
        SetFixedNow({});
        DbTest::TearDown();
    }
};

// Values are returned in row order, unsorted, so callers can use indexOf to find a row; callers
// that compare whole lists sort the result themselves.
QStringList column(ReportListView* list, int c)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->value(r, c).toString();
    return out;
}
}  // namespace

TEST_F(ConsumptionReportTest, SummaryListsConsumptionsAndTheGoodsLinesOfTheClickedOne)
{
    // The operators must exist in gly so that the operator combo offers them to findText below.
    exec(QStringLiteral("INSERT INTO gly (id, glymc) VALUES ('g1', '甲'), ('g2', '乙')"));
    TFrmHYXFTJ form;
    form.show();
    ReportListView* list = form.Summary();
    EXPECT_EQ(list->rowCount(), 0);  // nothing until queried
    form.SummaryDates()->choose(ReportDates::ThisMonth);
    // The three May consumptions X1, X2 and X3; X4 and X5 fall outside the range by one second
    // either side.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->footerText(1), QStringLiteral("3"));
    // Footer 5 sums xfje: 30 + 20 + 3 = 53. The count card's 3 uses are added in as if they were
    // yuan.
    EXPECT_EQ(list->footerText(5), QStringLiteral("53"));  // 30 + 20 yuan and 3 uses
    // Footer 7 sums cash, 30 from X1 alone; footer 8 sums the stored-value card part, 20 from X2.
    EXPECT_EQ(list->footerText(7), QStringLiteral("30"));
    EXPECT_EQ(list->footerText(8), QStringLiteral("20"));

    // The card number, operator and card type narrow the list; a hostile
    // number is only a number.
    struct Case {
        const char* card;
        const char* op;
        const char* type;
        // Expected row count in May: " c1 " still finds C1's two consumptions, so the card text is
        // trimmed and matched regardless of case. The quoted text finds nothing because it is
        // taken only as a card number. 甲 handled X1 and X3, 计次卡 is C2's X3, and C1 with 乙 is X2
        // alone.
        int rows;
    } const cases[] = {
        {"C1", "", "", 2},      {" c1 ", "", "", 2},          {"a' or '1'='1", "", "", 0},
        {"", "甲", "", 2},      {"", "", "计次卡", 1},          {"C1", "乙", "", 1},
    };
    auto* ops = Child<QComboBox>(&form, "bsSkinComboBox2");
    auto* types = Child<QComboBox>(&form, "bsSkinComboBox1");
    for (const Case& c : cases) {
        Child<QLineEdit>(&form, "Edit3")->setText(QString::fromUtf8(c.card));
        // An empty operator or type selects index 0, the entry that stands for all of them.
        ops->setCurrentIndex(*c.op ? ops->findText(QString::fromUtf8(c.op)) : 0);
        types->setCurrentIndex(*c.type ? types->findText(QString::fromUtf8(c.type)) : 0);
        Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
        EXPECT_EQ(list->rowCount(), c.rows) << c.card << c.op << c.type;
    }

    // Click the consumption with goods lines: the line's own price and
    // quantity, and no line of deleted goods.
    Child<QLineEdit>(&form, "Edit3")->setText(QStringLiteral("C1"));
    ops->setCurrentIndex(0);
    types->setCurrentIndex(0);
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    // The X1 row is located by its id column, because the test does not rely on the list's row
    // order.
    const int x1 = column(list, kSummaryConsumptionId).indexOf(QStringLiteral("X1"));
    ASSERT_GE(x1, 0);
    // The simulated cell click loads X1's goods lines. G9's line has no sp row, so only 可乐
    // remains.
    form.DBGridEh1CellClick(x1);
    ReportListView* goods = form.SummaryGoods();
    ASSERT_EQ(goods->rowCount(), 1);
    EXPECT_EQ(goods->value(0, 0).toString(), QStringLiteral("可乐"));
    EXPECT_EQ(goods->value(0, 1).toDouble(), 3);
    EXPECT_EQ(goods->value(0, 2).toDouble(), 2);
    // Columns 1 to 3 show the line's own price, quantity and discount, not G1's catalogue values.
    EXPECT_EQ(goods->value(0, 3).toDouble(), 0.75);
    // Footer 5 sums hjje, the line total of 6.
    EXPECT_EQ(goods->footerText(5), QStringLiteral("6"));
    Shoot(&form, QStringLiteral("member_consumption_summary"));

    // A new summary query keeps the lower rows.
    form.SummaryDates()->choose(ReportDates::Yesterday);
    // No consumption falls on 30 May, so the summary empties, while the goods list below keeps
    // X1's line.
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(goods->rowCount(), 1);
}

TEST_F(ConsumptionReportTest, SummaryPrintsOnlyAfterItsQueryWithItsOwnFilter)
{
    TFrmHYXFTJ form;
    form.show();
    // This sentinel stays unchanged unless the print path sets a title, which shows whether a
    // print dialog was prepared.
    PrintTitle = QStringLiteral("none");
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();  // not queried: no dialog
    EXPECT_EQ(PrintTitle, QStringLiteral("none"));

    form.SummaryDates()->setRange(QDate(2024, 5, 1), QDate(2024, 5, 31));
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    // The card edit changes after the query. The printout must use the filter kept from the last
    // query, so it still holds the three May rows rather than C2's one.
    Child<QLineEdit>(&form, "Edit3")->setText(QStringLiteral("C2"));  // not queried: not printed
    QStringList printed, available;
    int rows = -1;
    // The handler reads the dialog's caption lists and prepared row count before closing it.
    WorkModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TFrmDYCT*>(d);
        ASSERT_NE(dialog, nullptr);
        printed = dialog->PrintedCaptions();
        available = dialog->AvailableCaptions();
        rows = dialog->PreparedTable().rows.size();
        d->close();
    });
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("消费日期"),
                                    QStringLiteral("消费金额次数"), QStringLiteral("会员卡类型")}));
    EXPECT_EQ(available,
              (QStringList{QStringLiteral("现金"), QStringLiteral("储值卡"), QStringLiteral("信用卡"),
                           QStringLiteral("代金券"), QStringLiteral("会员卡级别"), QStringLiteral("所得积分"),
                           QStringLiteral("操作员"), QStringLiteral("备注")}));
    EXPECT_EQ(PrintTitle, QStringLiteral("会员消费汇总表"));
    // The header describes the kept filter: every card type, and the 1 to 31 May range.
    EXPECT_EQ(PrintBeforeText, QStringLiteral("会员卡类型：所有类型  消费时间：2024-05-01至2024-05-31"));
}

TEST_F(ConsumptionReportTest, GoodsLineDetailKeepsLinesOfDeletedGoodsAndPrintsAllBeforeAQuery)
{
    TFrmHYXFTJ form;
    form.show();
    // Tab 1 holds the goods-line detail.
    form.Tabs()->setCurrentIndex(1);
    // Never queried: the printout holds every goods line.
    int rows = -1;
    QString before = QStringLiteral("x");
    WorkModal([&](QWidget* d) {
        rows = qobject_cast<TFrmDYCT*>(d)->PreparedTable().rows.size();
        before = PrintBeforeText;
        d->close();
    });
    // Printing before any query prints both of X1's goods lines, with no header text and an empty
    // where clause.
    Child<QPushButton>(&form, "bsSkinXFormButton7")->click();
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(before.isEmpty());
    EXPECT_TRUE(PrintWhere.where.isEmpty());

    form.GoodsLineDates()->choose(ReportDates::ThisMonth);
    ReportListView* list = form.GoodsLines();
    ASSERT_EQ(list->rowCount(), 2);
    // The G9 line stays in the list, with an empty goods name.
    EXPECT_EQ(column(list, 6).count(QString()), 1);  // the deleted goods' name is empty
    EXPECT_EQ(list->footerText(1), QStringLiteral("2"));
    // Footer 10 sums quantities, 2 + 1 = 3; footer 13 sums hjje, 6 + 5 = 11.
    EXPECT_EQ(list->footerText(10), QStringLiteral("3"));
    EXPECT_EQ(list->footerText(13), QStringLiteral("11"));
    Shoot(&form, QStringLiteral("member_consumption_goods_lines"));

    struct Case {
        const char* name;
        const char* category;
        int rows;
    } const cases[] = {{" 可乐 ", "", 1}, {"可", "", 0}, {"", "饮料", 1}, {"a' or '1'='1", "", 0}};
    auto* categories = Child<QComboBox>(&form, "bsSkinComboBox6");
    for (const Case& c : cases) {
        Child<QLineEdit>(&form, "Edit2")->setText(QString::fromUtf8(c.name));
        categories->setCurrentIndex(*c.category ? categories->findText(QString::fromUtf8(c.category)) : 0);
        Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
        EXPECT_EQ(list->rowCount(), c.rows) << c.name << c.category;
    }
}

TEST_F(ConsumptionReportTest, MemberTotalsGroupOneRowPerMember)
{
    TFrmHYXFTJ form;
    form.show();
    form.Tabs()->setCurrentIndex(2);
    form.TotalsDates()->choose(ReportDates::ThisMonth);
    ReportListView* list = form.Totals();
    // C1 (X1 and X2) and C2 (X3) consumed in May; C3 never did, so two rows.
    ASSERT_EQ(list->rowCount(), 2);
    const int c1 = column(list, 0).indexOf(QStringLiteral("C1"));
    ASSERT_GE(c1, 0);
    EXPECT_EQ(list->value(c1, 7).toInt(), 2);         // 消费次数
    // C1's amount is 30 + 20 = 50.
    EXPECT_EQ(list->value(c1, 8).toDouble(), 50);     // 消费金额次数
    // With exactly two rows, 1 - c1 is the other row, C2's.
    EXPECT_EQ(list->value(1 - c1, 8).toDouble(), 3);  // the count card's uses
    EXPECT_EQ(list->footerText(1), QStringLiteral("2"));
    EXPECT_EQ(list->footerText(8), QStringLiteral("53"));
    EXPECT_EQ(list->footerText(9), QStringLiteral("30"));
    Shoot(&form, QStringLiteral("member_consumption_totals"));

    // Its printout keeps the grouping.
    int rows = -1;
    WorkModal([&](QWidget* d) {
        rows = qobject_cast<TFrmDYCT*>(d)->PreparedTable().rows.size();
        d->close();
    });
    // This button prints the totals list, and its statement must keep the per-member grouping.
    Child<QPushButton>(&form, "bsSkinXFormButton6")->click();
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(PrintWhere.groupBy.isEmpty());
    EXPECT_EQ(PrintTitle, QStringLiteral("会员消费排行"));
}

// A grouped list's footers come with its rows: over the groups the filter
// lists, a member's points once however many consumptions the member has,
// and zero when nothing is listed. The grid shows only the list's columns.
TEST_F(ConsumptionReportTest, GroupedFootersSumTheListedGroups)
{
    // Each member gets different points, so each case can show exactly whose points were summed.
    exec(QStringLiteral("UPDATE hyxx SET hyjf = 100 WHERE hykh = 'C1'"));
    exec(QStringLiteral("UPDATE hyxx SET hyjf = 40 WHERE hykh = 'C2'"));
    exec(QStringLiteral("UPDATE hyxx SET hyjf = 5 WHERE hykh = 'C3'"));
    // Builds a totals filter; a type index of 0 means all card types, and typeText gives the type
    // name used when the index is not 0.
    auto in = [](const QDate& from, const QDate& to, const char* card = "", int type = 0, const char* typeText = "") {
        ConsumptionFilterInput i;
        i.from = from;
        i.to = to;
        i.cardNo = QString::fromUtf8(card);
        i.cardTypeIndex = type;
        i.cardType = QString::fromUtf8(typeText);
        return MemberTotalsFilter(i);
    };
    const QDate may1(2024, 5, 1), may31(2024, 5, 31);
    struct Case {
        const char* what;
        KeptFilter filter;
        int rows;
        const char *points, *amount, *cash, *card;
    } const cases[] = {
        {"May", in(may1, may31), 2, "140", "53", "30", "20"},
        {"April to June", in(QDate(2024, 4, 1), QDate(2024, 6, 30)), 2, "140", "160", "137", "20"},
        {"one card type", in(may1, may31, "", 1, "储值卡"), 1, "100", "50", "30", "20"},
        {"one card", in(may1, may31, " C2 "), 1, "40", "3", "0", "0"},
        {"nothing listed", in(QDate(2024, 7, 1), QDate(2024, 7, 31)), 0, "0", "0", "0", "0"},
    };
    // The list is built from the spec alone, without a form, so the filter can be passed to
    // runQuery directly.
    ReportListView list(MemberTotalsSpec(), "grid");
    for (const Case& c : cases) {
        list.runQuery(c.filter);
        EXPECT_EQ(list.rowCount(), c.rows) << c.what;
        // The grid's model exposes only the spec's columns, with no extra grouping columns.
        EXPECT_EQ(list.grid()->model()->columnCount(), MemberTotalsSpec().columns.size()) << c.what;
        EXPECT_EQ(list.footerText(0), QStringLiteral("记录数：")) << c.what;
        EXPECT_EQ(list.footerText(1), QString::number(c.rows)) << c.what;
        EXPECT_EQ(list.footerText(6), QLatin1String(c.points)) << c.what;
        // Column 7, the consumption count, has no footer total.
        EXPECT_EQ(list.footerText(7), QString()) << c.what;
        EXPECT_EQ(list.footerText(8), QLatin1String(c.amount)) << c.what;
        EXPECT_EQ(list.footerText(9), QLatin1String(c.cash)) << c.what;
        EXPECT_EQ(list.footerText(10), QLatin1String(c.card)) << c.what;
    }
}

TEST_F(ConsumptionReportTest, LastConsumptionListsMembersWhoseLatestIsBeforeTheCutOff)
{
    // The cut-off is the reference date minus the days plus one. With 30 days, 31 May gives 1 May
    // and then 2 May. With 0 days it is 1 June, so every consumption up to today is before it.
    EXPECT_EQ(LastConsumptionCutOff(30, QDate(2024, 5, 31)), QDate(2024, 5, 2));
    EXPECT_EQ(LastConsumptionCutOff(0, QDate(2024, 5, 31)), QDate(2024, 6, 1));

    // The fixture's consumptions are removed so only the rows below count; members C1 to C3 remain
    // but are never listed.
    exec(QStringLiteral("DELETE FROM xfxx"));
    const char* members[][2] = {
        {"M1", "2024-04-21"},           // listed
        {"M2", "2024-04-21"},           // consumed again later: not listed
        {"M2", "2024-05-30 08:00:00"},  //
        {"M4", "2024-05-01 23:59:59"},  // the last second before the cut-off day: listed
        {"M5", "2024-05-02"},           // on the cut-off day: not listed
    };
    int n = 0;
    for (const auto& m : members) {
        // OR IGNORE lets M2 appear twice in the table without a duplicate-key failure; each
        // member's name is its card number.
        exec(QStringLiteral("INSERT OR IGNORE INTO hyxx (hykh, hyxm) VALUES (?, ?)"), {m[0], m[0]});
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfrq, xfje) VALUES (?, ?, ?, 1)"),
             {QString::number(++n), m[0], m[1]});
    }
    // M3 has no consumption, so it is never listed, not even with 0 days.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, hyjf) VALUES ('M3', 'never', 5)"));  // never consumed

    TFrmHYXFTJ form;
    form.show();
    form.Tabs()->setCurrentIndex(3);
    auto* days = Child<QSpinBox>(&form, "bsSkinSpinEdit1");
    EXPECT_EQ(days->value(), 0);
    EXPECT_EQ(days->maximum(), 100000);
    struct Case {
        int days;
        const char* card;
        QStringList listed;
    } const cases[] = {
        {30, "", {"M1", "M4"}},
        {30, "M1", {"M1"}},
        {30, "M2", {}},
        {0, "", {"M1", "M2", "M4", "M5"}},  // every member who ever consumed
        {40, "", {"M1"}},
    };
    ReportListView* list = form.LastConsumption();
    for (const Case& c : cases) {
        days->setValue(c.days);
        Child<QLineEdit>(&form, "Edit5")->setText(QString::fromUtf8(c.card));
        Child<QPushButton>(&form, "bsSkinXFormButton10")->click();
        QStringList got = column(list, 0);
        got.sort();
        EXPECT_EQ(got, c.listed) << c.days << c.card;
        // Footer 2 holds the count of listed members.
        EXPECT_EQ(list->footerText(2), QString::number(c.listed.size()));
    }
    days->setValue(30);
    Child<QLineEdit>(&form, "Edit5")->clear();
    Child<QPushButton>(&form, "bsSkinXFormButton10")->click();
    // The first row carries M1's last consumption, shown as a date with no time.
    EXPECT_EQ(list->value(0, 5).toString(), QStringLiteral("2024-04-21"));
    Shoot(&form, QStringLiteral("member_consumption_last"));

    // The printout uses the same source and cut-off, described by the day count.
    days->setValue(0);  // changed but not queried
    int rows = -1;
    WorkModal([&](QWidget* d) {
        rows = qobject_cast<TFrmDYCT*>(d)->PreparedTable().rows.size();
        d->close();
    });
    Child<QPushButton>(&form, "bsSkinXFormButton11")->click();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(PrintBeforeText, QStringLiteral("最后消费日期超过30天的会员"));
}

TEST_F(DbTest, MemberConsumptionOpensFromTheHubOnlyWithItsRight)
{
    TFrmTJBB hub;
    // The helper presses the hub button under right hyxfbb first without the right, then with it,
    // and reports the prompts shown and the form class that opened.
    const auto presses = PressHubButtonWithoutAndWithRight(hub, prompt, "hyxfbb", "bsSkinXFormButton2");
    ASSERT_EQ(presses.refused.size(), 1);  // refused: no form
    EXPECT_EQ(presses.refused[0].text, QStringLiteral("对不起，您没有该权限！"));
    EXPECT_EQ(presses.refused[0].title, QStringLiteral("提示"));
    // With the right granted, the press opens the member consumption form.
    EXPECT_EQ(presses.opened, QStringLiteral("TFrmHYXFTJ"));
}

// Dated and per-card lists answer from indexes, never by reading every
// consumption or goods line.
TEST_F(DbTest, MemberConsumptionListsReadThroughIndexes)
{
    ConsumptionFilterInput byDate;
    byDate.from = QDate(2024, 5, 1);
    byDate.to = QDate(2024, 5, 31);
    ConsumptionFilterInput byCard = byDate;
    byCard.cardNo = QStringLiteral("C1");
    struct Case {
        const char* what;
        Sql statement;
        // The statements refer to the tables under these aliases, so the plan's SCAN lines name b,
        // a or the table itself.
        QStringList names;  // of xfxx and xfsp in the statement
    } const cases[] = {
        {"consumptions by date", ConsumptionSummarySpec().listStatement(ConsumptionSummaryFilter(byDate)), {"b"}},
        {"consumptions by card", ConsumptionSummarySpec().listStatement(ConsumptionSummaryFilter(byCard)), {"b"}},
        {"goods of one consumption", ConsumptionGoodsSpec().listStatement(ConsumptionGoodsFilter("X1")), {"a"}},
        {"goods lines by date", GoodsLineDetailSpec().listStatement(GoodsLineDetailFilter(byDate)), {"xfxx", "xfsp"}},
        {"goods lines by card", GoodsLineDetailSpec().listStatement(GoodsLineDetailFilter(byCard)), {"xfxx", "xfsp"}},
        {"totals by date", MemberTotalsSpec().listStatement(MemberTotalsFilter(byDate)), {"xfxx", "xfsp"}},
        {"totals by card", MemberTotalsSpec().listStatement(MemberTotalsFilter(byCard)), {"xfxx", "xfsp"}},
        {"last consumption of a card",
         LastConsumptionSpec().listStatement(LastConsumptionFilter(30, QDate(2024, 5, 31), "C1")), {"xfxx"}},
        {"last consumption of everyone",
         LastConsumptionSpec().listStatement(LastConsumptionFilter(30, QDate(2024, 5, 31), {})), {"xfxx"}},
    };
    for (const Case& c : cases) {
        QStringList plan;
        ASSERT_TRUE(ReadQueryPlan(c.statement, &plan)) << c.what;
        const QString text = plan.join(QStringLiteral(" | "));
        for (const QString& line : plan) {
            for (const QString& name : c.names)
                EXPECT_FALSE(line.startsWith(QStringLiteral("SCAN ") + name + QLatin1Char(' ')) ||
                             line == QStringLiteral("SCAN ") + name)
                    << c.what << ": " << text.toStdString();
        }
    }
}
