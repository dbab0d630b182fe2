// Settles real checkouts on the fixture database and checks every row and mirror.
#include <QSqlQuery>

#include "app/clock.h"
#include "app/shared_values.h"
#include "checkout_fixture.h"
#include "consumption/checkout_engine.h"

using namespace fixture;

namespace {
// The defaults leave every tender at 0; tendered and change are fixed texts that none of the
// asserted columns depend on.
PaymentValues Paid(const QString& method, double cash = 0, double stored = 0, double credit = 0, double voucher = 0)
{
    PaymentValues p;
    p.confirmed = true;
    p.method = method;
    p.cash = Money::fromDouble(cash);
    p.storedCard = Money::fromDouble(stored);
    p.creditCard = Money::fromDouble(credit);
    p.voucher = Money::fromDouble(voucher);
    p.tendered = QStringLiteral("100");
    p.change = QStringLiteral("10");
    return p;
}
}  // namespace

class CheckoutEngineTest : public CheckoutTest {
protected:
    // The mirrors that must hold after any checkout.
    void expectMirrors(const QString& card)
    {
        // klx "0" selects hyzkk as the card row to compare, any other value hyczk; in each, the
        // card's points or balance and its ljje must equal the member row's values.
        const QString klx = scalar(QStringLiteral("SELECT klx FROM hyxx WHERE hykh = ?"), {card}).toString();
        const Money hyjf = money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {card});
        const Money hyje = money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {card});
        const Money knje = money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {card});
        if (klx == QLatin1String("0")) {
            EXPECT_EQ(money(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = ?"), {card}), hyjf) << card.toStdString();
            EXPECT_EQ(money(QStringLiteral("SELECT ljje FROM hyzkk WHERE hykh = ?"), {card}), hyje) << card.toStdString();
        } else {
            EXPECT_EQ(money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), {card}), knje) << card.toStdString();
            EXPECT_EQ(money(QStringLiteral("SELECT ljje FROM hyczk WHERE hykh = ?"), {card}), hyje) << card.toStdString();
        }
    }
    // A sum of 0 means no consumption header, no goods line and no commission row was written.
    int rowsWritten()
    {
        return count(QStringLiteral("xfxx")) + count(QStringLiteral("xfsp")) + count(QStringLiteral("ygtc"));
    }
    CheckoutEngine engine;
};

// An id is the day as yyyyMMdd followed by a five-digit serial starting at 10001; only ids whose
// first eight digits are the day count, so 2024-03-05 after ...10002 takes 2024030510003.
TEST_F(CheckoutEngineTest, NewConsumptionIdNumbersByDayPrefix)
{
    struct Case {
        const char* name;
        QDate today;
        QStringList existing;
        QString expected;
    };
    const Case cases[] = {
        {"first of all", QDate(2026, 12, 14), {}, QStringLiteral("2026121410001")},
        {"first of a day after others", QDate(2024, 3, 5), {QStringLiteral("2024030410057")}, QStringLiteral("2024030510001")},
        {"next of the day", QDate(2024, 3, 5), {QStringLiteral("2024030410057"), QStringLiteral("2024030510001"),
                                                QStringLiteral("2024030510002")},
         QStringLiteral("2024030510003")},
        // 2030120310105 holds "20310105" in its middle: it is not a number of 2031-01-05.
        {"substring trap", QDate(2031, 1, 5), {QStringLiteral("2030120310105")}, QStringLiteral("2031010510001")},
        {"trap beside the day's own", QDate(2031, 1, 5),
         {QStringLiteral("2030120310105"), QStringLiteral("2031010510004")}, QStringLiteral("2031010510005")},
    };
    for (const Case& c : cases) {
        // Cleared per case so each list of existing ids alone decides the next number.
        exec(QStringLiteral("DELETE FROM xfxx"));
        for (const QString& id : c.existing)
            exec(QStringLiteral("INSERT INTO xfxx (id, hykh) VALUES (?, ?)"), {id, kDiscountCard});
        // The fixed clock supplies the day prefix the id is built from.
        SetFixedNow(QDateTime(c.today, QTime(9, 0)));
        EXPECT_EQ(NewConsumptionId(), c.expected) << c.name;
    }
}

