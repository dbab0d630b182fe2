// Opening a member account: the rows each card type and tier kind writes,
// the refusals that come before any payment, and all-or-nothing writing.
#include <QElapsedTimer>
#include <QSqlQuery>
#include <functional>

#include "app/password.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "member_test_helpers.h"
#include "members/account_opening.h"

namespace {

// Fixture over the DbTest database, with a member level and the stored-value tiers added in SetUp.
// Its helpers build one standard input for card N100 and read single columns back for that card.
// The cases below show what the tiers do: T1 credits 110 for a 100 deposit, T2 converts spending
// to cash, and T3 gives one use per 10 paid.
class AccountOpeningTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        AddMemberLevel();
        AddStoredValueTiers();
    }

    // Card number and name carry spaces on both sides, so every test also checks trimming. The
    // rows are read back as N100 and 张三. The birthday is the empty date mask, which is stored as a
    // NULL csrq and a reminder time of 0000.
    static AccountOpeningInput input(CardType type, const QString& tierId = {}, const QString& deposit = {})
    {
        AccountOpeningInput in;
        in.cardNo = QStringLiteral(" N100 ");
        in.name = QStringLiteral(" 张三 ");
        in.cardType = type;
        in.levelId = QStringLiteral("01");
        in.levelName = QStringLiteral("普通会员");
        in.points = QStringLiteral("0");
        in.state = QStringLiteral("可用");
        in.password = QStringLiteral("123");
        in.confirmPassword = QStringLiteral("123");
        in.tierId = tierId;
        in.deposit = deposit;
        in.sex = QStringLiteral("男");
        in.birthday = QStringLiteral("    -  -  ");
        in.mobile = QStringLiteral("13800000000");
        // A fixed join date, so the tests can compare jrrq, khrq, lrrq and jfrq as literal
        // strings.
        in.joinDate = QDate(2026, 12, 14);
        return in;
    }

    // Runs the checks and, when they pass, the opening with the given payment.
    QString open(const AccountOpeningInput& in, const PaymentValues& pay = PaymentValues::none())
    {
        // Check either returns a refusal or a plan. Open is only reached with a plan that passed.
        const AccountOpeningCheck c = AccountOpening::Check(in);
        // The refusal is prefixed so that one string tells three outcomes apart: empty means
        // written, "refused: ..." means stopped by the checks, and anything else is a write error
        // returned by Open.
        if (c.refusal)
            return QStringLiteral("refused: ") + c.refusal->text;
        return AccountOpening::Open(c.plan, pay);
    }

    // For single methods the cash string plays no part: paid("1") with cash 0 still records the
    // whole deposit in xj. Method "5" takes its split from cash and voucher, so 60 and 40 land in
    // xj and djq.
    static PaymentValues paid(const QString& method, const QString& cash = QStringLiteral("0"),
                              const QString& voucher = QStringLiteral("0"))
    {
        PaymentValues p;
        p.confirmed = true;
        p.method = method;
        p.cash = Money::parse(cash);
        p.voucher = Money::parse(voucher);
        return p;
    }

    // Both readers bind N100 to the query's single placeholder, so each query must have exactly
    // one.
    double num(const QString& sql) { return scalar(sql, {QStringLiteral("N100")}).toDouble(); }
    QString text(const QString& sql) { return scalar(sql, {QStringLiteral("N100")}).toString(); }
};

