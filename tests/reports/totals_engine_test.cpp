// The totals page figures: sums by payment kind over whole days or over a
// date-and-time window, with or without one operator, the business amount and
// the cash taken, and "0元" where no row counts.
#include <gtest/gtest.h>

#include "db_fixture.h"
#include "reports/report_test_helpers.h"
#include "reports/totals_engine.h"

using report_test::Yuan;

namespace {
// The ten texts of the page, in page order.
QStringList Values(const TotalsBounds& b)
{
    // Computes the totals for the bounds and fails the test with the error text if the sum fails.
    // It then formats the totals into the ten page texts, passing empty extra arguments.
    Totals t;
    QString error;
    EXPECT_TRUE(ComputeTotals(b, t, &error)) << error.toStdString();
    const TotalsTexts x = TotalsToTexts(t, {}, {});
    QStringList out;
    for (const QString& v : x.values)
        out << v;
    return out;
}
}  // namespace

class TotalsEngine : public DbTest {
protected:
    // The id comes from a running counter, and xfje is set to the sum of the four payment parts.
    void sale(const char* when, const char* czy, double xj, double czk, double xyk, double djq)
    {
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, xj, czk, xyk, djq) VALUES (?,?,?,?,?,?,?,?,?)"),
             {QString::number(++m_id), QStringLiteral("001"), xj + czk + xyk + djq, QString::fromLatin1(when),
              QString::fromUtf8(czy), xj, czk, xyk, djq});
    }
    // jfje and sjjf are bound separately, so they can differ, as in the bonus recharge below (100
    // paid, 120 credited).
    void payment(const char* when, const char* czy, double jfje, double sjjf, double xj, double xyk, double djq)
    {
        exec(QStringLiteral("INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, czy, xj, xyk, djq) VALUES (?,?,?,?,?,?,?,?)"),
             {QStringLiteral("001"), QString::fromLatin1(when), jfje, sjjf, QString::fromUtf8(czy), xj, xyk, djq});
    }
    int m_id = 0;
};

TEST_F(TotalsEngine, WholeDaysByOperatorAndEmptyPeriod)
{
    sale("2024-05-01 10:00:00", "admin", 50, 0, 50, 0);   // half cash, half credit card
    sale("2024-05-01 23:59:59", "李四", 0, 30, 0, 0);     // stored-value card, last second
    sale("2024-05-01", "李四", 0, 0, 0, 5);               // a date without time counts too
    sale("2024-05-02 00:00:00", "admin", 0, 0, 0, 20);    // next day
    payment("2024-05-01 09:00:00", "admin", 100, 120, 100, 0, 0);  // cash recharge with a bonus
    payment("2024-05-01 11:00:00", "李四", 40, 40, 0, 30, 10);     // credit card and voucher
    payment("2024-04-30 23:59:59", "admin", 70, 70, 70, 0, 0);     // day before

    const QDate day(2024, 5, 1);
    // Worked "every operator" case: the sales are cash 50, stored-value card 30, credit card 50
    // and voucher 5. The recharges are cash 100, credit card 30 and voucher 10, which total 140.
    // The business amount is 135 + 140 = 275, and the cash taken is 50 + 100 = 150. The 2024-05-02
    // sale and the 04-30 recharge fall outside.
    struct Case {
        const char* what;
        TotalsBounds bounds;
        QStringList values;
    } cases[] = {
        {"every operator", TotalsBounds::WholeDays(day, day),
         Yuan({"50", "30", "50", "5", "100", "30", "10", "140", "275", "150"})},
        {"one operator", TotalsBounds::WholeDays(day, day, QStringLiteral("李四")),
         Yuan({"0", "30", "0", "5", "0", "30", "10", "40", "75", "0"})},
        {"a day without rows", TotalsBounds::WholeDays(QDate(2024, 6, 1), QDate(2024, 6, 1)),
         Yuan({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"})},
        {"start after end", TotalsBounds::WholeDays(QDate(2024, 5, 3), day),
         Yuan({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"})},
        {"two days", TotalsBounds::WholeDays(QDate(2024, 4, 30), QDate(2024, 5, 2)),
         Yuan({"50", "30", "50", "25", "170", "30", "10", "210", "365", "220"})},
    };
    // Every case reads the same inserted rows. Only the bounds change.
    for (const Case& c : cases)
        EXPECT_EQ(Values(c.bounds), c.values) << c.what;
}

TEST_F(TotalsEngine, WindowIncludesBothEndsToTheSecond)
{
    // The rows sit exactly on the window ends. 00:00:00 and 14:30:05 both count, so 0.1 + 0.2
    // shows as 0.3.
    sale("2024-05-01 00:00:00", "admin", 0.1, 0, 0, 0);
    sale("2024-05-01 14:30:05", "李四", 0.2, 0, 0, 0);
    sale("2024-05-01 14:35:00", "admin", 9, 0, 0, 0);
    payment("2024-05-01 23:00:00", "admin", 100, 100, 100, 0, 0);
    payment("2024-04-30 23:59:59", "admin", 100, 100, 100, 0, 0);

    const QDateTime start(QDate(2024, 5, 1), QTime(0, 0, 0));
    EXPECT_EQ(Values(TotalsBounds::Window(start, QDateTime(QDate(2024, 5, 1), QTime(14, 30, 5)))),
              Yuan({"0.3", "0", "0", "0", "0", "0", "0", "0", "0.3", "0.3"}));
    // Widening the end to 23:00 adds the 9 sale and the 100 recharge. That gives 9.3 cash from
    // sales, 109.3 business and 109.3 cash.
    EXPECT_EQ(Values(TotalsBounds::Window(start, QDateTime(QDate(2024, 5, 1), QTime(23, 0, 0)))),
              Yuan({"9.3", "0", "0", "0", "100", "0", "0", "100", "109.3", "109.3"}));
    // A window whose start lies after its end sums nothing and yields "0元" everywhere.
    EXPECT_EQ(Values(TotalsBounds::Window(QDateTime(QDate(2024, 5, 2), QTime(0, 0)), start)),
              Yuan({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(TotalsEngine, FailingSumReportsItsError)
{
    // Dropping hyjf makes the recharge sum fail, so ComputeTotals returns false with an error
    // text.
    exec(QStringLiteral("DROP TABLE hyjf"));
    Totals t;
    // A preset value shows that a failed compute leaves the passed Totals unchanged.
    t.cash = Money::fromUnits(10000);
    QString error;
    EXPECT_FALSE(ComputeTotals(TotalsBounds::WholeDays(QDate(2024, 5, 1), QDate(2024, 5, 1)), t, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.cash, Money::fromUnits(10000));  // untouched
}
