// The basket rules: goods search, line rate and amounts, the stock check, removal.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "db_fixture.h"

namespace {

// The untrimmed last character decides: a Chinese character searches by name, anything else by
// code, so a trailing blank turns 可乐 into a code search. The prefix is always trimmed, and empty
// text is a code search for nothing.
TEST(NameOrCodeRule, LastCharacterDecidesNameOrCode)
{
    struct Case {
        const char* text;
        bool byName;
        const char* prefix;
    };
    const Case cases[] = {
        {"可乐", true, "可乐"},     {"6901", false, "6901"}, {"可乐 ", false, "可乐"},
        {"a", false, "a"},          {"可", true, "可"},      {"6901可", true, "6901可"},
        {"可乐1", false, "可乐1"},  {"", false, ""},         {" 毛巾", true, "毛巾"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GoodsSearchRule r = NameOrCodeRule(QString::fromUtf8(c.text));
        EXPECT_EQ(r.byName, c.byName);
        EXPECT_EQ(r.prefix, QString::fromUtf8(c.prefix));
    }
}

// Of the goods rate (first) and the other rate, the larger is kept as its own text, so a tie
// returns the goods text 0.90. An empty second rate counts as 1, and rates above 1 are not capped.
TEST(LineRate, LargerRateWinsTiesKeepTheGoodsText)
{
    const char* cases[][3] = {
        {"0.9", "0.8", "0.9"}, {"1", "0.95", "1"}, {"0.7", "0.85", "0.85"},
        {"0.90", "0.9", "0.90"}, {"0.9", "", "1"}, {"1.2", "1", "1.2"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " / " + c[1]);
        EXPECT_EQ(LineRateText(QLatin1String(c[0]), QLatin1String(c[1])), QLatin1String(c[2]));
    }
}

// LineTotal is price × quantity × rate in exact four-decimal money: 9.99 × 3 = 29.97, and × 0.85 =
// 25.4745. DiscountedUnitPrice divides the total back by the quantity, giving 8.4915.
TEST(LineRate, LineTotalAndDiscountedPriceInFixedPoint)
{
    struct Case {
        const char* dj;
        int q;
        double rate;
        const char* hjje;
        const char* zhje;
    };
    const Case cases[] = {
        {"12.5", 3, 0.9, "33.75", "11.25"},
        {"9.99", 3, 0.85, "25.4745", "8.4915"},
        {"3.5", 2, 1, "7", "3.5"},
        {"10", 3, 0.95, "28.5", "9.5"},
        {"1", 3, 1, "3", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dj);
        const Money total = LineTotal(Money::parse(QLatin1String(c.dj)), c.q, c.rate);
        EXPECT_EQ(total.toString(), QLatin1String(c.hjje));
        EXPECT_EQ(DiscountedUnitPrice(total, c.q).toString(), QLatin1String(c.zhje));
    }
}

class BasketTest : public DbTest {
protected:
    // Towel 6902 has stock 2 for the stock test. A_1 and AB1 check that an underscore is matched
    // literally.
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO sp (id, spmc, dw, dj, sl, dzl) VALUES "
                            "('6901', '可乐', '瓶', 3.5, 100, 0.9), ('6902', '毛巾', '条', 12.5, 2, 1), "
                            "('6910', '可口', '瓶', 2, 10, 1), ('A_1', '下划线', '个', 1, 1, 1), ('AB1', '字母', '个', 1, 1, 1)"));
    }
    // The ids are sorted so the comparisons do not depend on the order the query returns rows.
    QStringList search(const QString& text)
    {
        QSqlQuery q;
        NameOrCodeSearch(text, q);
        QStringList ids;
        while (q.next())
            ids << q.value(QStringLiteral("id")).toString();
        ids.sort();
        return ids;
    }
};

// Code search matches prefixes and ignores case: "a" finds both A_1 and AB1.
TEST_F(BasketTest, SearchByCodeOrNamePrefix)
{
    EXPECT_EQ(search(QStringLiteral("69")), (QStringList{"6901", "6902", "6910"}));
    EXPECT_EQ(search(QStringLiteral("可")), (QStringList{"6901", "6910"}));
    EXPECT_EQ(search(QStringLiteral("可乐")), QStringList{"6901"});
    EXPECT_EQ(search(QStringLiteral("可乐 ")), QStringList{});  // code search for "可乐"
    EXPECT_EQ(search(QStringLiteral("乐")), QStringList{});     // prefix, not substring
    // The operator's text is literal: "_" is no wildcard.
    EXPECT_EQ(search(QStringLiteral("A_")), QStringList{"A_1"});
    EXPECT_EQ(search(QStringLiteral("a")), (QStringList{"AB1", "A_1"}));
}