// The day's numbers run to 99999; past that the checkout is refused with
// nothing written, instead of writing a longer number that every later
// checkout of the day would repeat.
TEST_F(CheckoutEngineTest, PastTheDaysLastNumberNothingIsWritten)
{
    // The fixture's day already holds its serial 99999, so the next serial would need six digits.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh) VALUES ('2026121499999', ?)"), {kDiscountCard});
    addLine(kDiscountCard, kCola, 1);
    const CheckoutResult r = engine.settle(inputFor(kDiscountCard), std::nullopt);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("今日消费单号已用完，不能再结账！"));
    // Only the pre-inserted row remains: the refusal came before any insert.
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 0);
}

TEST_F(CheckoutEngineTest, DiscountCardWritesEveryRow)
{
    // 50 × 2 at rate 0.9 makes 90; together with the gift's 30 the amount is 120.
    const qint64 line1 = addLineRaw(kDiscountCard, kCola, QStringLiteral("可乐"), Money::parse("50"), 2, 0.9, Money::parse("90"));
    addLine(kDiscountCard, kGift, 3);  // special goods: 3 × 10 at rate 1 = 30
    // Two commission shares on the cola line, with tclb 1 and 2, each become a ygtc row.
    addShare(line1, kStaffId, 5, 1);
    addShare(line1, kStaffId, 2, 2);
    CheckoutInput in = inputFor(kDiscountCard);
    in.remark = QStringLiteral("  生日 ");
    EXPECT_EQ(in.amountText, QStringLiteral("120"));
    // Cleared first, so its being set afterwards shows that settle set it.
    ConsumeResultFlag = false;

    const CheckoutResult r = engine.settle(in, std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(ConsumeResultFlag);
    EXPECT_EQ(r.consumptionId, QStringLiteral("2026121410001"));

    QSqlQuery q(dm->Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id, hykh, xfje, xfrq, dzhje, czy, fdid, bz, xj, czk, xyk, djq, je, sdjf, "
                                      "rzjf, rzje FROM xfxx")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), r.consumptionId);
    EXPECT_EQ(q.value(1).toString(), kDiscountCard);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 120);
    // The fixed clock's 10:30 gives xfrq, and fdid is the same moment as digits down to
    // milliseconds.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2026-12-14 10:30:00"));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 120);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("admin"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("20261214103000000"));
    // The remark is stored trimmed of the spaces around it.
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("生日"));
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 120);  // xj: the whole amount in cash
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(11).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 0);  // je only for stored-value cards
    // rule 10 on the ordinary 90 → 9, special 5 × 3 → 15
    EXPECT_EQ(q.value(13).toInt(), 24);
    EXPECT_EQ(q.value(14).toInt(), 24);
    EXPECT_DOUBLE_EQ(q.value(15).toDouble(), 120);
    EXPECT_FALSE(q.next());

    ASSERT_TRUE(q.exec(QStringLiteral("SELECT xfid, hykh, spid, dj, sl, hjje, dzl, zhje FROM xfsp ORDER BY rowid")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), r.consumptionId);
    EXPECT_EQ(q.value(1).toString(), kDiscountCard);
    EXPECT_EQ(q.value(2).toString(), kCola);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 50);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 90);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0.9);
    // zhje is the price after discount per unit: 90 over quantity 2 is 45.
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 45);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString(), kGift);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 30);
    EXPECT_FALSE(q.next());

    // Stock falls by the quantities sold: cola 100 − 2 and gift 50 − 3.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola}).toDouble(), 98);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kGift}).toDouble(), 47);

    // 50 + 24 points, 200 + 120 cumulative; 74 is still within 普通会员 (0, 100].
    EXPECT_EQ(money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {kDiscountCard}), Money::parse("74"));
    EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {kDiscountCard}), Money::parse("320"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT kmc FROM hyxx WHERE hykh = ?"), {kDiscountCard}).toString(),
              QStringLiteral("普通会员"));
    expectMirrors(kDiscountCard);

    ASSERT_TRUE(q.exec(QStringLiteral("SELECT yg, tcje, rq, xsid, hykh, sl, xfje, tclb, spid FROM ygtc ORDER BY rowid")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), kStaffId);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(q.value(3).toString(), r.consumptionId);
    EXPECT_EQ(q.value(4).toString(), kDiscountCard);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 2);
    // The commission row's xfje is the line's unit price after discount, 45, not its total of 90.
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 45);
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toString(), kCola);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(7).toInt(), 2);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 2);  // emptied when the dialog next opens

    // What the receipt gets.
    EXPECT_EQ(r.discount, Money::parse("10"));
    EXPECT_FALSE(r.paid);
    EXPECT_EQ(r.receipt.consumptionId, r.consumptionId);
    // The receipt shows the points held before this checkout, 50, not the 74 after it.
    EXPECT_EQ(r.receipt.memberValue, QStringLiteral("50分"));
    EXPECT_EQ(r.receipt.amountText, QStringLiteral("120"));
    ASSERT_EQ(r.receipt.lines.size(), 2);
    EXPECT_EQ(r.receipt.lines[0].spid, kCola);
    EXPECT_EQ(r.receipt.lines[0].zhje, QStringLiteral("45"));
    EXPECT_EQ(r.receipt.lines[1].spmc, QStringLiteral("礼品"));
    EXPECT_EQ(r.receipt.operatorName, QStringLiteral("admin"));

    // The next checkout of the day takes the next number.
    exec(QStringLiteral("DELETE FROM tempxf"));
    exec(QStringLiteral("DELETE FROM tempygtc"));
    addLine(kDiscountCard, kCola, 1);
    const CheckoutResult r2 = engine.settle(inputFor(kDiscountCard), std::nullopt);
    ASSERT_TRUE(r2.ok) << r2.error.toStdString();
    EXPECT_EQ(r2.consumptionId, QStringLiteral("2026121410002"));
}

