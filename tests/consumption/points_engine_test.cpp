// Points, cumulative consumption, the kind-2 cash reward and the level upgrade,
// through real checkouts and, for the narrow rules, through the engine itself.
#include "app/clock.h"
#include "checkout_fixture.h"
#include "consumption/checkout_engine.h"
#include "consumption/points_engine.h"

using namespace fixture;

// Checkout fixture with shortcuts that read one member column of hyxx as Money, plus the engine
// that every test below settles through directly.
class PointsEngineTest : public CheckoutTest {
protected:
    // Runs a one-value query bound to the card number and returns the result as Money.
    Money col(const QString& sql, const QString& card) { return money(sql, {card}); }
    Money hyjf(const QString& card) { return col(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), card); }
    Money hyje(const QString& card) { return col(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), card); }
    Money syje(const QString& card) { return col(QStringLiteral("SELECT syje FROM hyxx WHERE hykh = ?"), card); }
    Money knje(const QString& card) { return col(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), card); }
    // One ordinary line of the given total (at rate 1).
    void ordinaryLine(const QString& card, const char* total)
    {
        // The same text feeds both Money arguments, so the line's total is exactly the given
        // amount.
        addLineRaw(card, kCola, QStringLiteral("可乐"), Money::parse(total), 1, 1, Money::parse(total));
    }
    CheckoutEngine engine;
};

