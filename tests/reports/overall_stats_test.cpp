// The overall and the shift handover statistics on a small shop: their lists,
// footers and totals pages, the period controls, and a look at each form.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/handover_reports.h"
#include "reports/overall_stats_form.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"
#include "reports/shift_handover_form.h"
#include "reports/shown_list_print_view.h"
#include "reports/totals_page_widget.h"

using report_test::Shoot;
using report_test::Yuan;

using report_test::PageValues;

// Seeds operator 李四, member 00123 (张三), one goods item and four sales, three of them on
// 2024-05-01. It also adds three payments that day. Card X9 has no hyxx row and stands for a
// deleted member.
class ShopStats : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0002', '李四', '')"));
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc) VALUES ('00123', '张三', '储值卡', '金卡')"));
        exec(QStringLiteral("INSERT INTO lb (id, lbmc) VALUES ('L1', '饮料')"));
        exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, dw, dj, dzl) VALUES ('S1', '可乐', 'L1', '瓶', 3, 1)"));
        // Consumptions of 2024-05-01: cash and credit card, a count card's 5 uses,
        // a deleted member's, and one the next day.
        sale("2024050110001", "00123", 100, "2024-05-01 10:00:00", "admin", 50, 0, 50);
        sale("2024050110002", "00123", 5, "2024-05-01 14:30:05", "李四", 0, 0, 0);
        sale("2024050110003", "X9", 30, "2024-05-01 14:35:00", "李四", 0, 30, 0);
        sale("2024050210001", "00123", 20, "2024-05-02 09:00:00", "admin", 20, 0, 0);
        // Goods lines exist only for sales …10001 (2 units, 6) and …10003 (4 units, 12).
        exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, dzl, hjje, zhje) VALUES "
                            "('2024050110001', '00123', 'S1', 3, 2, 1, 6, 3), "
                            "('2024050110003', 'X9', 'S1', 3, 4, 1, 12, 3)"));
        // Payments: a cash recharge with a bonus, one of a deleted member, one late at night.
        payment("00123", "2024-05-01 09:00:00", "admin", 100, 120, 20, 100);
        payment("X9", "2024-05-01 12:00:00", "李四", 40, 40, 0, 40);
        payment("00123", "2024-05-01 23:00:00", "admin", 10, 10, 0, 10);
    }
    // Binds, in order: id, card, xfje, the time, the operator, then xj, czk and xyk.
    void sale(const char* id, const char* card, double xfje, const char* when, const char* czy, double xj, double czk,
              double xyk)
    {
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, xj, czk, xyk) VALUES (?,?,?,?,?,?,?,?)"),
             {QString::fromLatin1(id), QString::fromLatin1(card), xfje, QString::fromLatin1(when),
              QString::fromUtf8(czy), xj, czk, xyk});
    }
    // Binds card, time, jfje, sjjf, yhje, the operator and xj.
    void payment(const char* card, const char* when, const char* czy, double jfje, double sjjf, double yhje, double xj)
    {
        exec(QStringLiteral("INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, yhje, czy, xj) VALUES (?,?,?,?,?,?,?)"),
             {QString::fromLatin1(card), QString::fromLatin1(when), jfje, sjjf, yhje, QString::fromUtf8(czy), xj});
    }
};