TEST_F(CheckoutEngineTest, PaymentColumnsByCardTypeAndPath)
{
    struct Case {
        const char* name;
        QString card;
        std::optional<PaymentValues> payment;
        double xj, czk, xyk, djq;
        double knjeAfter;  // stored-value cards
    };
    // Amount 90 on each. B001 (kind-2 tier 100 → 10, zhlj 80) earns a reward of 10 on
    // 90 (80 + 90 = 170): its balance is 300 + 10 − the stored part.
    const Case cases[] = {
        {"discount, no dialog", kDiscountCard, std::nullopt, 90, 0, 0, 0, 0},
        {"discount, cash", kDiscountCard, Paid("1"), 90, 0, 0, 0, 0},
        {"discount, credit card", kDiscountCard, Paid("3"), 0, 0, 90, 0, 0},
        {"discount, voucher", kDiscountCard, Paid("4"), 0, 0, 0, 90, 0},
        {"discount, combined", kDiscountCard, Paid("5", 30, 0, 0, 60), 30, 0, 0, 60, 0},
        {"stored, no dialog, balance covers", kStoredCard, std::nullopt, 0, 90, 0, 0, 220},
        {"stored, stored-value method", kStoredCard, Paid("2", 0, 90), 0, 90, 0, 0, 220},
        {"stored, cash", kStoredCard, Paid("1"), 90, 0, 0, 0, 310},
        {"stored, credit card", kStoredCard, Paid("3"), 0, 0, 90, 0, 310},
        {"stored, combined", kStoredCard, Paid("5", 40, 50), 40, 50, 0, 0, 260},
        {"stored, no dialog, split", kStoredCardKind1, std::nullopt, 10, 80, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fresh accounts for each case
        exec(QStringLiteral("DELETE FROM xfxx"));
        exec(QStringLiteral("DELETE FROM tempxf"));
        exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {300, kStoredCard});
        exec(QStringLiteral("UPDATE hyczk SET dqje = ?, zhlj = ? WHERE hykh = ?"), {300, 80, kStoredCard});
        exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {80, kStoredCardKind1});
        exec(QStringLiteral("UPDATE hyczk SET dqje = ? WHERE hykh = ?"), {80, kStoredCardKind1});
        addLineRaw(c.card, kCola, QStringLiteral("可乐"), Money::parse("50"), 2, 0.9, Money::parse("90"));
        const CheckoutInput in = inputFor(c.card);
        const CheckoutPlan plan = engine.validate(in);
        ASSERT_TRUE(plan.ok) << plan.refusalText.toStdString();
        // Only the kind-1 card, with a balance of 80 below the amount of 90, is asked to split.
        EXPECT_EQ(plan.askSplit, c.card == kStoredCardKind1);

        const CheckoutResult r = engine.settle(in, c.payment);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // paid is true exactly when a payment from the dialog was passed in.
        EXPECT_EQ(r.paid, c.payment.has_value());
        QSqlQuery q(dm->Connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT xj, czk, xyk, djq, xfje FROM xfxx")));
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.xj);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.czk);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.xyk);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), c.djq);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 90);
        // knje is compared only for stored-value cards; on the split case 80 of the 90 comes from
        // the balance, leaving 0.
        if (c.card != kDiscountCard)
            EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {c.card}), Money::fromDouble(c.knjeAfter));
        expectMirrors(c.card);
    }
}

