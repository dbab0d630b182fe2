// The writing transactions of the checkout, the count card, the points
// exchange, the recharge and the consumption delete decide on the member, the
// card and the goods as the database holds them when they write: another
// counter writes between the form's open and its save.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "checkout_fixture.h"
#include "consumption/checkout_engine.h"
#include "consumption/consumption_editor.h"
#include "consumption/count_card_engine.h"
#include "consumption/points_exchange.h"
#include "members/recharge_engine.h"

using namespace fixture;

namespace {

// What a save answered: the title and text of its refusal, both empty when it wrote.
struct Answer {
    // Comparing both fields lets a case tell the refusal's dialog title apart from its text; the
    // consumption delete fills only the text, so its expected answers leave the title empty.
    QString title, text;
};

// Each save helper below reads first, runs the other counter's writes, then saves, and on a
// refusal compares the written() snapshot taken just before the save with the state after it.
class ChangedMeanwhileTest : public CheckoutTest {
protected:
    void SetUp() override
    {
        // The base fixture builds the database first; the D01 row added after it is the exchange
        // goods that exchange() picks 2 of, out of a stock of 10.
        CheckoutTest::SetUp();
        exec(QStringLiteral("INSERT INTO dhsp (id, spmc, dhjf, sl, jm) VALUES ('D01', '雨伞', 5, 10, 'YS')"));
    }

    // A fresh database for the next case of a table.
    void fresh()
    {
        // TearDown has to run before the data directory can be removed, and SetUp then rebuilds
        // it, so every case of a table starts from the same rows, D01 included; a failed ASSERT
        // here returns only from this helper.
        TearDown();
        ASSERT_TRUE(QDir(programDir() + QStringLiteral("data")).removeRecursively());
        SetUp();
    }

    // Goes through execAsAnotherCounter, so the change is made outside this fixture's own
    // statements; the statement text is printed when it fails.
    void another(const QString& sql) { ASSERT_TRUE(execAsAnotherCounter(sql)) << sql.toStdString(); }

    // The other counter's writes, as its forms make them.
    void reportLost(const QString& card)
    {
        // A lost card gets the zxzt flag on its member row and the same card-row writes as
        // expire(), so the two differ only by that flag; the recharge cases rely on this, since an
        // expired card may still be recharged and a lost one may not.
        another(QStringLiteral("UPDATE hyxx SET zxzt = 1 WHERE hykh = '%1'").arg(card));
        expire(card);
    }
    void expire(const QString& card)
    {
        // Both card tables are written because the card may have a row in either; the table
        // without a row for it updates nothing.
        another(QStringLiteral("UPDATE hyzkk SET kzt = '不可用' WHERE hykh = '%1'").arg(card));
        another(QStringLiteral("UPDATE hyczk SET kzt = '不可用' WHERE hykh = '%1'").arg(card));
    }
    void deleteMember(const QString& card)
    {
        // hyxx goes last, after every table that keys rows by the same card, so that no row for
        // the card is left in any listed table.
        for (const char* table : {"hyzkk", "hyczk", "hyjf", "xfsp", "xfxx", "tx", "hyxx"})
            another(QStringLiteral("DELETE FROM %1 WHERE hykh = '%2'").arg(QLatin1String(table), card));
    }

    // Everything these saves write, in one line: rows, stock, the member's account.
    QString written(const QString& card)
    {
        // Row counts of the five tables come first, then the stock sums and the member's account
        // columns, all joined by spaces into one string; a refused save must leave this string
        // unchanged.
        QStringList parts;
        for (const char* table : {"xfxx", "xfsp", "dhspjl", "hyjf", "ygtc"})
            parts << QString::number(count(QLatin1String(table)));
        for (const char* sql :
             {"SELECT sum(sl) FROM sp", "SELECT sum(sl) FROM dhsp", "SELECT knje FROM hyxx WHERE hykh = ?",
              "SELECT hyjf FROM hyxx WHERE hykh = ?", "SELECT hyje FROM hyxx WHERE hykh = ?",
              "SELECT dqje FROM hyczk WHERE hykh = ?", "SELECT jf FROM hyzkk WHERE hykh = ?"}) {
            const QString s = QString::fromLatin1(sql);
            // Only the member queries hold a placeholder, so the card is bound to those alone and
            // the two stock sums run with no values.
            parts << money(s, s.contains(QLatin1Char('?')) ? QVariantList{card} : QVariantList{}).toString();
        }
        return parts.join(QLatin1Char(' '));
    }