TEST_F(ShopStats, ShiftWindowCountsEveryOperatorToTheSecond)
{
    // Opening at 14:30:05 makes that second the end of the shift window.
    SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(14, 30, 5)));
    OperatorName = QStringLiteral("admin");
    TFrmJBTJ form;
    form.show();
    // Opened at 14:30:05: the window runs from today 00:00:00 to that second.
    EXPECT_EQ(Child<QTimeEdit>(&form, "bsSkinTimeEdit1")->time(), QTime(0, 0, 0));
    EXPECT_EQ(Child<QTimeEdit>(&form, "bsSkinTimeEdit2")->time(), QTime(14, 30, 5));
    EXPECT_EQ(Child<QDateEdit>(&form, "bsSkinDateEdit2")->date(), QDate(2024, 5, 1));
    // Button2 runs the statistics.
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();

    ReportListView* sales = form.consumptions();
    // The 10:00 sale and the 14:30:05 sale count, so the end is inclusive to the second; the 14:35
    // sale and the next day's sale do not.
    ASSERT_EQ(sales->rowCount(), 2);  // 14:35:00 is outside
    QStringList amounts;
    for (int r = 0; r < 2; ++r)
        amounts << sales->value(r, 4).toString();
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("100"), QStringLiteral("5")}));  // a count card's uses
    // The consumption list shows no footer row.
    EXPECT_TRUE(sales->footerGrid()->isHidden());

    ReportListView* paid = form.recharges();
    ASSERT_EQ(paid->rowCount(), 2);  // 23:00 is outside; the deleted member's is listed
    QStringList names;
    for (int r = 0; r < 2; ++r)
        names << paid->value(r, 1).toString();
    names.sort();
    // X9 has no member row, so its name is an empty QString.
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("张三")}));
    EXPECT_EQ(paid->footerText(0), QStringLiteral("记录数："));
    EXPECT_EQ(paid->footerText(1), QStringLiteral("2"));
    // Footer 3 sums jfje (100+40=140) and footer 4 sums yhje (20+0).
    EXPECT_EQ(paid->footerText(3), QStringLiteral("140"));
    EXPECT_EQ(paid->footerText(4), QStringLiteral("20"));
    // Printed as shown: its columns, its rows, then its footer row.
    const PrintedTable printed = ShownListTable(*paid, QStringLiteral("会 员 充 值 记 录"), QStringLiteral("x"));
    EXPECT_EQ(printed.headers.size(), 6);
    ASSERT_EQ(printed.rows.size(), 3);
    // The footer row is printed as the last row, after the two data rows.
    EXPECT_EQ(printed.rows[2].mid(0, 5), (QStringList{QStringLiteral("记录数："), QStringLiteral("2"),
                                                      QStringLiteral("合计："), QStringLiteral("140"),
                                                      QStringLiteral("20")}));
    // With no footer, only the two data rows are printed.
    EXPECT_EQ(ShownListTable(*sales, QString(), QString()).rows.size(), 2);  // no footer row

    const TotalsTexts t = form.totalsPage()->texts();
    EXPECT_EQ(t.period, QStringLiteral("2024-05-01至2024-05-01"));
    EXPECT_EQ(t.operatorName, QStringLiteral("admin"));
    // Here the ninth value 240 equals 50+0+50+140 (the first three plus the eighth), and the
    // tenth, 190, equals 50+140.
    EXPECT_EQ(PageValues(form.totalsPage()), Yuan({"50", "0", "50", "0", "140", "0", "0", "140", "240", "190"}));
    Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(2);
    Shoot(&form, "shift_handover_totals");
    Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(1);
    Shoot(&form, "shift_handover_recharges");

    // Start after end: empty lists and 0元 everywhere.
    Child<QDateEdit>(&form, "bsSkinDateEdit1")->setDate(QDate(2024, 5, 2));
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_EQ(sales->rowCount(), 0);
    EXPECT_EQ(paid->rowCount(), 0);
    EXPECT_EQ(PageValues(form.totalsPage()), Yuan({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    SetFixedNow({});
}

TEST_F(ShopStats, HandoverPrintTextIsWrittenTogether)
{
    // Date and time are joined with no space between them.
    EXPECT_EQ(HandoverPrintText(QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 1), QTime(14, 30, 5))),
              QStringLiteral("统计时间：从2024-05-0100:00:00至2024-05-0114:30:05"));
}