TEST_F(CheckoutEngineTest, StoredValueRunningSumFollowsTheNewestRow)
{
    // Each call settles a single line in cash and returns the je written on that consumption's
    // row.
    auto checkout = [&](const QString& card, const char* amount) {
        exec(QStringLiteral("DELETE FROM tempxf"));
        addLineRaw(card, kCola, QStringLiteral("可乐"), Money::parse(amount), 1, 1, Money::parse(amount));
        const CheckoutResult r = engine.settle(inputFor(card), Paid("1"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return scalar(QStringLiteral("SELECT je FROM xfxx WHERE id = ?"), {r.consumptionId}).toDouble();
    };
    EXPECT_DOUBLE_EQ(checkout(kStoredCard, "30"), 30);
    // je adds to the newest row's je only when that row is this card's: 30 + 20.5 = 50.5;
    // otherwise it starts again from the amount.
    EXPECT_DOUBLE_EQ(checkout(kStoredCard, "20.5"), 50.5);            // its own row is the newest
    EXPECT_DOUBLE_EQ(checkout(kStoredCardKind1, "10"), 10);           // another card's row
    EXPECT_DOUBLE_EQ(checkout(kStoredCard, "5"), 5);                  // the newest is someone else's
    EXPECT_DOUBLE_EQ(checkout(kDiscountCard, "5"), 0);                // discount cards keep 0
}

TEST_F(CheckoutEngineTest, PlanTellsWhatTheDialogDoesNext)
{
    // Payment dialog off: a stored-value card below the amount is asked the split.
    exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {99.9, kStoredCardKind1});
    addLineRaw(kStoredCardKind1, kCola, QStringLiteral("可乐"), Money::parse("100"), 1, 1, Money::parse("100"));
    CheckoutPlan p = engine.validate(inputFor(kStoredCardKind1));
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.showPayment);
    EXPECT_TRUE(p.askSplit);
    EXPECT_EQ(p.splitQuestion, QStringLiteral("储值卡付款：99.9元，现金付款：0.1元？"));

    exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {80, kStoredCardKind1});
    p = engine.validate(inputFor(kStoredCardKind1));
    EXPECT_EQ(p.splitQuestion, QStringLiteral("储值卡付款：80元，现金付款：20元？"));

    // Payment dialog on: no split question; the dialog gets the due and the balance.
    setSwitch(QStringLiteral("xssfct"), 1);
    p = engine.validate(inputFor(kStoredCardKind1));
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.showPayment);
    EXPECT_FALSE(p.askSplit);
    EXPECT_EQ(p.dueText, QStringLiteral("100"));
    EXPECT_TRUE(p.enableStoredValue);
    EXPECT_EQ(p.balanceText, QStringLiteral("80"));

    // Stored value is offered only to a stored-value card.
    p = engine.validate(inputFor(kDiscountCard));
    EXPECT_TRUE(p.showPayment);
    EXPECT_FALSE(p.enableStoredValue);

    // An empty amount counts as 0.
    exec(QStringLiteral("DELETE FROM tempxf"));
    CheckoutInput in = inputFor(kDiscountCard);
    // An amount of spaces only is read as 0 and echoed as "0".
    in.amountText = QStringLiteral("  ");
    p = engine.validate(in);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.amountText, QStringLiteral("0"));
}

