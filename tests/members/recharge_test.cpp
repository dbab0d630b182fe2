// Recharging stored-value and count cards: the credit by tier kind, the checks
// before payment, and the three writes as one transaction.
#include <QElapsedTimer>

#include "db_fixture.h"
#include "member_test_helpers.h"
#include "members/recharge_engine.h"

namespace {

// Tests the recharge logic with no dialog: RechargeEngine::Check turns a card, amount, credit and
// remark into a plan or a refusal with title and text, and RechargeEngine::Apply writes that plan
// with a payment. LoadRechargeAccount and RechargeCreditText cover how the credit box follows the
// typed amount for each tier kind. The fixture seeds K1 at 80, K2 at 0.1 and K3 at 5, each with
// the same value in hyxx and hyczk and 4 in hyxx.hyjf. Its recharge helper runs Check and then
// Apply with a confirmed cash payment, and tests read the outcome back from hyxx, hyczk and hyjf.
class RechargeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        AddStoredValueTiers();
        addCard(QStringLiteral("K1"), QStringLiteral("T1"), 80);
        addCard(QStringLiteral("K2"), QStringLiteral("T2"), 0.1);
        addCard(QStringLiteral("K3"), QStringLiteral("T3"), 5);
    }

    // klx "2" gets the count-card kind name and any other value the stored-value one; zxzt 1 is
    // used below for a card that must be refused as unusable, and the balance goes to both tables
    // alike.
    void addCard(const QString& card, const QString& tier, double balance, int zxzt = 0, const QString& klx = "1")
    {
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, knje, hyjf, zxzt) VALUES (?, '会员', ?, ?, ?, 4, ?)"),
             {card, klx, klx == QLatin1String("2") ? QStringLiteral("计次卡") : QStringLiteral("储值卡"), balance, zxzt});
        exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, dqje) VALUES (?, ?, ?)"), {card, tier, balance});
    }

    // A confirmed payment with method "1"; the tests expect xj to equal the amount paid with it.
    static PaymentValues cash()
    {
        PaymentValues p;
        p.confirmed = true;
        p.method = QStringLiteral("1");
        return p;
    }

    // Checks and applies; the refusal text when refused.
    QString recharge(const QString& card, const QString& amount, const QString& credit,
                     const QString& remark = QString())
    {
        const RechargeCheck c = RechargeEngine::Check(card, amount, credit, remark);
        if (c.refusal)
            return c.refusal->text;
        // Apply can still refuse after Check passed; otherwise its error text is returned, so the
        // tests treat an empty string as a written recharge.
        const RechargeOutcome o = RechargeEngine::Apply(c.plan, cash());
        return o.refusal ? o.refusal->text : o.error;
    }

    double num(const QString& sql, const QString& card) { return scalar(sql, {card}).toDouble(); }
};