// Each card type and tier kind: the mirrored balance, the deposit row and its payment columns.
TEST_F(AccountOpeningTest, WritesTheAccountOfEachCardTypeAndTierKind)
{
    // balance is the value mirrored in hyxx.knje and hyczk.dqje. jfje is the deposit paid and sjjf
    // the amount credited. yhje is the bonus (sjjf minus jfje). xj, czk, xyk and djq are the
    // payment columns.
    struct Case {
        const char* what;
        CardType type;
        QString tier, deposit;
        PaymentValues pay;
        bool payment;
        double balance, jfje, sjjf, yhje, xj, czk, xyk, djq;
    };
    // Worked rows: T1 with 100 credits 110 with a bonus of 10. A count card with 300 gets 30 uses.
    // A zero deposit needs no payment, yet still writes one all-zero hyjf row.
    const QList<Case> cases = {
        {"kind 1, 100 cash", CardType::StoredValue, "T1", "100", paid("1"), true, 110, 100, 110, 10, 100, 0, 0, 0},
        {"kind 2, 100 cash 60 + voucher 40", CardType::StoredValue, "T2", "100", paid("5", "60", "40"), true, 100,
         100, 100, 0, 60, 0, 0, 40},
        {"kind 2, 50.5 by credit card", CardType::StoredValue, "T2", "50.5", paid("3"), true, 50.5, 50.5, 50.5, 0,
         0, 0, 50.5, 0},
        {"count, 300 by voucher", CardType::Count, "T3", "300", paid("4"), true, 30, 300, 300, 0, 0, 0, 0, 300},
        {"count, 100", CardType::Count, "T3", "100", paid("1"), true, 10, 100, 100, 0, 100, 0, 0, 0},
        {"count, 0", CardType::Count, "T3", "0", PaymentValues::none(), false, 0, 0, 0, 0, 0, 0, 0, 0},
        // typed 0 (an emptied deposit is refused: see the refusals)
        {"kind 1, deposit 0", CardType::StoredValue, "T1", "0", PaymentValues::none(), false, 0, 0, 0, 0, 0, 0,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are cleared so each case opens N100 fresh. Otherwise the second case would be
        // refused as a duplicate.
        exec(QStringLiteral("DELETE FROM hyxx"));
        exec(QStringLiteral("DELETE FROM hyczk"));
        exec(QStringLiteral("DELETE FROM hyjf"));
        exec(QStringLiteral("DELETE FROM tx"));
        const AccountOpeningCheck check = AccountOpening::Check(input(c.type, c.tier, c.deposit));
        ASSERT_FALSE(check.refusal) << check.refusal->text.toStdString();
        // Payment is asked for only when the deposit is above zero. Both zero-deposit rows expect
        // false.
        EXPECT_EQ(check.plan.needsPayment(), c.payment);
        ASSERT_EQ(AccountOpening::Open(check.plan, c.pay), QString());

        EXPECT_EQ(text("SELECT klx FROM hyxx WHERE hykh = ?"), QString::number(int(c.type)));
        EXPECT_EQ(text("SELECT klxmc FROM hyxx WHERE hykh = ?"), CardTypeName(c.type));
        EXPECT_EQ(text("SELECT hyxm FROM hyxx WHERE hykh = ?"), QStringLiteral("张三"));
        EXPECT_EQ(text("SELECT kmc FROM hyxx WHERE hykh = ?"), QStringLiteral("普通会员"));
        EXPECT_DOUBLE_EQ(num("SELECT knje FROM hyxx WHERE hykh = ?"), c.balance);
        EXPECT_DOUBLE_EQ(num("SELECT dqje FROM hyczk WHERE hykh = ?"), c.balance);
        EXPECT_EQ(text("SELECT kid FROM hyczk WHERE hykh = ?"), c.tier);
        // Stored-value and count cards never write a discount-card row.
        EXPECT_EQ(count("hyzkk"), 0);
        ASSERT_EQ(count("hyjf", "hykh = ?", {"N100"}), 1);
        EXPECT_DOUBLE_EQ(num("SELECT jfje FROM hyjf WHERE hykh = ?"), c.jfje);
        EXPECT_DOUBLE_EQ(num("SELECT sjjf FROM hyjf WHERE hykh = ?"), c.sjjf);
        EXPECT_DOUBLE_EQ(num("SELECT yhje FROM hyjf WHERE hykh = ?"), c.yhje);
        EXPECT_DOUBLE_EQ(num("SELECT xj FROM hyjf WHERE hykh = ?"), c.xj);
        EXPECT_DOUBLE_EQ(num("SELECT czk FROM hyjf WHERE hykh = ?"), c.czk);
        EXPECT_DOUBLE_EQ(num("SELECT xyk FROM hyjf WHERE hykh = ?"), c.xyk);
        EXPECT_DOUBLE_EQ(num("SELECT djq FROM hyjf WHERE hykh = ?"), c.djq);
        EXPECT_EQ(text("SELECT qtbz FROM hyjf WHERE hykh = ?"), QStringLiteral("会员开户交费"));
        EXPECT_EQ(text("SELECT czy FROM hyjf WHERE hykh = ?"), QStringLiteral("admin"));
        EXPECT_EQ(text("SELECT jfrq FROM hyjf WHERE hykh = ?"), QStringLiteral("2026-12-14 10:30:00"));
        // Every opening writes exactly one reminder row for the card.
        EXPECT_EQ(count("tx", "hykh = ?", {"N100"}), 1);
    }
}

// On a discount card the typed deposit of 100.5 is ignored: no hyczk row and no hyjf row are
// written. The typed points go both to hyzkk.jf and to the hyxx.hyjf mirror.
TEST_F(AccountOpeningTest, DiscountCardWritesItsLevelAndNoDepositOrPassword)
{
    AccountOpeningInput in = input(CardType::Discount, QString(), QStringLiteral("100.5"));
    in.points = QStringLiteral("7");
    in.autoUpgrade = true;
    in.hasExpiry = true;
    in.expiry = QDate(2027, 6, 30);
    in.state = QStringLiteral("不可用");
    in.remark = QStringLiteral(" 老客户 ");
    // a stale payment of an earlier dialog must not matter
    PayMethod = QStringLiteral("1");
    ASSERT_EQ(open(in), QString());

    EXPECT_EQ(text("SELECT kid FROM hyzkk WHERE hykh = ?"), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(num("SELECT jf FROM hyzkk WHERE hykh = ?"), 7);
    // autoUpgrade is stored as "1" in zdsj. hasExpiry sets jzzt to 1 and writes the expiry date to
    // jzrq.
    EXPECT_EQ(text("SELECT zdsj FROM hyzkk WHERE hykh = ?"), QStringLiteral("1"));
    EXPECT_EQ(num("SELECT jzzt FROM hyzkk WHERE hykh = ?"), 1);
    EXPECT_EQ(text("SELECT jzrq FROM hyzkk WHERE hykh = ?"), QStringLiteral("2027-06-30"));
    // A state of 不可用 gives kzt 不可用 and zxzt 1 in hyxx. The loss cancellation in the shop-day test
    // sets these back to 可用 and 0 together.
    EXPECT_EQ(text("SELECT kzt FROM hyzkk WHERE hykh = ?"), QStringLiteral("不可用"));
    EXPECT_EQ(text("SELECT bz FROM hyzkk WHERE hykh = ?"), QStringLiteral("老客户"));
    EXPECT_EQ(text("SELECT khrq FROM hyzkk WHERE hykh = ?"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(num("SELECT zxzt FROM hyxx WHERE hykh = ?"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT hyjf FROM hyxx WHERE hykh = ?"), 7);
    EXPECT_DOUBLE_EQ(num("SELECT knje FROM hyxx WHERE hykh = ?"), 0);
    EXPECT_EQ(count("hyczk"), 0);
    EXPECT_EQ(count("hyjf"), 0);
}

TEST_F(AccountOpeningTest, MemberColumnsFollowTheirRules)
{
    AccountOpeningInput in = input(CardType::StoredValue, QStringLiteral("T2"), QStringLiteral("0"));
    // The password is trimmed before hashing, then stored only as a hash: the stored value differs
    // from "123" but still verifies against it.
    in.password = QStringLiteral(" 123 ");
    in.landline = QString();
    in.employer = QStringLiteral("  ");
    in.email = QStringLiteral("a@b.cn");
    in.idType = QStringLiteral("身份证");
    ASSERT_EQ(open(in), QString());

    const QString mm = text("SELECT mm FROM hyczk WHERE hykh = ?");
    EXPECT_NE(mm, QStringLiteral("123"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("123"), mm));
    // The mobile number is expected back with one trailing space.
    EXPECT_EQ(text("SELECT yddh FROM hyxx WHERE hykh = ?"), QStringLiteral("13800000000 "));
    // A blank employer, an empty landline and the empty birthday mask are each stored as NULL. An
    // empty referrer (fid) is stored as an empty string instead.
    EXPECT_TRUE(scalar("SELECT dwzy FROM hyxx WHERE hykh = ?", {"N100"}).isNull());
    EXPECT_TRUE(scalar("SELECT gddh FROM hyxx WHERE hykh = ?", {"N100"}).isNull());
    EXPECT_TRUE(scalar("SELECT csrq FROM hyxx WHERE hykh = ?", {"N100"}).isNull());
    EXPECT_EQ(text("SELECT dzyj FROM hyxx WHERE hykh = ?"), QStringLiteral("a@b.cn"));
    EXPECT_EQ(text("SELECT fid FROM hyxx WHERE hykh = ?"), QString());
    EXPECT_FALSE(scalar("SELECT fid FROM hyxx WHERE hykh = ?", {"N100"}).isNull());
    // xmjm is expected as ZS for the name 张三.
    EXPECT_EQ(text("SELECT xmjm FROM hyxx WHERE hykh = ?"), QStringLiteral("ZS"));
    EXPECT_EQ(text("SELECT jrrq FROM hyxx WHERE hykh = ?"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(text("SELECT gly FROM hyxx WHERE hykh = ?"), QStringLiteral("admin"));
    EXPECT_EQ(text("SELECT fdid FROM hyxx WHERE hykh = ?"), QStringLiteral("20261214103000000"));
    // Without an expiry, jzzt is 0 and jzrq stays NULL.
    EXPECT_EQ(num("SELECT jzzt FROM hyczk WHERE hykh = ?"), 0);
    EXPECT_TRUE(scalar("SELECT jzrq FROM hyczk WHERE hykh = ?", {"N100"}).isNull());
}

TEST_F(AccountOpeningTest, RefusesBeforeAnyPayment)
{
    // A1 is a member row with an upper-case card number, used for the duplicate case. ORPHAN is an
    // account row with no member, so a duplicate is found from either table. T4 has no step (ljxf
    // 0), T5 has a rate that is not a number, and T8 has a rate large enough that 9999999999 ×
    // 9999 leaves the money range.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('A1', '旧会员')"));
    exec(QStringLiteral("INSERT INTO hyczk (hykh, kid) VALUES ('ORPHAN', 'T2')"));
    exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES "
                        "('T4', '坏计次', '计次卡', '', 0, 10, 3), ('T5', '坏优惠', '存款优惠', 'abc', 0, 0, 1), "
                        "('T8', '大优惠', '存款优惠', '9999', 0, 0, 1)"));
    struct Case {
        const char* what;
        std::function<void(AccountOpeningInput&)> change;
        QString title, text;
    };
    // Count-card deposits must be at least 100, a multiple of 100 and a whole number. So " 50 "
    // (reported trimmed as 50), 150 and 100.5 are each refused with their own title and text.
    const QList<Case> cases = {
        {"blank card", [](auto& in) { in.cardNo = "  "; }, "错误", "会员卡号不能为空！"},
        {"card number past the limit", [](auto& in) { in.cardNo = QString(31, QLatin1Char('7')); }, "错误",
         "会员卡号不能超过30位！"},
        {"blank name", [](auto& in) { in.name = " "; }, "错误", "会员姓名不能为空！"},
        {"passwords differ", [](auto& in) { in.confirmPassword = "124"; }, "错误", "密码不一致！"},
        {"existing card, other case", [](auto& in) { in.cardNo = "a1"; }, "错误", "会员卡号重复！"},
        {"account row without member", [](auto& in) { in.cardNo = "ORPHAN"; }, "错误", "会员卡号重复！"},
        {"no tier chosen", [](auto& in) { in.tierId = ""; }, "错误", "请先设置储值卡优惠方式！"},
        {"tier row gone", [](auto& in) { in.tierId = "XX"; }, "错误", "请先设置储值卡优惠方式！"},
        {"count tier on a stored-value card", [](auto& in) { in.tierId = "T3"; }, "错误",
         "请先设置储值卡优惠方式！"},
        {"count 50", [](auto& in) { in.cardType = CardType::Count; in.tierId = "T3"; in.deposit = " 50 "; }, "提示",
         "储值金额：50必须大于100元"},
        {"count 150", [](auto& in) { in.cardType = CardType::Count; in.tierId = "T3"; in.deposit = "150"; }, "提示",
         "储值金额：150必须是100的倍数"},
        {"count 100.5", [](auto& in) { in.cardType = CardType::Count; in.tierId = "T3"; in.deposit = "100.5"; },
         "错误", "储值金额必须是整数！"},
        {"count tier step 0", [](auto& in) { in.cardType = CardType::Count; in.tierId = "T4"; in.deposit = "100"; },
         "错误", "储值卡优惠设置错误！"},
        {"kind-1 rate not a number", [](auto& in) { in.tierId = "T5"; }, "错误", "储值卡优惠设置错误！"},
        {"negative deposit", [](auto& in) { in.deposit = "-100"; }, "错误", "储值金额不正确！"},
        {"deposit emptied", [](auto& in) { in.deposit = "  "; }, "错误", "储值金额不正确！"},
        // once stored as a negative balance
        {"15-digit deposit", [](auto& in) { in.deposit = "999999999999999"; }, "错误", "储值金额不正确！"},
        {"deposit x rate past the money range",
         [](auto& in) { in.tierId = "T8"; in.deposit = "9999999999"; }, "错误", "数值超出范围！"},
        {"15-digit points", [](auto& in) { in.points = "999999999999999"; }, "错误", "会员积分不正确！"},
        {"incomplete birthday", [](auto& in) { in.birthday = "1990-05-  "; }, "错误", "出生日期不正确！"},
        {"impossible birthday", [](auto& in) { in.birthday = "1990-02-30"; }, "错误", "出生日期不正确！"},
        // a card must never open with an empty password hash
        {"password cannot be hashed", [](auto&) { SetPasswordHashFailsForTests(true); }, "错误", "密码无法加密"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccountOpeningInput in = input(CardType::StoredValue, QStringLiteral("T1"), QStringLiteral("100"));
        c.change(in);
        const AccountOpeningCheck check = AccountOpening::Check(in);
        // The hash failure is switched off right after Check and before any assertion. Otherwise a
        // failing ASSERT would return early and leave hashing broken for the cases and tests that
        // follow.
        SetPasswordHashFailsForTests(false);
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(check.refusal->title, c.title);
        EXPECT_EQ(check.refusal->text, c.text);
    }
    // Only the pre-inserted A1 member row remains, and no deposit or reminder row exists. Every
    // refusal happens before anything is written.
    EXPECT_EQ(count("hyxx"), 1);
    EXPECT_EQ(count("hyjf"), 0);
    EXPECT_EQ(count("tx"), 0);
}

TEST_F(AccountOpeningTest, DepositsEarnOpeningPointsWhenSwitchedOn)
{
    // With opening points switched on and a default rule of 10, the typed points are replaced, not
    // added to. 95 gives 9 rather than 12, while 5 earns nothing and the typed 3 stays.
    exec(QStringLiteral("UPDATE Njfsz SET cxjfsz = '1'"));
    exec(QStringLiteral("UPDATE jf SET jf = 10 WHERE mr = 1"));
    struct Case {
        CardType type;
        QString tier, deposit;
        double points;
    };
    const QList<Case> cases = {
        {CardType::StoredValue, "T2", "95", 9},
        {CardType::StoredValue, "T2", "5", 3},   // below the rule: the typed points stay
        {CardType::StoredValue, "T1", "100", 10},  // from the deposit, not the 110 credited
        {CardType::Count, "T3", "200", 20},
        {CardType::Discount, "", "100.5", 3},    // the hidden deposit box plays no part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deposit.toStdString());
        exec(QStringLiteral("DELETE FROM hyxx"));
        exec(QStringLiteral("DELETE FROM hyczk"));
        exec(QStringLiteral("DELETE FROM hyzkk"));
        AccountOpeningInput in = input(c.type, c.tier, c.deposit);
        in.points = QStringLiteral("3");
        ASSERT_EQ(open(in, paid("1")), QString());
        EXPECT_DOUBLE_EQ(num("SELECT hyjf FROM hyxx WHERE hykh = ?"), c.points);
    }

    AccountOpeningInput in = input(CardType::StoredValue, QStringLiteral("T2"), QStringLiteral("100.5"));
    in.cardNo = QStringLiteral("N200");
    // With the switch on, a fractional deposit is refused. A default rule of 0 is refused as a
    // broken rule.
    EXPECT_EQ(open(in), QStringLiteral("refused: 储值金额必须是整数！"));
    exec(QStringLiteral("UPDATE jf SET jf = 0 WHERE mr = 1"));
    in.deposit = QStringLiteral("100");
    EXPECT_EQ(open(in), QStringLiteral("refused: 积分规则设置错误，请先设置积分规则！"));
    // without a default rule nothing is earned and nothing is refused
    exec(QStringLiteral("UPDATE jf SET mr = 0"));
    in.deposit = QStringLiteral("100.5");
    in.points = QStringLiteral("2");
    EXPECT_EQ(open(in), QString());
    EXPECT_DOUBLE_EQ(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'N200'").toDouble(), 2);
}

TEST_F(AccountOpeningTest, WritesTheBirthdayReminder)
{
    struct Case {
        const char* what;
        // The srtx row is written as "zt,days". An empty string means the table stays empty.
        QString srtx;  // "" for no row
        QString birthday, txsj, txsjmc, csrq;
    };
    // The reminder offset is used only when zt is 1: "0,5" and no row both give 生日前0天. txsj is the
    // birthday's month and day, or 0000 when there is no birthday.
    const QList<Case> cases = {
        {"no birthday, on with 3", "1,3", "    -  -  ", "0000", "生日前3天", ""},
        {"birthday, on with 0", "1,0", "1990-05-07", "0507", "生日前0天", "1990-05-07"},
        {"birthday, off", "0,5", "1988-12-31", "1231", "生日前0天", "1988-12-31"},
        {"no srtx row", "", "", "0000", "生日前0天", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM hyxx"));
        exec(QStringLiteral("DELETE FROM hyzkk"));
        exec(QStringLiteral("DELETE FROM tx"));
        exec(QStringLiteral("DELETE FROM srtx"));
        if (!c.srtx.isEmpty())
            exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES (?, ?)"),
                 {c.srtx.section(',', 0, 0), c.srtx.section(',', 1).toInt()});
        AccountOpeningInput in = input(CardType::Discount);
        in.birthday = c.birthday;
        ASSERT_EQ(open(in), QString());
        // All the reminder columns are read in one query on the fixture's connection, so that the
        // single expected row can be checked field by field.
        QSqlQuery q(dm->Connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT hykh, txlx, txlxmc, txfs, txfsmc, txsj, txsjmc, txnr, lxzt, ztmc, "
                                          "lrrq, richtime FROM tx")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("N100"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("0"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("生日提醒"));
        EXPECT_EQ(q.value(3).toInt(), 5);
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("生日提醒"));
        EXPECT_EQ(q.value(5).toString(), c.txsj);
        EXPECT_EQ(q.value(6).toString(), c.txsjmc);
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("生日提醒"));
        EXPECT_EQ(q.value(8).toInt(), 0);
        EXPECT_EQ(q.value(9).toString(), QStringLiteral("未联系"));
        EXPECT_EQ(q.value(10).toString(), QStringLiteral("2026-12-14"));
        EXPECT_EQ(q.value(11).toInt(), 0);
        EXPECT_FALSE(q.next());
        EXPECT_EQ(text("SELECT coalesce(csrq, '') FROM hyxx WHERE hykh = ?"), c.csrq);
    }
}

TEST_F(AccountOpeningTest, ReferrerEarnsPointsOnItsOwnAccount)
{
    // Referral points are switched on at 5 per new member. D1 is a discount card with 10 points;
    // S1 is a stored-value card with 20.
    exec(QStringLiteral("UPDATE Njfsz SET qyjsrjf = 1, jsrjf = 5"));
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, hyjf) VALUES ('D1', '甲', '0', 10), ('S1', '乙', '1', 20)"));
    exec(QStringLiteral("INSERT INTO hyzkk (hykh, kid, jf) VALUES ('D1', '01', 10)"));
    exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, dqje) VALUES ('S1', 'T2', 0)"));

    AccountOpeningInput in = input(CardType::Discount);
    // The referrer is trimmed before lookup and stored as fid D1.
    in.referrer = QStringLiteral(" D1 ");
    ASSERT_EQ(open(in), QString());
    EXPECT_DOUBLE_EQ(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'D1'").toDouble(), 15);
    // For a discount-card referrer the hyzkk.jf mirror moves with hyxx.hyjf, from 10 to 15.
    EXPECT_DOUBLE_EQ(scalar("SELECT jf FROM hyzkk WHERE hykh = 'D1'").toDouble(), 15);
    EXPECT_EQ(text("SELECT fid FROM hyxx WHERE hykh = ?"), QStringLiteral("D1"));

    in.cardNo = QStringLiteral("N101");
    in.referrer = QStringLiteral("S1");
    ASSERT_EQ(open(in), QString());
    EXPECT_DOUBLE_EQ(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'S1'").toDouble(), 25);
    // A stored-value referrer gains 20 → 25 in hyxx only, and no discount row is created for it.
    EXPECT_EQ(count("hyzkk", "hykh = 'S1'"), 0);

    // switched off: nothing is added
    exec(QStringLiteral("UPDATE Njfsz SET qyjsrjf = 0"));
    in.cardNo = QStringLiteral("N102");
    ASSERT_EQ(open(in), QString());
    EXPECT_DOUBLE_EQ(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'S1'").toDouble(), 25);
}

TEST_F(AccountOpeningTest, AFailedWriteLeavesNothingAndARetryWritesOneAccount)
{
    exec(QStringLiteral("UPDATE Njfsz SET qyjsrjf = 1, jsrjf = 5"));
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, hyjf) VALUES ('D1', '甲', '0', 10)"));
    // The trigger makes the reminder insert fail, which is the last kind of row an opening writes.
    // So the test can see that the member, account, deposit rows and the referrer's points were
    // all rolled back.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_tx BEFORE INSERT ON tx BEGIN SELECT RAISE(ABORT, 'tx broken'); END"));
    AccountOpeningInput in = input(CardType::StoredValue, QStringLiteral("T1"), QStringLiteral("100"));
    in.referrer = QStringLiteral("D1");
    const QString failure = open(in, paid("1"));
    EXPECT_TRUE(failure.contains(QStringLiteral("tx broken"))) << failure.toStdString();
    EXPECT_EQ(count("hyxx", "hykh = 'N100'"), 0);
    EXPECT_EQ(count("hyczk"), 0);
    EXPECT_EQ(count("hyjf"), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'D1'").toDouble(), 10);

    exec(QStringLiteral("DROP TRIGGER fail_tx"));
    // After the trigger is gone, the same plan writes exactly one account and one deposit row. D1
    // moves from 10 to 15 only once.
    ASSERT_EQ(open(in, paid("1")), QString());
    EXPECT_EQ(count("hyczk"), 1);
    EXPECT_EQ(count("hyjf"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'D1'").toDouble(), 15);

    // A save that slipped past the check (another counter opened the card meanwhile)
    // is stopped by the unique card number and leaves no second deposit row.
    const AccountOpeningCheck c = AccountOpening::Check(input(CardType::StoredValue, "T1", "100"));
    ASSERT_TRUE(c.refusal);
    // The plan of a refused check is used anyway, with its tier and deposit set by hand. This acts
    // as a save that slipped past the duplicate check, and the card number's uniqueness must stop
    // it.
    AccountOpeningPlan plan = c.plan;
    plan.tier.id = QStringLiteral("T1");
    plan.deposit = Money::parse(QStringLiteral("100"));
    EXPECT_NE(AccountOpening::Open(plan, paid("1")), QString());
    EXPECT_EQ(count("hyczk"), 1);
    EXPECT_EQ(count("hyjf"), 1);
}

// Another counter opens the same card number (in any case) between this
// counter's checks and its save: the save refuses with the card's own message
// and writes nothing, whichever of the member and account rows is there.
TEST_F(AccountOpeningTest, ACardOpenedMeanwhileByAnotherCounterIsRefusedAsDuplicate)
{
    struct Case {
        const char* otherRow;
        CardType type;
    };
    // The other counter's row is either a member row, in upper or lower case, or only an account
    // row, or only a discount row. Each must block the save.
    const Case cases[] = {
        {"INSERT INTO hyxx (hykh, hyxm) VALUES ('n100', '另一位')", CardType::Discount},
        {"INSERT INTO hyxx (hykh, hyxm) VALUES ('N100', '另一位')", CardType::StoredValue},
        {"INSERT INTO hyczk (hykh) VALUES ('N100')", CardType::Count},
        {"INSERT INTO hyzkk (hykh) VALUES ('N100')", CardType::Discount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherRow);
        for (const char* table : {"hyxx", "hyczk", "hyzkk", "hyjf", "tx"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Stored-value and count cards need a tier and deposit: T3 for count, T1 for stored value.
        // Discount cards get neither and no payment.
        const bool account = c.type != CardType::Discount;
        const AccountOpeningCheck check = AccountOpening::Check(
            input(c.type, c.type == CardType::Count ? QStringLiteral("T3") : account ? QStringLiteral("T1") : QString(),
                  account ? QStringLiteral("100") : QString()));
        ASSERT_FALSE(check.refusal) << check.refusal->text.toStdString();
        // The row is written through a separate connection, after this counter's check has already
        // passed.
        ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.otherRow)));
        std::optional<Refusal> refused;
        // The optional out-parameter receives the refusal's title and text alongside the returned
        // message.
        EXPECT_EQ(AccountOpening::Open(check.plan, account ? paid("1") : PaymentValues::none(), &refused),
                  QStringLiteral("会员卡号重复！"));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->title, QStringLiteral("错误"));
        EXPECT_EQ(refused->text, QStringLiteral("会员卡号重复！"));
        // The only row left across the three tables is the other counter's own.
        EXPECT_EQ(count("hyxx") + count("hyczk") + count("hyzkk"), 1);
        EXPECT_EQ(count("hyjf"), 0);
        EXPECT_EQ(count("tx"), 0);
    }
}

TEST_F(AccountOpeningTest, ListsLevelsAndTiersWithTheirDescriptions)
{
    const QList<MemberLevel> levels = LoadMemberLevels();
    // Level 0000 is listed first; the shop-day test uses that id for non-members. The rate is
    // compared as text, 0.95.
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].id, QStringLiteral("0000"));
    EXPECT_EQ(levels[1].name, QStringLiteral("普通会员"));
    EXPECT_EQ(levels[1].rate, QStringLiteral("0.95"));

    const QList<StoredValueTier> tiers = LoadStoredValueTiers();
    ASSERT_EQ(tiers.size(), 3);
    // TierDescription renders each tier kind from its numbers: deposit bonus, spending converted
    // to cash, and uses per deposit.
    EXPECT_EQ(TierDescription(tiers[0]), QStringLiteral("交费100元实际存入卡中110元"));
    EXPECT_EQ(TierDescription(tiers[1]), QStringLiteral("消费100元转换现金10元"));
    EXPECT_EQ(TierDescription(tiers[2]), QStringLiteral("交费100元可消费10次"));
}

// The other counter clears a year of a large shop, holding the write lock for
// half a minute, while this counter takes a new member's deposit: the opening
// waits for it rather than failing after the usual 5 s.
TEST_F(AccountOpeningTest, AnOpeningAfterPaymentOutwaitsAnotherCountersLongWrite)
{
    const AccountOpeningCheck check = AccountOpening::Check(input(CardType::StoredValue, "T1", "100"));
    ASSERT_FALSE(check.refusal);
    QElapsedTimer waited;
    {
        // The holder keeps the write lock for the given 6500 ms from the other connection. The
        // opening must wait past the 5000 ms limit checked below instead of failing.
        WriteLockHolder other(dm->DatabasePath(), 6500);
        waited.start();
        EXPECT_EQ(AccountOpening::Open(check.plan, paid("1")), QString());
        EXPECT_GT(waited.elapsed(), 5000);
    }
    // After the lock is released, both the other counter's write, logged as "long write", and the
    // opening are committed. The balance is 110 with one deposit row.
    EXPECT_EQ(count("rz", "rznr = 'long write'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT knje FROM hyxx WHERE hykh = ?"), 110);
    EXPECT_EQ(count("hyjf", "hykh = ?", {"N100"}), 1);
}

}  // namespace