TEST_F(CheckoutEngineTest, RefusalsComeBeforePaymentAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(CheckoutInput&)> arrange;
        QString card;
        QString title, text;  // empty text: accepted
    };
    // Shared refusal texts: the points rule, the stored-value tier and the stock.
    const QString rule = QStringLiteral("积分规则设置错误，请先设置积分规则！");
    const QString tier = QStringLiteral("储值卡优惠设置错误！");
    const QString stock = QStringLiteral("消费数量大于库存数量，不能消费！");
    const Case cases[] = {
        {"no rule, discount card above threshold", [](CheckoutInput& in) { in.pointsRule.clear(); }, kDiscountCard,
         QStringLiteral("错误"), rule},
        {"rule 0", [](CheckoutInput& in) { in.pointsRule = QStringLiteral("0"); }, kDiscountCard, QStringLiteral("错误"), rule},
        {"rule not whole", [](CheckoutInput& in) { in.pointsRule = QStringLiteral("2.5"); }, kDiscountCard,
         QStringLiteral("错误"), rule},
        {"no rule, goods earn no points", [this](CheckoutInput& in) {
             in.pointsRule.clear();
             setSwitch(QStringLiteral("ifspxfjf"), 0);
         }, kDiscountCard, {}, {}},
        {"no rule, below the threshold", [this](CheckoutInput& in) {
             in.pointsRule.clear();
             exec(QStringLiteral("UPDATE jfje SET jfje = ?"), {10000});
         }, kDiscountCard, {}, {}},
        {"no rule, stored-value card earning at checkout", [](CheckoutInput& in) { in.pointsRule.clear(); }, kStoredCard,
         QStringLiteral("错误"), rule},
        {"no rule, stored-value card earning at deposit", [this](CheckoutInput& in) {
             in.pointsRule.clear();
             setSwitch(QStringLiteral("cxjfsz"), QStringLiteral("1"));
         }, kStoredCard, {}, {}},
        {"kind-2 step 0", [this](CheckoutInput&) { exec(QStringLiteral("UPDATE czk SET ljxf = 0 WHERE id = 'T2'")); },
         kStoredCard, QStringLiteral("错误"), tier},
        {"kind-2 step not whole", [this](CheckoutInput&) {
             exec(QStringLiteral("UPDATE czk SET ljxf = 100.5 WHERE id = 'T2'"));
         }, kStoredCard, QStringLiteral("错误"), tier},
        {"kind-1 tier with step 0", [](CheckoutInput&) {}, kStoredCardKind1, {}, {}},
        {"basket lines together beyond stock", [this](CheckoutInput& in) {
             addLine(in.cardNo, kTowel, 1);
             addLine(in.cardNo, kTowel, 2);
             in.amountText = basketTotal().toString();
         }, kDiscountCard, QStringLiteral("提示"), stock},
        {"stock sold meanwhile", [this](CheckoutInput& in) {
             addLine(in.cardNo, kTowel, 2);
             exec(QStringLiteral("UPDATE sp SET sl = 1 WHERE id = ?"), {kTowel});
             in.amountText = basketTotal().toString();
         }, kDiscountCard, QStringLiteral("提示"), stock},
        {"beyond stock allowed", [this](CheckoutInput& in) {
             setSwitch(QStringLiteral("sfyxxs"), 1);
             addLine(in.cardNo, kTowel, 3);
             in.amountText = basketTotal().toString();
         }, kDiscountCard, {}, {}},
        {"amount not a number", [](CheckoutInput& in) { in.amountText = QStringLiteral("."); }, kDiscountCard,
         QStringLiteral("错误"), QStringLiteral("消费金额输入错误！")},
        {"amount past the money range", [](CheckoutInput& in) { in.amountText = QStringLiteral("999999999999999"); },
         kDiscountCard, QStringLiteral("错误"), QStringLiteral("消费金额输入错误！")},
        {"cumulative amount would leave the range", [this](CheckoutInput& in) {
             // the stored cumulative amount counts, not the one the dialog shows
             exec(QStringLiteral("UPDATE hyxx SET hyje = 99999999999.9999 WHERE hykh = ?"), {in.cardNo});
         }, kDiscountCard, QStringLiteral("错误"), MoneyRangeText()},
        {"basket total past the range", [this](CheckoutInput& in) {
             const Money big = Money::parse(QStringLiteral("99999999999"));
             addLineRaw(in.cardNo, kCola, QStringLiteral("可乐"), big, 1, 1, big);
             addLineRaw(in.cardNo, kCola, QStringLiteral("可乐"), big, 1, 1, big);
             setSwitch(QStringLiteral("sfyxxs"), 1);
         }, kDiscountCard, QStringLiteral("错误"), MoneyRangeText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM tempxf"));
        exec(QStringLiteral("DELETE FROM xfxx"));
        exec(QStringLiteral("DELETE FROM xfsp"));
        // Switches, threshold, tier step, towel stock and cumulative amount are put back before
        // each case, since an arrange step may change any of them.
        exec(QStringLiteral("UPDATE Njfsz SET ifspxfjf = 1, cxjfsz = '0', sfyxxs = 0"));
        exec(QStringLiteral("UPDATE jfje SET jfje = 0"));
        exec(QStringLiteral("UPDATE czk SET ljxf = 100 WHERE id = 'T2'"));
        exec(QStringLiteral("UPDATE sp SET sl = 2 WHERE id = ?"), {kTowel});
        exec(QStringLiteral("UPDATE hyxx SET hyje = 200 WHERE hykh = ?"), {kDiscountCard});
        // Two colas on every basket; a case's arrange may add lines or change settings after this.
        addLine(c.card, kCola, 2);
        CheckoutInput in = inputFor(c.card);
        c.arrange(in);
        const CheckoutPlan p = engine.validate(in);
        // validate is accepted exactly when the case expects no text, and its title and text must
        // match the case's.
        EXPECT_EQ(p.ok, c.text.isEmpty());
        EXPECT_EQ(p.refusalTitle, c.title);
        EXPECT_EQ(p.refusalText, c.text);
        // settle() refuses the same way, with nothing written.
        const Money hyje = money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {c.card});
        const CheckoutResult r = engine.settle(in, std::nullopt);
        EXPECT_EQ(r.ok, c.text.isEmpty());
        if (!c.text.isEmpty()) {
            // settle refuses with the same text as validate and writes neither rows nor the
            // member's cumulative amount.
            EXPECT_EQ(r.error, c.text);
            EXPECT_EQ(count(QStringLiteral("xfxx")), 0);
            EXPECT_EQ(count(QStringLiteral("xfsp")), 0);
            EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {c.card}), hyje);
        }
    }
}