TEST_F(RechargeTest, CreditFollowsTheTierKind)
{
    // The padded " K1 " still finds K1. Its tier adds 10 per 100: 200 gives 220 and 0.3 gives
    // 0.33, while an empty amount leaves the credit at the current 7.
    const RechargeAccount k1 = LoadRechargeAccount(QStringLiteral(" K1 "));
    EXPECT_EQ(k1.description, QStringLiteral("交费100元实际存入卡中110元"));
    EXPECT_EQ(RechargeCreditText(k1, QStringLiteral("200"), QStringLiteral("0")), QStringLiteral("220"));
    EXPECT_EQ(RechargeCreditText(k1, QStringLiteral("0.3"), QStringLiteral("0")), QStringLiteral("0.33"));
    EXPECT_EQ(RechargeCreditText(k1, QString(), QStringLiteral("7")), QStringLiteral("7"));

    const RechargeAccount k2 = LoadRechargeAccount(QStringLiteral("K2"));
    EXPECT_EQ(k2.description, QStringLiteral("消费100元转换现金10元"));
    // This tier kind credits the amount itself, and 100.50 comes back as 100.5 without the
    // trailing zero.
    EXPECT_EQ(RechargeCreditText(k2, QStringLiteral("100.50"), QStringLiteral("0")), QStringLiteral("100.5"));

    const RechargeAccount k3 = LoadRechargeAccount(QStringLiteral("K3"));
    EXPECT_TRUE(k3.isCountCard());
    EXPECT_EQ(k3.description, QStringLiteral("交费100元可消费10次"));
    // typing 300 then 150, 50 or 100.5: the credit stays at the last multiple
    EXPECT_EQ(RechargeCreditText(k3, QStringLiteral("300"), QStringLiteral("0")), QStringLiteral("30"));
    for (const char* typed : {"150", "50", "100.5", "3"})
        EXPECT_EQ(RechargeCreditText(k3, QString::fromLatin1(typed), QStringLiteral("30")), QStringLiteral("30")) << typed;
    // Only an amount of 0 clears it, giving 0 counts.
    EXPECT_EQ(RechargeCreditText(k3, QStringLiteral("0"), QStringLiteral("30")), QStringLiteral("0"));
}