TEST_F(PointsEngineTest, DiscountCardPointsThresholdRemainderAndSpecialGoods)
{
    // Each case sets the switches (goodsEarn to ifspxfjf, carry to lijf), the jfje threshold, the
    // member's syje carry-over and hyje cumulative, the basket and the points rule. sdjf is what
    // the sale is worth. addedPoints and addedAmount are what reach hyjf and hyje, and syjeAfter
    // is the carry that remains.
    struct Case {
        const char* name;
        bool goodsEarn, carry;
        double threshold, syje, cumulative;
        QStringList ordinary;  // totals of ordinary lines
        int specialQty;        // pieces of the special goods (5 points a piece, 10 yuan)
        QString rule;
        QString amount;        // empty: the basket total
        qint64 sdjf, addedPoints;
        double addedAmount, syjeAfter;
    };
    // Traced from the expected values: with carry on, 7 carried plus 25.5 is taken as 32, so rule
    // 10 gives 3 points and 2 carries. Special goods add 3 × 5 = 15 points and 30 yuan, giving 3 +
    // 15 = 18 and 25.5 + 30 = 55.5. At threshold 1000, 950 + 50 only reaches 1000 and earns
    // nothing, while 950 + 100 passes and all 100 earns 10. When goods earn nothing, the 15
    // special points are still recorded as sdjf, but nothing is credited and syje stays 7.
    const Case cases[] = {
        {"carry on: 7 + 25.5 → 32 → 3, rest 2", true, true, 0, 7, 200, {"25.5"}, 0, "10", {}, 3, 3, 25.5, 2},
        {"carry off: 25.5 → 2, rest kept", true, false, 0, 7, 200, {"25.5"}, 0, "10", {}, 2, 2, 25.5, 7},
        {"below the rule", true, false, 0, 0, 200, {"9.99"}, 0, "10", {}, 0, 0, 9.99, 0},
        {"exact sum 10.1 + 0.7 + 0.2 at 1", true, false, 0, 0, 200, {"10.1", "0.7", "0.2"}, 0, "1", {}, 11, 11, 11, 0},
        {"special goods and carry", true, true, 0, 7, 200, {"25.5"}, 3, "10", {}, 18, 18, 55.5, 2},
        {"threshold not passed: 950 + 50 ≤ 1000", true, false, 1000, 0, 950, {"50"}, 0, "10", {}, 0, 0, 50, 0},
        {"threshold not passed keeps special points off the card", true, false, 1000, 0, 950, {}, 3, "10", "30", 15, 0,
         30, 0},
        {"exact threshold 950.1 + 49.9", true, false, 1000, 0, 950.1, {"49.9"}, 0, "10", {}, 0, 0, 49.9, 0},
        {"threshold passed: the whole consumption earns", true, false, 1000, 0, 950, {"100"}, 0, "10", {}, 10, 10, 100, 0},
        {"goods earn no points", false, true, 0, 7, 200, {"25.5"}, 3, "10", {}, 15, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty basket.
        exec(QStringLiteral("DELETE FROM tempxf"));
        exec(QStringLiteral("UPDATE Njfsz SET ifspxfjf = ?, lijf = ?"), {c.goodsEarn ? 1 : 0, c.carry ? 1 : 0});
        exec(QStringLiteral("UPDATE jfje SET jfje = ?"), {c.threshold});
        // hyjf restarts at 50 every time so the credited points show up as the difference checked
        // below.
        exec(QStringLiteral("UPDATE hyxx SET hyjf = 50, hyje = ?, syje = ? WHERE hykh = ?"),
             {c.cumulative, c.syje, kDiscountCard});
        // With the hyzkk mirror zeroed, the equality checks at the end of the loop pass only if
        // the settle wrote jf and ljje itself.
        exec(QStringLiteral("UPDATE hyzkk SET jf = 0, ljje = 0, zdsj = '0' WHERE hykh = ?"), {kDiscountCard});
        for (const QString& t : c.ordinary)
            ordinaryLine(kDiscountCard, t.toLatin1().constData());
        if (c.specialQty)
            addLine(kDiscountCard, kGift, c.specialQty);
        CheckoutInput in = inputFor(kDiscountCard);
        in.pointsRule = c.rule;
        // An empty amount keeps the text inputFor supplies; only the threshold case with special
        // goods alone types 30.
        if (!c.amount.isEmpty())
            in.amountText = c.amount;
        // No payment values are passed to settle in any of these cases.
        const CheckoutResult r = engine.settle(in, std::nullopt);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.points, c.sdjf);
        // The consumption row keeps what the sale was worth (sdjf) apart from what was actually
        // credited (rzjf, rzje). The two differ when the threshold or the goods switch withholds
        // the credit.
        EXPECT_EQ(scalar(QStringLiteral("SELECT sdjf FROM xfxx WHERE id = ?"), {r.consumptionId}).toLongLong(), c.sdjf);
        EXPECT_EQ(scalar(QStringLiteral("SELECT rzjf FROM xfxx WHERE id = ?"), {r.consumptionId}).toLongLong(),
                  c.addedPoints);
        EXPECT_EQ(money(QStringLiteral("SELECT rzje FROM xfxx WHERE id = ?"), {r.consumptionId}),
                  Money::fromDouble(c.addedAmount));
        // Expected points are built at 10000 units a point, so 50 + 3 gives 530000 units.
        EXPECT_EQ(hyjf(kDiscountCard), Money::fromUnits((50 + c.addedPoints) * 10000));
        EXPECT_EQ(hyje(kDiscountCard), Money::fromDouble(c.cumulative + c.addedAmount));
        // With carry off the old syje is left untouched, as in the case that starts and ends at 7.
        EXPECT_EQ(syje(kDiscountCard), Money::fromDouble(c.syjeAfter));
        // hyzkk mirrors the member on every path
        EXPECT_EQ(col(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = ?"), kDiscountCard), hyjf(kDiscountCard));
        EXPECT_EQ(col(QStringLiteral("SELECT ljje FROM hyzkk WHERE hykh = ?"), kDiscountCard), hyje(kDiscountCard));
    }
}

TEST_F(PointsEngineTest, NextConsumptionAfterTheThresholdEarns)
{
    exec(QStringLiteral("UPDATE jfje SET jfje = 1000"));
    exec(QStringLiteral("UPDATE hyxx SET hyje = 950, hyjf = 0 WHERE hykh = ?"), {kDiscountCard});
    ordinaryLine(kDiscountCard, "50");
    // The first 50 lifts cumulative consumption from 950 to exactly 1000, which does not pass the
    // threshold, so no points are earned. The next sale starts past it, and its whole 20 earns 2.
    ASSERT_TRUE(engine.settle(inputFor(kDiscountCard), std::nullopt).ok);
    EXPECT_EQ(hyjf(kDiscountCard), Money());
    // Clearing tempxf empties the basket between the two settles.
    exec(QStringLiteral("DELETE FROM tempxf"));
    ordinaryLine(kDiscountCard, "20");
    const CheckoutResult r = engine.settle(inputFor(kDiscountCard), std::nullopt);  // C is now 1000
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.points, 2);
    EXPECT_EQ(hyjf(kDiscountCard), Money::parse("2"));
}

TEST_F(PointsEngineTest, StoredValueCardPointsAndReward)
{
    // mode is the cxjfsz switch and tier the hyczk kid. zhlj is the running amount whose steps of
    // 100 turn into the reward. balanceAfter is knje after the sale and zhljAfter the running
    // amount left.
    struct Case {
        const char* name;
        QString mode;        // cxjfsz
        QString tier;        // hyczk.kid
        double zhlj;
        const char* amount;
        std::optional<PaymentValues> payment;
        qint64 sdjf, addedPoints;
        double addedAmount, balanceAfter, zhljAfter;
    };
    PaymentValues cash;
    cash.confirmed = true;
    cash.method = QStringLiteral("1");
    // Paying cash leaves the card uncharged, so 300 + 30 = 330. With 15.5 the running 80 reaches
    // 95.5, below one step, so the balance stays 300. Tier T1 earns points but leaves zhlj at 80.
    // Mode 1 credits no points and adds nothing to hyje, yet zhlj still grows from 0 to 60.
    const Case cases[] = {
        // 80 + 250 = 330 → 3 steps of 100 → +30, 30 left; paid from the card: 300 + 30 − 250
        {"kind 2, three steps, from the card", "0", "T2", 80, "250", std::nullopt, 25, 25, 250, 80, 30},
        {"kind 2, three steps, cash", "0", "T2", 80, "250", cash, 25, 25, 250, 330, 30},
        {"kind 2, no step: the fraction stays", "0", "T2", 80, "15.5", cash, 1, 1, 15.5, 300, 95.5},
        {"kind 1: no reward", "0", "T1", 80, "250", cash, 25, 25, 250, 300, 80},
        {"points at deposit: the card is not credited", "1", "T2", 0, "60", cash, 0, 0, 0, 300, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM tempxf"));
        setSwitch(QStringLiteral("cxjfsz"), c.mode);
        // Every case restarts the stored card at balance 300, 20 points, 500 cumulative and no
        // syje, with the hyczk account at the same balance and cumulative.
        exec(QStringLiteral("UPDATE hyxx SET knje = 300, hyjf = 20, hyje = 500, syje = 0 WHERE hykh = ?"), {kStoredCard});
        exec(QStringLiteral("UPDATE hyczk SET kid = ?, dqje = 300, ljje = 500, zhlj = ?, zdsj = '0' WHERE hykh = ?"),
             {c.tier, c.zhlj, kStoredCard});
        ordinaryLine(kStoredCard, c.amount);
        // nullopt pays from the card, as in the first case, where 300 + 30 − 250 leaves 80.
        const CheckoutResult r = engine.settle(inputFor(kStoredCard), c.payment);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.points, c.sdjf);
        EXPECT_EQ(r.creditedPoints, c.addedPoints);
        EXPECT_EQ(r.creditedAmount, Money::fromDouble(c.addedAmount));
        EXPECT_EQ(hyjf(kStoredCard), Money::fromUnits((20 + c.addedPoints) * 10000));
        EXPECT_EQ(hyje(kStoredCard), Money::fromDouble(500 + c.addedAmount));
        EXPECT_EQ(knje(kStoredCard), Money::fromDouble(c.balanceAfter));
        EXPECT_EQ(col(QStringLiteral("SELECT zhlj FROM hyczk WHERE hykh = ?"), kStoredCard), Money::fromDouble(c.zhljAfter));
        // After every settle, hyczk's dqje and ljje must equal hyxx's knje and hyje.
        EXPECT_EQ(col(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), kStoredCard), knje(kStoredCard));
        EXPECT_EQ(col(QStringLiteral("SELECT ljje FROM hyczk WHERE hykh = ?"), kStoredCard), hyje(kStoredCard));
    }
}