TEST_F(CheckoutEngineTest, StockMayGoBelowZeroWhereAllowed)
{
    // The sfyxxs switch lets stock go below zero.
    setSwitch(QStringLiteral("sfyxxs"), 1);
    addLine(kDiscountCard, kCarWash, 2);
    const CheckoutResult r = engine.settle(inputFor(kDiscountCard), std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Car-wash stock ends at −2, so it started at 0 and 2 were still taken from it.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCarWash}).toDouble(), -2);
}

TEST_F(CheckoutEngineTest, StockAllowsAddingCountsTheBasket)
{
    // Towel stock is 2: adding 2 fits, 3 does not; once 2 sit in the basket, even 1 more does not
    // fit.
    EXPECT_TRUE(StockAllowsAdding(kTowel, Money::parse("2")));
    EXPECT_FALSE(StockAllowsAdding(kTowel, Money::parse("3")));
    addLine(kDiscountCard, kTowel, 2);
    EXPECT_FALSE(StockAllowsAdding(kTowel, Money::parse("1")));
    // The third argument adds the picker's list: 99 + 2 passes cola's 100, 98 + 2 does not.
    EXPECT_FALSE(StockAllowsAdding(kCola, Money::parse("99"), Money::parse("2")));  // with the picker's list
    EXPECT_TRUE(StockAllowsAdding(kCola, Money::parse("98"), Money::parse("2")));
    setSwitch(QStringLiteral("sfyxxs"), 1);
    // With the switch on, stock no longer limits adding.
    EXPECT_TRUE(StockAllowsAdding(kTowel, Money::parse("1")));
}