    // The saves: each opens (reads what its form shows), lets the other counter
    // write, then saves.
    Answer checkout(const QString& card, const QString& spid, const std::function<void()>& meanwhile)
    {
        addLine(card, spid, 1);
        const CheckoutInput in = inputFor(card);
        // validate runs before the other counter writes, as the dialog's checks do, so a refusal
        // in these cases has to come from settle reading the database again.
        EXPECT_TRUE(engine.validate(in).ok);  // the dialog's checks before the payment passed
        meanwhile();
        // The snapshot is taken after meanwhile, so the comparison sees only what settle itself
        // did.
        const QString before = written(card);
        const CheckoutResult r = engine.settle(in, std::nullopt);
        if (!r.ok)
            EXPECT_EQ(written(card), before);
        // An accepted checkout maps to an empty Answer, which matches the {} of cases that expect
        // acceptance.
        return r.ok ? Answer{} : Answer{r.refusalTitle, r.error};
    }
    Answer countCard(const QString& spid, const QString& name, const std::function<void()>& meanwhile)
    {
        CountCardInput in;
        in.cardNo = kCountCard;
        in.goodsId = spid;
        in.goodsName = name;
        // Price 50 at rate text 0.7 for one use; the carwash goods and kCountCard are fixed, so
        // the card passed to countCardOf never reaches this helper.
        in.price = Money::fromDouble(50);
        in.rateText = QStringLiteral("0.7");
        in.uses = 1;
        meanwhile();
        const QString before = written(kCountCard);
        const CountCardResult r = CountCardEngine().commit(in);
        // Done counts as written; any other status must be Refused, not a failure, and must leave
        // the snapshot as it was.
        if (r.status == CountCardResult::Status::Done)
            return {};
        EXPECT_EQ(written(kCountCard), before);
        EXPECT_EQ(r.status, CountCardResult::Status::Refused) << r.text.toStdString();
        // The count-card result carries only a text here, so the helper supplies the title that
        // every count-card refusal is expected to show.
        return {QStringLiteral("提示"), r.text};
    }
    Answer exchange(const QString& card, const std::function<void()>& meanwhile)
    {
        // The picked list is cleared first because it outlives a case; an empty answer from
        // PickExchangeGoods means the pick of 2 was accepted.
        ClearPickedExchange();
        EXPECT_EQ(PickExchangeGoods(QStringLiteral("D01"), 2), QString());
        meanwhile();
        const QString before = written(card);
        const ExchangeOutcome o = SaveExchange(card);
        if (o.ok)
            return {};
        EXPECT_EQ(written(card), before);
        // A refusal must come as a refusal title and text with an empty error, not as a failed
        // statement.
        EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        return {o.refusalTitle, o.refusal};
    }
    Answer recharge(const QString& card, const std::function<void()>& meanwhile)
    {
        // Check builds the plan before the other counter writes; Apply receives only that plan, so
        // these cases show whether Apply reads the card again.
        const RechargeCheck c = RechargeEngine::Check(card, QStringLiteral("100"), QStringLiteral("110"), QString());
        EXPECT_FALSE(c.refusal);  // the checks before the payment dialog passed
        meanwhile();
        PaymentValues cash;
        cash.confirmed = true;
        cash.method = QStringLiteral("1");
        const QString before = written(card);
        const RechargeOutcome o = RechargeEngine::Apply(c.plan, cash);
        if (o.ok())
            return {};
        EXPECT_EQ(written(card), before);
        EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        return {o.refusal->title, o.refusal->text};
    }
    Answer deleteConsumption(const QString& card, const std::function<void()>& meanwhile)
    {
        // A cola consumption is settled first so there is one to delete; it must succeed, or the
        // later answer would say nothing about the delete.
        addLine(card, kCola, 1);
        const CheckoutResult settled = engine.settle(inputFor(card), std::nullopt);
        EXPECT_TRUE(settled.ok) << settled.error.toStdString();
        meanwhile();
        const QString before = written(card);
        // DeleteConsumption answers with a message that is empty when it deleted; the Answer's
        // title stays empty for every delete.
        const QString error = DeleteConsumption(settled.consumptionId, card).message;
        if (!error.isEmpty())
            EXPECT_EQ(written(card), before);
        return {QString(), error};
    }