TEST_F(PointsEngineTest, StoredValueSpecialGoodsPointsRecordedEvenWhenNotCredited)
{
    // In mode 1 three gift pieces are still worth 15 points on the consumption row, but rzjf stays
    // 0 and the member keeps 20 points.
    setSwitch(QStringLiteral("cxjfsz"), QStringLiteral("1"));
    addLine(kStoredCard, kGift, 3);
    const CheckoutResult r = engine.settle(inputFor(kStoredCard), std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT sdjf FROM xfxx")).toInt(), 15);
    EXPECT_EQ(scalar(QStringLiteral("SELECT rzjf FROM xfxx")).toInt(), 0);
    EXPECT_EQ(hyjf(kStoredCard), Money::parse("20"));
}

TEST_F(PointsEngineTest, AutomaticLevelUpgrade)
{
    // Levels 01 普通会员 (0, 100], 02 金卡会员 (100, 500].
    struct Case {
        const char* name;
        QString card;
        QString startLevelId, startLevelName;
        QString zdsj;
        double points;
        QString expectedName;
    };
    // 100 points stays 普通会员 because the band includes its upper end, while 150 enters 金卡会员. zdsj
    // "0" turns the upgrade off for both card kinds. A member already at 02 keeps 金卡会员 at 50
    // points, and 900 fits no band, so the level stays.
    const Case cases[] = {
        {"discount 150 → 金卡", kDiscountCard, "01", "普通会员", "1", 150, "金卡会员"},
        {"discount exactly 100 stays", kDiscountCard, "01", "普通会员", "1", 100, "普通会员"},
        {"discount without automatic upgrade", kDiscountCard, "01", "普通会员", "0", 150, "普通会员"},
        {"discount never moves down", kDiscountCard, "02", "金卡会员", "1", 50, "金卡会员"},
        {"discount beyond every band stays", kDiscountCard, "01", "普通会员", "1", 900, "普通会员"},
        {"stored 150 → 金卡", kStoredCard, "T2", "普通会员", "1", 150, "金卡会员"},
        {"stored without automatic upgrade", kStoredCard, "T2", "普通会员", "0", 150, "普通会员"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points go on both hyxx and the discount mirror, while the start level name goes on hyxx.
        exec(QStringLiteral("UPDATE hyxx SET hyjf = ?, kmc = ? WHERE hykh = ?"), {c.points, c.startLevelName, c.card});
        exec(QStringLiteral("UPDATE hyzkk SET jf = ?, kid = ?, zdsj = ? WHERE hykh = ?"),
             {c.points, c.startLevelId, c.zdsj, c.card});
        // The same switch is also written to the stored-value account, so both card kinds see it.
        exec(QStringLiteral("UPDATE hyczk SET zdsj = ? WHERE hykh = ?"), {c.zdsj, c.card});
        {
            // upgradeLevel runs inside a transaction that the test commits before reading the
            // result.
            Transaction t;
            // "0" selects the discount account and "1" the stored-value one.
            const QString cardType = c.card == kDiscountCard ? QStringLiteral("0") : QStringLiteral("1");
            PointsEngine(PointsSettings::Load()).upgradeLevel(c.card, cardType, c.startLevelName);
            t.commit();
        }
        // kmc on hyxx names the level. For discount cards the hyzkk kid moves with it: 02 for
        // 金卡会员, 01 otherwise.
        EXPECT_EQ(scalar(QStringLiteral("SELECT kmc FROM hyxx WHERE hykh = ?"), {c.card}).toString(), c.expectedName);
        if (c.card == kDiscountCard) {
            const QString kid = scalar(QStringLiteral("SELECT kid FROM hyzkk WHERE hykh = ?"), {c.card}).toString();
            EXPECT_EQ(kid, c.expectedName == QStringLiteral("金卡会员") ? QStringLiteral("02") : QStringLiteral("01"));
        } else {
            // the stored-value account's kid names its tier and stays
            EXPECT_EQ(scalar(QStringLiteral("SELECT kid FROM hyczk WHERE hykh = ?"), {c.card}).toString(),
                      QStringLiteral("T2"));
        }
    }
}

TEST_F(PointsEngineTest, OverlappingBandsPreferTheCurrentThenTheLowest)
{
    // Widening level 01 to end at 200 puts 150 inside the member's current band.
    exec(QStringLiteral("UPDATE zkk SET sx = 0, xx = 200 WHERE id = '01'"));
    exec(QStringLiteral("UPDATE hyzkk SET jf = 150, kid = '01', zdsj = '1' WHERE hykh = ?"), {kDiscountCard});
    auto upgrade = [&] {
        Transaction t;
        const QString name = PointsEngine(PointsSettings::Load()).upgradeLevel(kDiscountCard, QStringLiteral("0"), {});
        t.commit();
        return name;
    };
    // An empty name comes back when the level stays. 02's band also holds 150 but loses to the
    // current one.
    EXPECT_EQ(upgrade(), QString());  // its own band (0, 200] holds 150
    exec(QStringLiteral("UPDATE zkk SET xx = 100 WHERE id = '01'"));
    // Level 01 now ends at 100 and the new 03 starts at 120, so 150 leaves its current band and
    // lies in two others.
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('03', '钻石会员', 0.7, 120, 600)"));
    EXPECT_EQ(upgrade(), QStringLiteral("金卡会员"));  // (100, 500] before (120, 600]
}

TEST_F(PointsEngineTest, CheckoutEarningPointsUpgradesTheMember)
{
    // 张三 has 50 points at 普通会员; 60 yuan at 1 yuan a point brings 110.
    ordinaryLine(kDiscountCard, "60");
    CheckoutInput in = inputFor(kDiscountCard);
    in.pointsRule = QStringLiteral("1");
    const CheckoutResult r = engine.settle(in, std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(hyjf(kDiscountCard), Money::parse("110"));
    // The upgrade happens within the same settle that earns the points; the discount account moves
    // to kid 02 and its jf mirrors 110.
    EXPECT_EQ(scalar(QStringLiteral("SELECT kmc FROM hyxx WHERE hykh = ?"), {kDiscountCard}).toString(),
              QStringLiteral("金卡会员"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT kid FROM hyzkk WHERE hykh = ?"), {kDiscountCard}).toString(),
              QStringLiteral("02"));
    EXPECT_EQ(col(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = ?"), kDiscountCard), Money::parse("110"));
}