TEST_F(BasketTest, LinesCarryRateTotalsAndTheCard)
{
    // The card number is stored trimmed. The line rate is the larger of the towel's 1 and the
    // given 0.8, so hjje is 2 × 12.5 = 25 and zhje is 12.5.
    const qint64 id = AddBasketLine(ReadGoods(QStringLiteral("6902")), QStringLiteral(" A001 "), 2, QStringLiteral("0.8"));
    ASSERT_GT(id, 0);
    const QList<BasketRow> rows = BasketRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].spmc, QStringLiteral("毛巾"));
    EXPECT_EQ(rows[0].dzl, QStringLiteral("1"));
    EXPECT_EQ(rows[0].hjje, QStringLiteral("25"));
    EXPECT_EQ(rows[0].zhje, QStringLiteral("12.5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT hykh FROM tempxf")).toString(), QStringLiteral("A001"));
    AddBasketLine(ReadGoods(QStringLiteral("6901")), QStringLiteral("A001"), 3, QStringLiteral("0.8"));
    EXPECT_EQ(BasketTotal().toString(), QStringLiteral("34.45"));  // 25 + 3 x 3.5 x 0.9
}

// A price at the field limit times the largest quantity leaves the money range:
// the line is refused with nothing written (it once wrapped silently), and a
// line that fits alone is refused when the basket's total would not fit.
TEST_F(BasketTest, LinesPastTheMoneyRangeAreRefused)
{
    // Here 10000 × 9999999999.9999 is about 10^14, far past the range. Nine single lines total
    // 89999999999.9991, and a tenth reaches 99999999999.999. An eleventh would pass the limit, so
    // the count stays 10.
    exec(QStringLiteral("INSERT INTO sp (id, spmc, dj, sl, dzl) VALUES ('BIG', '大件', 9999999999.9999, 0, 1)"));
    const GoodsItem big = ReadGoods(QStringLiteral("BIG"));
    EXPECT_THROW(AddBasketLine(big, QStringLiteral("A001"), 10000, QStringLiteral("1")), MoneyRangeError);
    EXPECT_EQ(count(QStringLiteral("tempxf")), 0);
    for (int i = 0; i < 9; ++i)
        ASSERT_GT(AddBasketLine(big, QStringLiteral("A001"), 1, QStringLiteral("1")), 0);
    EXPECT_EQ(BasketTotal().toString(), QStringLiteral("89999999999.9991"));
    ASSERT_GT(AddBasketLine(big, QStringLiteral("A001"), 1, QStringLiteral("1")), 0);  // 99999999999.999
    EXPECT_THROW(AddBasketLine(big, QStringLiteral("A001"), 1, QStringLiteral("1")), MoneyRangeError);
    EXPECT_EQ(count(QStringLiteral("tempxf")), 10);
}

// The basket's own quantity counts against stock: with 2 towels in stock and 2 in the basket, even
// 1 more is refused. Setting Njfsz.sfyxxs to 1 lets 5 pass a stock of 2.
TEST_F(BasketTest, StockCountsWhatTheBasketHolds)
{
    const QString towel = QStringLiteral("6902");  // stock 2
    EXPECT_FALSE(StockAllowsAdding(towel, Money::parse("3")));
    EXPECT_TRUE(StockAllowsAdding(towel, Money::parse("2")));
    AddBasketLine(ReadGoods(towel), QStringLiteral("A001"), 2, QStringLiteral("1"));
    EXPECT_FALSE(StockAllowsAdding(towel, Money::parse("1")));
    EXPECT_TRUE(StockAllowsAdding(QStringLiteral("6901"), Money::parse("100")));  // other goods unaffected
    exec(QStringLiteral("UPDATE Njfsz SET sfyxxs = 1"));
    EXPECT_TRUE(StockAllowsAdding(towel, Money::parse("5")));
}

TEST_F(BasketTest, DeletingALineTakesOnlyItsShares)
{
    const qint64 a = AddBasketLine(ReadGoods(QStringLiteral("6901")), QStringLiteral("A001"), 1, {});
    const qint64 b = AddBasketLine(ReadGoods(QStringLiteral("6901")), QStringLiteral("A001"), 1, {});
    // Each line gets one share row in tempygtc, linked by tempxfid.
    exec(QStringLiteral("INSERT INTO tempygtc (yg, tcje, tempxfid) VALUES (1, 1, ?), (1, 1, ?)"), {a, b});
    DeleteBasketLine(a);
    EXPECT_EQ(count(QStringLiteral("tempxf")), 1);
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tempxfid = ?"), {b}), 1);
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 1);
    // ClearBasket empties both the lines and all their shares.
    ClearBasket();
    EXPECT_EQ(count(QStringLiteral("tempxf")) + count(QStringLiteral("tempygtc")), 0);
}

// With default rows present, the expected list is the first default inserted (10), then the
// non-default rules in the order inserted; 30 is not in it. With no default, every rule comes back
// in the order inserted.
TEST_F(BasketTest, PointsRulesDefaultFirst)
{
    exec(QStringLiteral("DELETE FROM jf"));
    exec(QStringLiteral("INSERT INTO jf (jf, mr) VALUES (20, 0), (10, 1), (5, 0), (30, 1)"));
    EXPECT_EQ(PointsRuleList(), (QStringList{"10", "20", "5"}));
    exec(QStringLiteral("UPDATE jf SET mr = 0"));
    EXPECT_EQ(PointsRuleList(), (QStringList{"20", "10", "5", "30"}));
}

}  // namespace