TEST_F(CheckoutEngineTest, FailingStatementRollsEverythingBack)
{
    // A stored-value basket of two lines with one commission share, so a failure can land in the
    // stock, balance, commission or special-goods step.
    const qint64 line = addLine(kStoredCard, kCola, 2);
    addLine(kStoredCard, kTowel, 1);
    addShare(line, kStaffId, 5, 1);
    ConsumeResultFlag = false;
    const Money knje = money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {kStoredCard});
    const Money hyjf = money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {kStoredCard});
    const Money zhlj = money(QStringLiteral("SELECT zhlj FROM hyczk WHERE hykh = ?"), {kStoredCard});

    struct Failure {
        const char* name;
        QString make, undo;
    };
    // Each failure is made by a temporary trigger or a renamed table and is undone right after its
    // settle.
    const Failure failures[] = {
        {"stock of the second line",
         QStringLiteral("CREATE TEMP TRIGGER fail_sp BEFORE UPDATE ON sp WHEN NEW.id = '6902' "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
         QStringLiteral("DROP TRIGGER fail_sp")},
        {"balance mirror",
         QStringLiteral("CREATE TEMP TRIGGER fail_czk BEFORE UPDATE OF dqje ON hyczk "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
         QStringLiteral("DROP TRIGGER fail_czk")},
        {"commission table gone", QStringLiteral("ALTER TABLE ygtc RENAME TO ygtc_away"),
         QStringLiteral("ALTER TABLE ygtc_away RENAME TO ygtc")},
        {"special goods unreadable", QStringLiteral("ALTER TABLE tssp RENAME TO tssp_away"),
         QStringLiteral("ALTER TABLE tssp_away RENAME TO tssp")},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        exec(f.make);
        const CheckoutResult r = engine.settle(inputFor(kStoredCard), std::nullopt);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.consumptionId.isEmpty());
        EXPECT_FALSE(ConsumeResultFlag);
        // The undo comes before the checks so they can read the renamed tables again.
        exec(f.undo);
        EXPECT_EQ(rowsWritten(), 0);
        // Cola back at 100 shows that the first line's stock write was rolled back with the rest.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola}).toDouble(), 100);
        EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {kStoredCard}), knje);
        EXPECT_EQ(money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {kStoredCard}), hyjf);
        EXPECT_EQ(money(QStringLiteral("SELECT zhlj FROM hyczk WHERE hykh = ?"), {kStoredCard}), zhlj);
        EXPECT_FALSE(dm->InTransaction());
    }
    // The basket is still there; a retry settles it once, as the day's first number.
    EXPECT_EQ(count(QStringLiteral("tempxf")), 2);
    const CheckoutResult r = engine.settle(inputFor(kStoredCard), std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.consumptionId, QStringLiteral("2026121410001"));
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 2);
    EXPECT_EQ(count(QStringLiteral("ygtc")), 1);
    expectMirrors(kStoredCard);
}