TEST_F(RechargeTest, RaisesBothBalancesAndRecordsThePayment)
{
    struct Case {
        const char* what;
        QString card, amount, credit;
        double balance, jfje, sjjf, yhje;
    };
    // Cases run in order on the same cards and only hyjf is cleared between them, so the second K1
    // case starts from the first case's 300: 300 + 250 = 550, with yhje 250 - 200 = 50.
    const QList<Case> cases = {
        {"kind 1, 200", "K1", "200", "220", 80 + 220, 200, 220, 20},
        {"kind 1, credit typed over", "K1", "200", "250", 300 + 250, 200, 250, 50},
        {"kind 2, 0.2 onto 0.1", "K2", "0.2", "0.2", 0.3, 0.2, 0.2, 0},
        {"count, 300", "K3", "300", "30", 5 + 30, 300, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM hyjf"));
        // The remark is padded with spaces here and must be stored trimmed as 春节.
        ASSERT_EQ(recharge(c.card, c.amount, c.credit, QStringLiteral(" 春节 ")), QString());
        EXPECT_EQ(num("SELECT knje FROM hyxx WHERE hykh = ?", c.card), c.balance);  // exact: 0.1 + 0.2 is 0.3
        EXPECT_EQ(num("SELECT dqje FROM hyczk WHERE hykh = ?", c.card), c.balance);
        EXPECT_EQ(num("SELECT hyjf FROM hyxx WHERE hykh = ?", c.card), 4);  // points off
        ASSERT_EQ(count("hyjf"), 1);
        EXPECT_DOUBLE_EQ(num("SELECT jfje FROM hyjf WHERE hykh = ?", c.card), c.jfje);
        // For the count card sjjf holds the 300 paid, not the 30 counts, and yhje stays 0.
        EXPECT_DOUBLE_EQ(num("SELECT sjjf FROM hyjf WHERE hykh = ?", c.card), c.sjjf);
        EXPECT_DOUBLE_EQ(num("SELECT yhje FROM hyjf WHERE hykh = ?", c.card), c.yhje);
        // xj matches jfje, the amount paid, for the cash() payment.
        EXPECT_DOUBLE_EQ(num("SELECT xj FROM hyjf WHERE hykh = ?", c.card), c.jfje);
        EXPECT_EQ(scalar("SELECT qtbz FROM hyjf").toString(), QStringLiteral("春节"));
        EXPECT_EQ(scalar("SELECT czy FROM hyjf").toString(), QStringLiteral("admin"));
        EXPECT_EQ(scalar("SELECT jfrq FROM hyjf").toString(), QStringLiteral("2026-12-14 10:30:00"));
    }
}

TEST_F(RechargeTest, RechargePointsAddWhenSwitchedOn)
{
    // The padded ' 1 ' still counts as switched on. With jf at 10, K2's 95 adds 9 points, the next
    // 5 adds none because the 5 left over from 95 is not carried, and K1's 100 adds 10.
    exec(QStringLiteral("UPDATE Njfsz SET cxjfsz = ' 1 '"));
    exec(QStringLiteral("UPDATE jf SET jf = 10 WHERE mr = 1"));
    ASSERT_EQ(recharge(QStringLiteral("K2"), QStringLiteral("95"), QStringLiteral("95")), QString());
    EXPECT_EQ(num("SELECT hyjf FROM hyxx WHERE hykh = ?", "K2"), 4 + 9);
    ASSERT_EQ(recharge(QStringLiteral("K2"), QStringLiteral("5"), QStringLiteral("5")), QString());
    EXPECT_EQ(num("SELECT hyjf FROM hyxx WHERE hykh = ?", "K2"), 4 + 9);
    // from the amount paid, not the 110 credited
    ASSERT_EQ(recharge(QStringLiteral("K1"), QStringLiteral("100"), QStringLiteral("110")), QString());
    EXPECT_EQ(num("SELECT hyjf FROM hyxx WHERE hykh = ?", "K1"), 4 + 10);
}

TEST_F(RechargeTest, RefusesBeforeThePayment)
{
    // LOST is refused through its zxzt of 1, NOTIER points at tier GONE, which must be reported as
    // not set up, and D1 is a discount card with no hyczk row.
    addCard(QStringLiteral("LOST"), QStringLiteral("T2"), 0, 1);
    addCard(QStringLiteral("NOTIER"), QStringLiteral("GONE"), 0);
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc) VALUES ('D1', '折扣', '0', '折扣卡')"));
    // T4 to T6 are tiers with broken settings, T4 a count tier, T5 with yhl 'abc' and T6 with yhl
    // '0', and each must be refused as a bad tier setting.
    exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES ('T4', '坏', '计次卡', '', 0, 10, 3), "
                        "('T5', '坏优惠', '存款优惠', 'abc', 0, 0, 1), ('T6', '零优惠', '存款优惠', '0', 0, 0, 1)"));
    addCard(QStringLiteral("BADSTEP"), QStringLiteral("T4"), 0);
    addCard(QStringLiteral("BADRATE"), QStringLiteral("T5"), 0);
    addCard(QStringLiteral("ZERORATE"), QStringLiteral("T6"), 0);
    // FULL already holds 99999999999, so adding even 10 leaves the money range.
    addCard(QStringLiteral("FULL"), QStringLiteral("T2"), 99999999999.0);
    struct Case {
        const char* what;
        QString card, amount, title, text;
        bool pointsOn = false;
    };
    // The count cases show the order of checks: ' 50 ' is trimmed and refused as below 100 rather
    // than as no multiple, and 100.5 as not whole rather than as no multiple; only the multiple
    // and minimum refusals use the title 提示.
    const QList<Case> cases = {
        {"count 150", "K3", "150", "提示", "储值金额：150必须是100的倍数"},
        {"count 50", "K3", " 50 ", "提示", "储值金额：50必须大于100元"},
        {"count 100.5", "K3", "100.5", "错误", "储值金额必须是整数！"},
        {"count tier step 0", "BADSTEP", "100", "错误", "储值卡优惠设置错误！"},
        // the payment would buy nothing: the credit box never moves from 0
        {"kind-1 rate not a number", "BADRATE", "100", "错误", "储值卡优惠设置错误！"},
        {"kind-1 rate 0", "ZERORATE", "100", "错误", "储值卡优惠设置错误！"},
        {"points on, 95.5", "K2", "95.5", "错误", "储值金额必须是整数！", true},
        {"lost card", "LOST", "100", "错误", "该会员卡处于不可用状态，不能充值！"},
        {"discount card", "D1", "100", "错误", "该会员卡是折扣卡，不能充值！"},
        {"tier row missing", "NOTIER", "100", "错误", "请先设置储值卡优惠方式！"},
        {"no such member", "NONE", "100", "错误", "该会员卡账户不存在，不能充值！"},
        // an emptied or zero amount pays nothing: the credit box's 10 must not be credited
        {"amount emptied", "K1", "  ", "错误", "充值金额不正确！"},
        {"amount 0", "K2", "0", "错误", "充值金额不正确！"},
        {"count card, amount 0", "K3", "0.0", "错误", "充值金额不正确！"},
        {"amount past the money range", "K1", "100000000000", "错误", "充值金额不正确！"},
        {"balance would leave the money range", "FULL", "10", "错误", "数值超出范围！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("UPDATE Njfsz SET cxjfsz = ?"), {c.pointsOn ? "1" : "0"});
        // Each case passes a credit of 10 and no remark, and the refusal is read from Check alone,
        // before any payment.
        const RechargeCheck check = RechargeEngine::Check(c.card, c.amount, QStringLiteral("10"), QString());
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(check.refusal->title, c.title);
        EXPECT_EQ(check.refusal->text, c.text);
    }
    // With points on and jf at 0, even a valid K2 recharge is refused for its points rule, and
    // none of the refusals above may have written a hyjf row.
    exec(QStringLiteral("UPDATE Njfsz SET cxjfsz = '1'"));
    exec(QStringLiteral("UPDATE jf SET jf = 0 WHERE mr = 1"));
    const RechargeCheck check = RechargeEngine::Check("K2", "100", "100", QString());
    ASSERT_TRUE(check.refusal);
    EXPECT_EQ(check.refusal->text, QStringLiteral("积分规则设置错误，请先设置积分规则！"));
    EXPECT_EQ(count("hyjf"), 0);
}

