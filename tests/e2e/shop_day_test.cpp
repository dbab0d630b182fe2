// A shop's first day from an empty database: accounts opened with deposits,
// a recharge, checkouts paid in cash, from the card, combined and split, a
// count-card consumption, a deleted consumption, a points exchange and a loss
// report with its cancellation. Each step goes through the operation the forms
// use; after every step the balances, points and stock are checked against
// sums worked out by hand, and the account mirrors against the member row.
#include <gtest/gtest.h>

#include <optional>

#include "app/clock.h"
#include "app/shared_values.h"
#include "consumption/checkout_engine.h"
#include "consumption/consumption_editor.h"
#include "consumption/count_card_engine.h"
#include "consumption/points_exchange.h"
#include "data/formats.h"
#include "db_fixture.h"
#include "members/account_opening.h"
#include "members/card_state.h"
#include "members/recharge_engine.h"
#include "payment/payment.h"

namespace {

PaymentValues Paid(const char* method, double cash = 0, double stored = 0)
{
    PaymentValues p;
    p.confirmed = true;
    p.method = QString::fromLatin1(method);
    p.cash = Money::fromDouble(cash);
    p.storedCard = Money::fromDouble(stored);
    return p;
}

class ShopDayTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // What the settings pages would have saved on the morning of the first day.
        exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('01', '金卡', 0.9, 0, 1000)"));
        exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES "
                            "('T1', '存百送十', '存款优惠', 1.1, 0, 0, 1), "
                            "('T2', '消费返现', '消费金额转现金', 0, 100, 10, 2), "
                            "('T3', '十次卡', '计次卡', 0, 100, 10, 3)"));
        exec(QStringLiteral("INSERT INTO lb (id, lbmc, lbzk) VALUES ('01', '饮料', 1)"));
        exec(QStringLiteral("INSERT INTO sp (id, spmc, jm, lbid, dw, dj, jhdj, sl, dzl, tcje, tclb) "
                            "VALUES ('6901', '可乐', 'KL', '01', '瓶', 3.5, 2, 100, 0.8, 0, 1)"));
        exec(QStringLiteral("INSERT INTO dhsp (id, spmc, dhjf, sl, jm) VALUES ('D01', '雨伞', 5, 10, 'YS')"));
        exec(QStringLiteral("UPDATE Njfsz SET ifspxfjf = 1"));
    }

    void open(const QString& card, CardType type, const QString& tier, const QString& deposit)
    {
        AccountOpeningInput in;
        in.cardNo = card;
        in.name = QStringLiteral("会员") + card;
        in.cardType = type;
        in.levelId = type == CardType::Discount ? QStringLiteral("01") : QStringLiteral("0000");
        in.levelName = type == CardType::Discount ? QStringLiteral("金卡") : QStringLiteral("非会员");
        in.state = QStringLiteral("可用");
        in.password = in.confirmPassword = QStringLiteral("123");
        in.tierId = tier;
        in.deposit = deposit;
        in.sex = QStringLiteral("男");
        in.joinDate = Today();
        const AccountOpeningCheck c = AccountOpening::Check(in);
        ASSERT_FALSE(c.refusal) << c.refusal->text.toStdString();
        ASSERT_EQ(AccountOpening::Open(c.plan, c.plan.needsPayment() ? Paid("1", deposit.toDouble())
                                                                     : PaymentValues::none()),
                  QString());
    }

    // A fresh basket of q colas at the member's rate, as the checkout dialog fills it.
    CheckoutInput basket(const QString& card, int q, double rate)
    {
        exec(QStringLiteral("DELETE FROM tempxf"));
        exec(QStringLiteral("DELETE FROM tempygtc"));
        const Money total = Money::fromDouble(3.5 * q * rate);
        exec(QStringLiteral("INSERT INTO tempxf (spid, hykh, spmc, dj, sl, dzl, hjje, zhje) "
                            "VALUES ('6901', ?, '可乐', 3.5, ?, ?, ?, ?)"),
             {card, q, rate, total.toDouble(), 3.5 * rate});
        CheckoutInput in;
        in.cardNo = card;
        in.memberName = QStringLiteral("会员") + card;
        in.cardType = scalar(QStringLiteral("SELECT klx FROM hyxx WHERE hykh = ?"), {card}).toString();
        in.memberValueText =
            in.cardType == QLatin1String("0")
                ? FormatNumber(num(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), card)) + QStringLiteral("分")
                : FormatNumber(num(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), card));
        in.cumulativeText = FormatNumber(num(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), card));
        in.levelName = scalar(QStringLiteral("SELECT kmc FROM hyxx WHERE hykh = ?"), {card}).toString();
        in.amountText = total.toString();
        in.pointsRule = QStringLiteral("1");
        return in;
    }

    QString settle(const CheckoutInput& in, const std::optional<PaymentValues>& payment)
    {
        exec(QStringLiteral("UPDATE Njfsz SET xssfct = ?"), {payment ? 1 : 0});
        const CheckoutPlan plan = CheckoutEngine().validate(in);
        EXPECT_TRUE(plan.ok) << plan.refusalText.toStdString();
        const CheckoutResult r = CheckoutEngine().settle(in, payment);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.consumptionId;
    }

    double num(const QString& sql, const QString& card) { return scalar(sql, {card}).toDouble(); }

    // Balance (money or uses), points and cumulative amount of a member, with its
    // account mirrors checked against them.
    struct Account {
        double knje, hyjf, hyje;
    };
    Account account(const QString& card)
    {
        const Account a{num(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), card),
                        num(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), card),
                        num(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), card)};
        if (scalar(QStringLiteral("SELECT klx FROM hyxx WHERE hykh = ?"), {card}).toString() == QLatin1String("0")) {
            EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = ?"), card), a.hyjf) << card.toStdString();
            EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ljje FROM hyzkk WHERE hykh = ?"), card), a.hyje) << card.toStdString();
        } else {
            EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), card), a.knje) << card.toStdString();
        }
        return a;
    }
    void expectAccount(const QString& card, double knje, double hyjf, double hyje)
    {
        SCOPED_TRACE(card.toStdString());
        const Account a = account(card);
        EXPECT_DOUBLE_EQ(a.knje, knje);
        EXPECT_DOUBLE_EQ(a.hyjf, hyjf);
        EXPECT_DOUBLE_EQ(a.hyje, hyje);
    }
    double stock() { return scalar(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")).toDouble(); }
};

TEST_F(ShopDayTest, BalancesPointsAndStockAddUpThroughTheDay)
{
    const QString A = QStringLiteral("A001"), B = QStringLiteral("B001"), K = QStringLiteral("B002"),
                  C = QStringLiteral("C001");
    open(A, CardType::Discount, QString(), QString());
    open(B, CardType::StoredValue, QStringLiteral("T2"), QStringLiteral("200"));
    open(K, CardType::StoredValue, QStringLiteral("T1"), QStringLiteral("100"));  // 100 × 1.1
    open(C, CardType::Count, QStringLiteral("T3"), QStringLiteral("200"));        // 20 uses
    expectAccount(A, 0, 0, 0);
    expectAccount(B, 200, 0, 0);
    expectAccount(K, 110, 0, 0);
    expectAccount(C, 20, 0, 0);

    {  // recharge 100 on the deposit-bonus card: 110 more
        const RechargeCheck c = RechargeEngine::Check(K, QStringLiteral("100"), QStringLiteral("110"), QString());
        ASSERT_FALSE(c.refusal);
        ASSERT_TRUE(RechargeEngine::Apply(c.plan, Paid("1", 100)).ok());
    }
    expectAccount(K, 220, 0, 0);

    // 10 colas at the gold level's 0.9 (above the goods' 0.8): 31.5 in cash, 31 points.
    settle(basket(A, 10, 0.9), Paid("1", 31.5));
    expectAccount(A, 0, 31, 31.5);

    // 40 colas from the card of the spending-to-cash tier: 140 off, 10 back for
    // the first full 100, points 140 (stored-value cards earn at the default switch).
    settle(basket(B, 40, 1), Paid("2", 0, 140));
    expectAccount(B, 70, 140, 140);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT zhlj FROM hyczk WHERE hykh = ?"), B), 40);

    // 4 colas paid 4 in cash and 10 from the card.
    const QString combined = settle(basket(K, 4, 1), Paid("5", 4, 10));
    expectAccount(K, 210, 14, 14);

    // 30 colas (105) with 70 on the card and no payment dialog: the card pays all
    // it holds, the rest is cash; the reward of the second 100 comes first.
    settle(basket(B, 30, 1), std::nullopt);
    expectAccount(B, 10, 245, 245);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT czk FROM xfxx WHERE hykh = ? ORDER BY id DESC"), B), 70);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT xj FROM xfxx WHERE hykh = ? ORDER BY id DESC"), B), 35);
    EXPECT_DOUBLE_EQ(stock(), 100 - 10 - 40 - 4 - 30);

    {  // three uses of the count card: no stock, no points
        CountCardInput in;
        in.cardNo = C;
        in.goodsId = QStringLiteral("6901");
        in.goodsName = QStringLiteral("可乐");
        in.price = Money::fromDouble(3.5);
        in.rateText = QStringLiteral("0.8");
        in.uses = 3;
        EXPECT_EQ(CountCardEngine().commit(in).status, CountCardResult::Status::Done);
        in.uses = 18;
        EXPECT_EQ(CountCardEngine().commit(in).status, CountCardResult::Status::Refused);
    }
    expectAccount(C, 17, 0, 0);
    EXPECT_DOUBLE_EQ(stock(), 16);

    // The combined sale is deleted: the card part, the points and the amount come back.
    ASSERT_EQ(DeleteConsumption(combined, K).message, QString());
    expectAccount(K, 220, 0, 0);
    EXPECT_DOUBLE_EQ(stock(), 16);

    // Two umbrellas for 10 of the discount card's 31 points.
    ClearPickedExchange();
    ASSERT_EQ(PickExchangeGoods(QStringLiteral("D01"), 2), QString());
    const ExchangeOutcome ex = SaveExchange(A);
    ASSERT_TRUE(ex.ok) << ex.refusal.toStdString() << ex.error.toStdString();
    expectAccount(A, 0, 21, 31.5);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM dhsp WHERE id = 'D01'")).toDouble(), 8);

    // Lost and found again: both halves of the state move together.
    EXPECT_TRUE(SetCardLoss(A, true).changed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT kzt FROM hyzkk WHERE hykh = ?"), {A}).toString(), QStringLiteral("不可用"));
    EXPECT_TRUE(SetCardLoss(A, false).changed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT zxzt FROM hyxx WHERE hykh = ?"), {A}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT kzt FROM hyzkk WHERE hykh = ?"), {A}).toString(), QStringLiteral("可用"));

    // The day's money: every consumption's parts add up to its amount.
    EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("hykh <> ? AND ABS(xj + czk + xyk + djq - xfje) > 0.00001"), {C}),
              0);
    EXPECT_EQ(count(QStringLiteral("xfxx")), 4);
}

}  // namespace