TEST_F(CheckoutEngineTest, UnreadablePointsSettingsRefuseWithTheReasonAndWriteNothing)
{
    addLine(kDiscountCard, kCola, 2);
    const CheckoutInput in = inputFor(kDiscountCard);
    ASSERT_TRUE(engine.validate(in).ok);  // the settings read once already, so a kept statement meets the change
    exec(QStringLiteral("ALTER TABLE jfje RENAME TO jfje_away"));
    const CheckoutPlan p = engine.validate(in);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.refusalTitle, QStringLiteral("错误"));
    // The refusal names the unreadable table.
    EXPECT_TRUE(p.refusalText.contains(QStringLiteral("jfje"))) << p.refusalText.toStdString();
    const CheckoutResult r = engine.settle(in, std::nullopt);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(dm->InTransaction());
    exec(QStringLiteral("ALTER TABLE jfje_away RENAME TO jfje"));
    EXPECT_EQ(count(QStringLiteral("xfxx")), 0);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 0);
    // Once the table is back, the same input settles, so the failed settle left nothing behind.
    const CheckoutResult retry = engine.settle(in, std::nullopt);
    ASSERT_TRUE(retry.ok) << retry.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
}

TEST_F(CheckoutEngineTest, EmptyBasketWithAmountZero)
{
    // An empty basket still writes one consumption row, with amount 0 and no goods or commission
    // rows.
    const CheckoutResult r = engine.settle(inputFor(kDiscountCard), std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 0);
    EXPECT_EQ(count(QStringLiteral("ygtc")), 0);
    EXPECT_EQ(r.receipt.lines.size(), 0);
    EXPECT_EQ(r.receipt.amountText, QStringLiteral("0"));
}

TEST_F(CheckoutEngineTest, HandEditedAmountGoesToTotalsWhilePointsComeFromLines)
{
    // The yxxgxfje switch lets the amount differ from the basket total.
    setSwitch(QStringLiteral("yxxgxfje"), 1);
    addLineRaw(kDiscountCard, kCola, QStringLiteral("可乐"), Money::parse("25.5"), 1, 1, Money::parse("25.5"));
    CheckoutInput in = inputFor(kDiscountCard);
    in.amountText = QStringLiteral("30");
    const CheckoutResult r = engine.settle(in, std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Points follow the lines, 25.5 at a point per 10 giving 2, while xfje, cash and the
    // cumulative 200 + 30 = 230 follow the typed 30.
    EXPECT_EQ(r.points, 2);  // 25.5 of lines at 10 a point
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT xfje FROM xfxx")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT xj FROM xfxx")).toDouble(), 30);
    EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {kDiscountCard}), Money::parse("230"));
    EXPECT_EQ(r.receipt.amountText, QStringLiteral("30"));
}

TEST_F(CheckoutEngineTest, DiscountRoundsToTwoPlacesHalfAwayFromZero)
{
    // 1 × 10.05 sold for 9.045 → 1.005 off → 1.01
    addLineRaw(kDiscountCard, kCola, QStringLiteral("可乐"), Money::parse("10.05"), 1, 0.9, Money::parse("9.045"));
    const CheckoutResult r = engine.settle(inputFor(kDiscountCard), std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The exact discount 1.005 lies halfway between 1.00 and 1.01 and is rounded away from zero.
    EXPECT_EQ(r.discount, Money::parse("1.01"));
    EXPECT_EQ(r.receipt.discount.toString(), QStringLiteral("1.01"));
}