TEST_F(ShopStats, OverallDayMonthRangeAndOperator)
{
    // Now is 20:00, yet the day view also counts the 23:00 payment.
    SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(20, 0)));
    OperatorName = QStringLiteral("admin");
    TFrmZHTJ form;
    form.show();
    auto* from = Child<QDateEdit>(&form, "bsSkinDateEdit1");
    auto* to = Child<QDateEdit>(&form, "bsSkinDateEdit2");
    auto* ops = Child<QComboBox>(&form, "bsSkinComboBox3");
    // In the default day mode, the start date is disabled.
    EXPECT_FALSE(from->isEnabled());
    EXPECT_EQ(ops->count(), 3);  // 所有操作员, admin, 李四

    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    // Sales …10001 and …10003 each have one goods line; footer 8 sums quantity (2+4) and footer 9
    // sums the amount (6+12).
    EXPECT_EQ(form.goodsLines()->rowCount(), 2);
    EXPECT_EQ(form.goodsLines()->footerText(8), QStringLiteral("6"));
    EXPECT_EQ(form.goodsLines()->footerText(9), QStringLiteral("18"));
    // The deleted member's payment is not listed, but counts in the totals.
    EXPECT_EQ(form.recharges()->rowCount(), 2);
    // The listed payments are 09:00 and 23:00: footer 5 is jfje 100+10 and footer 6 is sjjf
    // 120+10. The totals' 150 also counts X9's 40.
    EXPECT_EQ(form.recharges()->footerText(5), QStringLiteral("110"));
    EXPECT_EQ(form.recharges()->footerText(6), QStringLiteral("130"));
    EXPECT_EQ(form.totalsPage()->texts().period, QStringLiteral("2024-05-01"));
    EXPECT_EQ(PageValues(form.totalsPage()), Yuan({"50", "30", "50", "0", "150", "0", "0", "150", "280", "200"}));
    Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(2);
    Shoot(&form, "overall_stats_totals");

    // One operator: only that operator's rows; the page names the logged-in one.
    ops->setCurrentText(QStringLiteral("李四"));
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    // 李四 has one goods line (sale …10003), and X9's payment is not listed. The totals are 30 and
    // 40, summing to 70.
    EXPECT_EQ(form.goodsLines()->rowCount(), 1);
    EXPECT_EQ(form.recharges()->rowCount(), 0);
    EXPECT_EQ(PageValues(form.totalsPage()), Yuan({"0", "30", "0", "0", "40", "0", "0", "40", "70", "40"}));
    EXPECT_EQ(form.totalsPage()->texts().operatorName, QStringLiteral("admin"));
    EXPECT_EQ(form.goodsLines()->filter().headerText, QStringLiteral("操作员：李四  统计日期：2024-05-01至2024-05-01"));

    // This month, then a range: the radios set the dates and compute nothing.
    Child<QRadioButton>(&form, "bsSkinCheckRadioBox2")->click();
    EXPECT_EQ(from->date(), QDate(2024, 5, 1));
    EXPECT_EQ(to->date(), QDate(2024, 5, 1));
    Child<QRadioButton>(&form, "bsSkinCheckRadioBox3")->click();
    EXPECT_TRUE(from->isEnabled());
    to->setDate(QDate(2024, 5, 2));
    ops->setCurrentIndex(0);
    // Changing controls does not recompute, so the earlier 李四 result remains until the next click.
    EXPECT_EQ(form.goodsLines()->rowCount(), 1);
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_EQ(form.totalsPage()->texts().period, QStringLiteral("2024-05-01至2024-05-02"));
    // The 05-02 sale adds 20 to the first value (70), giving 70+30+50+150=300 and 70+150=220.
    EXPECT_EQ(PageValues(form.totalsPage()), Yuan({"70", "30", "50", "0", "150", "0", "0", "150", "300", "220"}));
    // A later empty day brings every value back to 0元.
    Child<QRadioButton>(&form, "bsSkinCheckRadioBox3")->click();
    from->setDate(QDate(2024, 6, 1));
    to->setDate(QDate(2024, 6, 1));
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_EQ(PageValues(form.totalsPage()), Yuan({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    // Tab 0 shows the lists.
    Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(0);
    Shoot(&form, "overall_stats_lines");
    SetFixedNow({});
}
