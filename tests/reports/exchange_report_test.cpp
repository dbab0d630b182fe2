// Exchange statistics: the member must exist, the goods may be gone.
#include <gtest/gtest.h>

#include <QTest>

#include <QLineEdit>
#include <QTableView>

#include <QPushButton>
#include <QSqlQuery>

#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/date_range_widget.h"
#include "reports/exchange_stats_form.h"
#include "reports/recharge_exchange_reports.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"

using report_test::ReadQueryPlan;

TEST_F(DbTest, ExchangeListJoinsMembersAndKeepsRecordsOfDeletedGoods)
{
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('E1', '赵六')"));
    exec(QStringLiteral("INSERT INTO dhsp (id, spmc, dhjf) VALUES ('G1', '毛巾', 50)"));
    // Of the four exchanges only the first two count: the third is dated the day after the range,
    // and the fourth belongs to card X9, which has no hyxx row and so drops out of the member
    // join. That leaves two rows, one of them for goods G9, which has no dhsp row.
    const char* rows[][4] = {
        {"E1", "G1", "2024-05-31 20:00:00", "50"},  // on the end date
        {"E1", "G9", "2024-05-10", "30"},           // goods since deleted
        {"E1", "G1", "2024-06-01 00:00:00", "50"},  // the day after
        {"X9", "G1", "2024-05-10", "50"},           // member since deleted
    };
    for (const auto& r : rows)
        exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh, dhrq, sl, dhjf) VALUES (?, ?, ?, 1, ?)"),
             {r[0], r[1], r[2], QString::fromLatin1(r[3]).toDouble()});
    // With now fixed at 31 May 21:00, ThisMonth spans 1 to 31 May, which is the range the print
    // header checks at the end.
    SetFixedNow(QDateTime(QDate(2024, 5, 31), QTime(21, 0)));
    TFrmDHSPTJ form;
    form.show();
    form.Dates()->choose(ReportDates::ThisMonth);
    ReportListView* list = form.List();
    ASSERT_EQ(list->rowCount(), 2);
    QStringList goods;
    for (int r = 0; r < 2; ++r)
        goods << list->value(r, 2).toString();
    // Sorting removes any dependence on row order; the G9 row has no goods name, so its empty
    // string sorts first.
    goods.sort();
    EXPECT_EQ(goods, (QStringList{QString(), QStringLiteral("毛巾")}));
    // Footer column 1 holds the record count of the listed rows.
    EXPECT_EQ(list->footerText(1), QStringLiteral("2"));
    EXPECT_TRUE(list->value(0, 6).toString().isEmpty());  // nothing writes the operator

    // Ctrl+F finds a row by what a cell shows; a text no cell shows beeps.
    WorkModal([](QWidget* d) {
        auto* edit = d->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("毛巾"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    list->grid()->setFocus();
    QTest::keyClick(list->grid(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(list->grid()->currentIndex().isValid());
    EXPECT_EQ(list->value(list->grid()->currentIndex().row(), 2).toString(), QStringLiteral("毛巾"));
    // The beep count is read first so the check only proves that this one failed search beeped
    // once.
    const int beeps = prompt.beeps;
    EXPECT_FALSE(list->findNext(QStringLiteral("没有的商品")));
    EXPECT_EQ(prompt.beeps, beeps + 1);

    // Printed columns in the printout's own order.
    WorkModal([](QWidget* d) { d->close(); });
    // handToPrint splits the spec's captions into the printed list and the list still available to
    // add.
    const auto [p, a] = ExchangeSpec().handToPrint(list->filter(), QString(), QString());
    EXPECT_EQ(p, (QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("兑换日期"),
                              QStringLiteral("商品名称"), QStringLiteral("兑换积分")}));
    EXPECT_EQ(a, (QStringList{QStringLiteral("数量"), QStringLiteral("操作员")}));
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    EXPECT_EQ(PrintBeforeText, QStringLiteral("兑换日期：2024-05-01至2024-05-31"));
    // Clearing the fixed time lets later tests run on the real clock.
    SetFixedNow({});
}

// Dated and per-card lists answer from indexes, never by reading every
// recharge or exchange.
TEST_F(DbTest, RechargeAndExchangeListsReadThroughIndexes)
{
    RechargeFilterInput byDate;
    byDate.from = QDate(2024, 5, 1);
    byDate.to = QDate(2024, 5, 31);
    RechargeFilterInput byCard = byDate;
    byCard.cardNo = QStringLiteral("C1");
    struct Case {
        const char* what;
        Sql statement;
        const char* table;
    } cases[] = {
        {"recharges by date", RechargeSpec().listStatement(RechargeFilter(byDate)), "hyjf"},
        {"recharges by card", RechargeSpec().listStatement(RechargeFilter(byCard)), "hyjf"},
        {"exchanges by date", ExchangeSpec().listStatement(ExchangeFilter({}, byDate.from, byDate.to)), "dhspjl"},
        {"exchanges by card", ExchangeSpec().listStatement(ExchangeFilter("C1", byDate.from, byDate.to)), "dhspjl"},
    };
    for (const Case& c : cases) {
        QStringList plan;
        ASSERT_TRUE(ReadQueryPlan(c.statement, &plan)) << c.what;
        // A plan line such as "SCAN hyjf" would mean the statement reads every row of that table
        // instead of seeking through an index.
        EXPECT_FALSE(plan.join('\n').contains(QStringLiteral("SCAN ") + QLatin1String(c.table)))
            << c.what << ": " << plan.join(" | ").toStdString();
    }
}
