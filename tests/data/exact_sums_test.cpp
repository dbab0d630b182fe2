// Sums of many stored values: exact in a wide type however large they grow,
// shown in full; the statement of integer sums and its row-by-row fallback;
// one read snapshot for several reads; the end-of-period bound of the last day.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/formats.h"
#include "data/stored_sums.h"
#include "db_fixture.h"
#include "reminders/reminder_store.h"
#include "settings/other_settings.h"
#include "shell/operation_log.h"

namespace {
// Feeds each value through ExactSum::add in order and returns FormatNumber's text of the total, so
// every case below compares the shown string; an empty list leaves the sum untouched, which the
// "nothing" case expects to show as "0".
QString SumOf(std::initializer_list<QVariant> values)
{
    ExactSum s;
    for (const QVariant& v : values)
        s.add(v);
    return FormatNumber(s);
}
}  // namespace

TEST(ExactSum, AddsWhatTheCellsShowAtAnySize)
{
    // Eleven of this value sum to 1099999999999.9989, seventeen significant digits, more than a
    // double keeps exactly, so the case only passes if the sum is held in a wider type.
    const QVariant max = 99999999999.9999;
    struct Case {
        const char* what;
        QString sum;
        const char* shown;
    } const cases[] = {
        {"eleven balances at the field limit", SumOf({9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0,
                                                      9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0,
                                                      9999999999.0, 9999999999.0, 9999999999.0}),
         "109999999989"},
        {"eleven of the largest amount", SumOf({max, max, max, max, max, max, max, max, max, max, max}),
         "1099999999999.9989"},
        {"decimals without binary drift", SumOf({0.1, 0.2}), "0.3"},
        {"a commission cell of five places", SumOf({0.23275}), "0.23275"},
        {"two of them", SumOf({0.23275, 0.23275}), "0.4655"},
        {"a stock value past one amount", SumOf({9999999999.0 * 20}), "199999999980"},
        {"signs mixed", SumOf({-5.25, 2.5, 0.0001}), "-2.7499"},
        {"back to zero", SumOf({1.1, -1.1}), "0"},
        {"NULL adds nothing", SumOf({QVariant(), 3.0}), "3"},
        {"integers and text", SumOf({qlonglong(7), QStringLiteral(" 12.50 "), QStringLiteral("abc")}), "19.5"},
        {"nothing", SumOf({}), "0"},
    };
    // Each case carries its own description as the failure message, so a mismatch names the sum
    // that went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(c.sum, QString::fromUtf8(c.shown)) << c.what;

    // A value no form could write (1e300) still sums, approximately, and never throws.
    ExactSum huge;
    // add returns the sum itself, so calls chain; 1e300 lies outside any form's range, and only a
    // non-empty text is asked for, not its digits.
    huge.add(1e300).add(1.0);
    EXPECT_FALSE(FormatNumber(huge).isEmpty());
}

TEST(ExactSum, FitsMoneyOnlyInsideTheRange)
{
    ExactSum s;
    // Money::max is the top of the range; one more unit pushes the sum past it, so fitsMoney turns
    // false and toMoney throws while FormatNumber still shows the whole value.
    s.add(Money::max());
    EXPECT_TRUE(s.fitsMoney());
    EXPECT_EQ(s.toMoney(), Money::max());
    s.add(Money::fromUnits(1));
    EXPECT_FALSE(s.fitsMoney());
    EXPECT_THROW((void)s.toMoney(), MoneyRangeError);
    EXPECT_EQ(FormatNumber(s), QStringLiteral("100000000000"));
    // One amount unit is a ten-thousandth: fromUnits(10000) equals adding 1.0.
    EXPECT_EQ(ExactSum(Money::fromUnits(10000)), ExactSum().add(1.0));
}

TEST(DayAfterText, TheLastDayTheDateEditsOfferStillBoundsItsDay)
{
    EXPECT_EQ(DayAfterText(QDate(2024, 5, 1)), QStringLiteral("2024-05-02"));
    EXPECT_EQ(DayAfterText(QDate(2024, 12, 31)), QStringLiteral("2025-01-01"));
    // The day after 9999-12-31 is no real date, so the bound is written as day 32 of that month;
    // as text it still sorts after every value of the last day, which the loop below checks.
    EXPECT_EQ(DayAfterText(QDate(9999, 12, 31)), QStringLiteral("9999-12-32"));
    EXPECT_EQ(DayAfterText(QDate(9999, 12, 31), QStringLiteral("yyyyMMdd")), QStringLiteral("99991232"));
    // Every value of that day sorts before the bound.
    for (const char* v : {"9999-12-31", "9999-12-31 00:00:00", "9999-12-31 23:59:59"})
        EXPECT_LT(QString::fromLatin1(v), DayAfterText(QDate(9999, 12, 31))) << v;
}