    CheckoutEngine engine;
};

TEST_F(ChangedMeanwhileTest, AnUnusableCardOrADeletedMemberIsNeitherChargedNorCredited)
{
    const QString tip = QStringLiteral("提示");
    const QString error = QStringLiteral("错误");
    const QString noConsumption = QStringLiteral("该卡会员不可用，不能消费！");
    const QString noExchange = QStringLiteral("该卡会员不可用，兑换商品！");
    struct Case {
        const char* name;
        std::function<Answer(const std::function<void()>&)> save;
        QString card;
        std::function<void(const QString&)> meanwhile;
        Answer expected;
    };
    // These adapt the other counter's writes to the card-taking signature of Case::meanwhile.
    auto lost = [this](const QString& card) { reportLost(card); };
    auto expired = [this](const QString& card) { expire(card); };
    auto deleted = [this](const QString& card) { deleteMember(card); };
    auto checkoutOf = [this](const QString& card) {
        return [this, card](const std::function<void()>& m) { return checkout(card, kCola, m); };
    };
    // The card argument is ignored: countCard always works on kCountCard.
    auto countCardOf = [this](const QString&) {
        return [this](const std::function<void()>& m) { return countCard(kCarWash, QStringLiteral("洗车"), m); };
    };
    auto exchangeOf = [this](const QString& card) {
        return [this, card](const std::function<void()>& m) { return exchange(card, m); };
    };
    auto rechargeOf = [this](const QString& card) {
        return [this, card](const std::function<void()>& m) { return recharge(card, m); };
    };
    auto deleteOf = [this](const QString& card) {
        return [this, card](const std::function<void()>& m) { return deleteConsumption(card, m); };
    };
    // An expected {} means the save is accepted; every other entry gives the exact title and text
    // of its refusal.
    const Case cases[] = {
        {"checkout, discount card reported lost", checkoutOf(kDiscountCard), kDiscountCard, lost, {tip, noConsumption}},
        {"checkout, stored-value card reported lost", checkoutOf(kStoredCard), kStoredCard, lost, {tip, noConsumption}},
        {"checkout, card expired", checkoutOf(kDiscountCard), kDiscountCard, expired, {tip, noConsumption}},
        {"checkout, discount member deleted", checkoutOf(kDiscountCard), kDiscountCard, deleted,
         {tip, QStringLiteral("会员“A001”已不存在")}},
        {"checkout, stored-value member deleted", checkoutOf(kStoredCard), kStoredCard, deleted,
         {tip, QStringLiteral("会员“B001”已不存在")}},
        {"count card reported lost", countCardOf(kCountCard), kCountCard, lost, {tip, noConsumption}},
        {"count card expired", countCardOf(kCountCard), kCountCard, expired, {tip, noConsumption}},
        {"count card, member deleted", countCardOf(kCountCard), kCountCard, deleted,
         {tip, QStringLiteral("会员“C001”已不存在")}},
        {"exchange, card reported lost", exchangeOf(kDiscountCard), kDiscountCard, lost, {tip, noExchange}},
        {"exchange, card expired", exchangeOf(kStoredCard), kStoredCard, expired, {tip, noExchange}},
        {"exchange, member deleted", exchangeOf(kDiscountCard), kDiscountCard, deleted,
         {tip, QStringLiteral("会员“A001”已不存在")}},
        {"recharge, card reported lost", rechargeOf(kStoredCardKind1), kStoredCardKind1, lost,
         {error, QStringLiteral("该会员卡处于不可用状态，不能充值！")}},
        // A card unusable only by its expiry may still be recharged.
        {"recharge, card expired", rechargeOf(kStoredCardKind1), kStoredCardKind1, expired, {}},
        {"recharge, member deleted", rechargeOf(kStoredCardKind1), kStoredCardKind1, deleted,
         {error, QStringLiteral("该会员卡账户不存在，不能充值！")}},
        {"delete a consumption, card reported lost", deleteOf(kStoredCard), kStoredCard, lost,
         {{}, QStringLiteral("该卡会员不可用，不能删除消费！")}},
        {"delete a consumption, member deleted", deleteOf(kDiscountCard), kDiscountCard, deleted,
         {{}, QStringLiteral("会员“A001”已不存在")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh database because an accepted save and the other counter's writes
        // both change rows that the next case would read.
        fresh();
        // The lambda binds the case's card, so the save helper can run the other counter's write
        // between its read and its save without knowing which card it is.
        const Answer a = c.save([&] { c.meanwhile(c.card); });
        EXPECT_EQ(a.title, c.expected.title);
        EXPECT_EQ(a.text, c.expected.text);
    }
}

TEST_F(ChangedMeanwhileTest, PointsAndLevelStartFromTheMemberAsStoredNow)
{
    struct Case {
        const char* name;
        QString card;
        std::function<void()> setup;      // before the dialog opens
        std::function<void()> meanwhile;  // the other counter's checkout of the same member
        const char* line;                 // one ordinary line of this total
        double points;                    // hyxx.hyjf after
        QString level;                    // hyxx.kmc after
    };
    // Each case compares points and level after settle with what the member row held when settle
    // ran, not with the values inputFor read before meanwhile.
    const Case cases[] = {
        // Threshold 1000: the dialog showed 950, the other counter's 50 brought 1000,
        // so this 40 passes the threshold and earns 4 points.
        {"threshold passed at the other counter", kDiscountCard,
         [this] {
             exec(QStringLiteral("UPDATE jfje SET jfje = 1000"));
             exec(QStringLiteral("UPDATE hyxx SET hyje = 950 WHERE hykh = 'A001'"));
         },
         [this] {
             another(QStringLiteral("UPDATE hyxx SET hyje = 1000 WHERE hykh = 'A001'"));
             another(QStringLiteral("UPDATE hyzkk SET ljje = 1000 WHERE hykh = 'A001'"));
         },
         "40", 54, QStringLiteral("普通会员")},
        // Overlapping bands: the other counter moved the member to 钻石会员 (120, 600];
        // 150 points lie in its own band, so it stays, and is not set back to 金卡会员.
        {"level raised at the other counter", kStoredCard,
         [this] {
             exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('03', '钻石会员', 0.7, 120, 600)"));
         },
         [this] { another(QStringLiteral("UPDATE hyxx SET hyjf = 140, kmc = '钻石会员' WHERE hykh = 'B001'")); },
         "100", 150, QStringLiteral("钻石会员")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.setup();
        // One line priced at the case's amount, quantity 1 and rate 1, so the line total equals
        // the amount and earns points at the fixture's rule.
        addLineRaw(c.card, kCola, QStringLiteral("可乐"), Money::parse(QLatin1String(c.line)), 1, 1,
                   Money::parse(QLatin1String(c.line)));
        // Read before meanwhile, so the input still carries the dialog's old view of the member.
        const CheckoutInput in = inputFor(c.card);  // what the dialog shows when it opens
        c.meanwhile();
        const CheckoutResult r = engine.settle(in, std::nullopt);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The fixture's rule gives a point per 10: the first case adds 4 to the stored 50 for 54,
        // the second adds 10 to the other counter's 140 for 150.
        EXPECT_EQ(money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {c.card}), Money::fromDouble(c.points));
        EXPECT_EQ(scalar(QStringLiteral("SELECT kmc FROM hyxx WHERE hykh = ?"), {c.card}).toString(), c.level);
    }
}

TEST_F(ChangedMeanwhileTest, GoodsDeletedOrRecodedMeanwhileAreNotSold)
{
    struct Case {
        const char* name;
        std::function<Answer(const std::function<void()>&)> save;
        const char* meanwhile;
        QString expected;
    };
    // Each adapter fixes the card and goods, so a case supplies only the SQL the other counter
    // runs.
    auto checkoutTowel = [this](const std::function<void()>& m) { return checkout(kDiscountCard, kTowel, m); };
    auto countCarWash = [this](const std::function<void()>& m) {
        return countCard(kCarWash, QStringLiteral("洗车"), m);
    };
    auto exchangeUmbrella = [this](const std::function<void()>& m) { return exchange(kDiscountCard, m); };
    const QString towelGone = QStringLiteral("商品“6902 毛巾”已不存在");
    const QString carWashGone = QStringLiteral("商品“6904 洗车”已不存在");
    const QString umbrellaGone = QStringLiteral("兑换商品“D01 雨伞”已不存在");
    const Case cases[] = {
        {"checkout, goods deleted", checkoutTowel, "DELETE FROM sp WHERE id = '6902'", towelGone},
        {"checkout, goods recoded", checkoutTowel, "UPDATE sp SET id = '6912' WHERE id = '6902'", towelGone},
        {"count card, goods deleted", countCarWash, "DELETE FROM sp WHERE id = '6904'", carWashGone},
        {"count card, goods recoded", countCarWash, "UPDATE sp SET id = '6914' WHERE id = '6904'", carWashGone},
        {"exchange, goods deleted", exchangeUmbrella, "DELETE FROM dhsp WHERE id = 'D01'", umbrellaGone},
        {"exchange, goods recoded", exchangeUmbrella, "UPDATE dhsp SET id = 'D11' WHERE id = 'D01'", umbrellaGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The case's SQL runs as the other counter's write, between the save's read and its write.
        const Answer a = c.save([&] { another(QString::fromUtf8(c.meanwhile)); });
        // Every goods refusal in these three saves uses the same title.
        EXPECT_EQ(a.title, QStringLiteral("提示"));
        EXPECT_EQ(a.text, c.expected);
    }
}

TEST_F(ChangedMeanwhileTest, CheckoutChecksRefuseBeforeThePaymentToo)
{
    // The dialog's checks before its payment dialog read the database, not the panel.
    addLine(kDiscountCard, kTowel, 1);
    // The input is read while 6902 still exists, then the other counter deletes it, so only a
    // database read can notice.
    const CheckoutInput in = inputFor(kDiscountCard);
    another(QStringLiteral("DELETE FROM sp WHERE id = '6902'"));
    CheckoutPlan p = engine.validate(in);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.refusalTitle, QStringLiteral("提示"));
    EXPECT_EQ(p.refusalText, QStringLiteral("商品“6902 毛巾”已不存在"));
    // The goods are still deleted, yet the second validate answers with the member message, so the
    // member check comes before the goods check.
    reportLost(kDiscountCard);
    p = engine.validate(in);
    EXPECT_EQ(p.refusalText, QStringLiteral("该卡会员不可用，不能消费！"));
}

}  // namespace