TEST_F(RechargeTest, AFailedWriteChangesNothing)
{
    // The temporary trigger aborts every insert into hyjf, so the recharge fails; the trigger's
    // message must reach the returned error and both balance updates must roll back with it.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_hyjf BEFORE INSERT ON hyjf BEGIN SELECT RAISE(ABORT, 'hyjf broken'); END"));
    EXPECT_TRUE(recharge(QStringLiteral("K1"), QStringLiteral("200"), QStringLiteral("220")).contains("hyjf broken"));
    EXPECT_EQ(num("SELECT knje FROM hyxx WHERE hykh = ?", "K1"), 80);
    EXPECT_EQ(num("SELECT dqje FROM hyczk WHERE hykh = ?", "K1"), 80);
    EXPECT_EQ(count("hyjf"), 0);
}

}  // namespace

// The other counter clears a year of a large shop, holding the write lock for
// half a minute, while this counter takes a recharge's money: the recharge waits
// for it rather than failing after the usual 5 s.
TEST_F(RechargeTest, ARechargeAfterPaymentOutwaitsAnotherCountersLongWrite)
{
    // Check runs before the lock is taken, so only Apply meets the other counter's write.
    const RechargeCheck c = RechargeEngine::Check(QStringLiteral("K1"), QStringLiteral("200"), QStringLiteral("220"), {});
    ASSERT_FALSE(c.refusal);
    QElapsedTimer waited;
    {
        // The holder keeps a write lock on the same database file for 6500 ms; Apply must outlast
        // it, taking more than 5000 ms, and still succeed.
        WriteLockHolder other(dm->DatabasePath(), 6500);
        waited.start();
        EXPECT_TRUE(RechargeEngine::Apply(c.plan, cash()).ok());
        EXPECT_GT(waited.elapsed(), 5000);
    }
    // Read after the block has ended and the holder is gone: exactly one rz row 'long write' and
    // both balances at 80 + 220 = 300.
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = 'long write'")), 1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), QStringLiteral("K1")), 80 + 220);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), QStringLiteral("K1")), 80 + 220);
}