// Amount for BIG: 10000 times 99999999999.9999 is exactly 999999999999999, which the case expects
// in full.
TEST_F(DbTest, StoredSumsAreExactPastWhatSixtyFourBitsHold)
{
    // 10,000 consumptions of the largest amount: 10^19 ten-thousandths, past a
    // 64-bit integer, so SQL refuses the sum and the rows are summed here.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                        "INSERT INTO xfxx (id, hykh, xfje, sdjf, xfrq) "
                        "SELECT 'X' || i, 'BIG', 99999999999.9999, 1, '2024-05-01' FROM n"));
    // S2 has NULL points, so SMALL's points come from S1 alone (2), while its amounts 0.1 and 0.2
    // must sum to exactly 0.3.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, sdjf, xfrq) VALUES ('S1', 'SMALL', 0.1, 2, '2024-05-01'), "
                        "('S2', 'SMALL', 0.2, NULL, '2024-05-01')"));
    struct Case {
        const char* card;
        qint64 rows;
        const char* amount;
        const char* points;
    } const cases[] = {
        {"BIG", 10000, "999999999999999", "10000"},
        {"SMALL", 2, "0.3", "2"},
        {"NONE", 0, "0", "0"},
    };
    for (const Case& c : cases) {
        // A fresh StoredSums per case; NONE matches no row, so rows stays 0 and both sums show
        // "0".
        StoredSums s;
        ASSERT_TRUE(SumStored({QStringLiteral("xfje"), QStringLiteral("sdjf")},
                              QStringLiteral("FROM xfxx WHERE hykh = ?"), {QString::fromLatin1(c.card)}, s))
            << c.card;
        EXPECT_EQ(s.rows, c.rows) << c.card;
        EXPECT_EQ(FormatNumber(s.sums.value(0)), QString::fromLatin1(c.amount)) << c.card;
        EXPECT_EQ(FormatNumber(s.sums.value(1)), QString::fromLatin1(c.points)) << c.card;
    }
    StoredSums untouched;
    // rows is preset to 7 so the check below shows a failing statement leaves the output as it
    // was, reporting only through error.
    untouched.rows = 7;
    QString error;
    EXPECT_FALSE(SumStored({QStringLiteral("xfje")}, QStringLiteral("FROM nosuchtable"), {}, untouched, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(untouched.rows, 7);
}

TEST_F(DbTest, ReadsInsideOneSnapshotMissAnotherCountersCommit)
{
    auto members = [] { return DataModule5->Scalar(QStringLiteral("SELECT count(*) FROM hyxx")).toInt(); };
    const int before = members();
    {
        // Reads inside the snapshot keep seeing the file as it was when it began, so the other
        // counter's committed insert stays hidden until the outermost snapshot ends.
        ReadSnapshot snapshot;
        EXPECT_EQ(members(), before);
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('N1', '新会员')")));
        EXPECT_EQ(members(), before);  // the same snapshot
        {
            // A nested snapshot joins the outer one instead of starting a fresh read, so it still
            // misses the insert.
            ReadSnapshot inner;  // joins the outer one
            EXPECT_EQ(members(), before);
        }
        EXPECT_EQ(members(), before);
    }
    EXPECT_EQ(members(), before + 1);
    // A write after it starts as usual.
    Transaction t;
    DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyxm = '改' WHERE hykh = 'N1'"));
    t.commit();
}

// Periods that end on the last day the date edits offer keep their rows: the
// operation log, the reminder filter and the clearing of old consumptions.
TEST_F(DbTest, PeriodsEndingOnTheLastDayKeepTheirRows)
{
    const QDate from(2024, 1, 1), last(9999, 12, 31);
    // The second row is stamped at the last second of 9999-12-31; counting 2 rows needs the
    // period's end bound to sort past that whole day.
    exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES ('登录', '2024-05-01 09:00:00'), ('末日', '9999-12-31 23:59:59')"));
    QSqlQuery log = LogRows(from, last);
    int logged = 0;
    while (log.next())
        ++logged;
    EXPECT_EQ(logged, 2);

    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('001', '张三')"));
    exec(QStringLiteral("INSERT INTO tx (hykh, lrrq, txfs, lxzt) VALUES ('001', '2024-05-01', 1, 0)"));
    ReminderFilter f;
    f.from = from;
    f.to = last;
    // condition returns WHERE text and its bound values together, appended here to a join of
    // members and reminders.
    const SqlCondition c = f.condition();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM hyxx a INNER JOIN tx b ON a.hykh = b.hykh WHERE ") + c.where,
                     c.values)
                  .toInt(),
              1);

    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq) VALUES ('2024050110001', '001', 5, '2024-05-01 10:00:00')"));
    ClearChoice clear;
    clear.consumptions = true;
    clear.consumptionFrom = from;
    clear.consumptionTo = last;
    // ClearData answers with an empty text on success; the consumption dated 2024-05-01 lies
    // inside the period, so xfxx ends empty.
    EXPECT_TRUE(OtherSettings::ClearData(clear).isEmpty());
    EXPECT_EQ(count(QStringLiteral("xfxx")), 0);
}
