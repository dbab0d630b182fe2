// Two counters on one database file: this test program starts copies of itself
// as the other counters, each with its own connection, basket and clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>

#include "app/shared_values.h"
#include "checkout_fixture.h"
#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "data/data_module.h"
#include "scripted_prompt.h"

using namespace fixture;

namespace {
const char* const kDbVariable = "HUIYUAN_COUNTER_DB";
const char* const kJobVariable = "HUIYUAN_COUNTER_JOB";

// Starts another counter on db doing job (see CounterProcess.Run).
std::unique_ptr<QProcess> StartCounter(const QString& db, const QString& job)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDbVariable), db);
    env.insert(QString::fromLatin1(kJobVariable), job);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CounterProcess.Run")});
    return p;
}

// Waits for a counter and returns its report lines ("ok <id> <lines>", "refused <text>").
QStringList Finish(QProcess& p)
{
    EXPECT_TRUE(p.waitForFinished(90000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    QStringList report;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ok ")) || line.startsWith(QLatin1String("refused ")))
            report << line.trimmed();
    return report;
}

// Waits for the counter to report line.
bool WaitForLine(QProcess& p, const QString& line)
{
    for (;;) {
        while (p.canReadLine()) {
            if (QString::fromUtf8(p.readLine()).trimmed() == line)
                return true;
        }
        if (!p.waitForReadyRead(30000))
            return false;
    }
}

void Report(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
}  // namespace

// The other counter's side; it runs only when a test below starts it.
//   goods:<spid>:<n>            n checkouts of card A001, checkout i buying 1 + i % 3 lines of spid
//   spend:<card>:<amount>:<shown>  one checkout of the stored-value card paying amount
//                                  from it, its dialog showing the balance shown
//   hold:<ms>:<text>            a long write: inside one transaction logs text to rz,
//                               reports "holding", keeps the write lock for ms, commits
TEST(CounterProcess, Run)
{
    const QString db = qEnvironmentVariable(kDbVariable);
    if (db.isEmpty())
        GTEST_SKIP() << "the other counter of the two-counter tests";
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    TDataModule5 dm;
    DataModule5 = &dm;
    ASSERT_TRUE(dm.Connect(db));
    OperatorName = QStringLiteral("admin");
    const QStringList job = qEnvironmentVariable(kJobVariable).split(QLatin1Char(':'));
    ASSERT_GE(job.size(), 3);
    CheckoutEngine engine;
    auto checkout = [&](const QString& card, const QString& cardType, const QString& shownValue, int lines,
                        const QString& spid, const QString& amount) {
        ClearBasket();
        for (int k = 0; k < lines; ++k)
            ASSERT_GT(AddBasketLine(ReadGoods(spid), card, 1, QStringLiteral("1")), 0);
        CheckoutInput in;
        in.cardNo = card;
        in.cardType = cardType;
        in.memberValueText = shownValue;
        in.cumulativeText = QStringLiteral("0");
        in.levelName = QStringLiteral("普通会员");
        in.amountText = amount.isEmpty() ? BasketTotal().toString() : amount;
        in.pointsRule = QStringLiteral("10");
        const CheckoutResult r = engine.settle(in, std::nullopt);
        if (r.ok)
            Report(QStringLiteral("ok %1 %2").arg(r.consumptionId).arg(lines));
        else if (!r.refusalTitle.isEmpty())
            Report(QStringLiteral("refused ") + r.error);
        else
            ADD_FAILURE() << r.error.toStdString();
    };
    if (job[0] == QLatin1String("hold")) {
        Transaction t;
        dm.Exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, '2026-12-14 10:30:00')"), {job[2]});
        Report(QStringLiteral("holding"));
        QThread::msleep(job[1].toULong());
        t.commit();
    } else if (job[0] == QLatin1String("goods")) {
        const int n = job[2].toInt();
        for (int i = 0; i < n; ++i)
            checkout(kDiscountCard, QStringLiteral("0"), QStringLiteral("50分"), 1 + i % 3, job[1], {});
    } else {
        checkout(job[1], QStringLiteral("1"), job.value(3), 1, kCola, job[2]);
    }
    DataModule5 = nullptr;
    SetPrompts(nullptr);
}

class TwoCountersTest : public CheckoutTest {
protected:
    QString db() const { return programDir() + QStringLiteral("data/dalvin.db"); }
    CheckoutEngine engine;
};

// Two counters settling at the same time: every consumption holds exactly the
// lines its own counter put in the basket, and its amount is their sum.
TEST_F(TwoCountersTest, EachConsumptionHoldsExactlyItsOwnLines)
{
    setSwitch(QStringLiteral("sfyxxs"), 1);  // stock plays no part here
    const int n = 60;
    auto cola = StartCounter(db(), QStringLiteral("goods:%1:%2").arg(kCola).arg(n));
    auto gift = StartCounter(db(), QStringLiteral("goods:%1:%2").arg(kGift).arg(n));
    const QStringList reports[] = {Finish(*cola), Finish(*gift)};
    const QString goods[] = {kCola, kGift};
    ASSERT_EQ(count(QStringLiteral("xfxx")), 2 * n);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(goods[c].toStdString());
        ASSERT_EQ(reports[c].size(), n);
        for (const QString& line : reports[c]) {
            const QStringList f = line.split(QLatin1Char(' '));
            const QString id = f.value(1);
            QSqlQuery q(dm->Connection());
            q.prepare(QStringLiteral("SELECT count(*), sum(CASE WHEN spid = ? THEN 0 ELSE 1 END), sum(hjje), "
                                     "(SELECT xfje FROM xfxx WHERE id = ?) FROM xfsp WHERE xfid = ?"));
            q.addBindValue(goods[c]);
            q.addBindValue(id);
            q.addBindValue(id);
            ASSERT_TRUE(q.exec() && q.next());
            EXPECT_EQ(q.value(0).toInt(), f.value(2).toInt()) << id.toStdString();
            EXPECT_EQ(q.value(1).toInt(), 0) << id.toStdString() << ": another counter's goods";
            EXPECT_EQ(Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3))) << id.toStdString();
        }
    }
}

// A balance of 50 and two counters each settling 40 from it: the second one is
// refused inside its transaction, with nothing written, and the balance stays 10.
TEST_F(TwoCountersTest, OneBalanceIsSpentOnlyOnce)
{
    auto setBalance = [this](int v) {
        exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {v, kStoredCardKind1});
        exec(QStringLiteral("UPDATE hyczk SET dqje = ? WHERE hykh = ?"), {v, kStoredCardKind1});
    };
    setBalance(50);
    // This counter's dialog shows 50 and has checked the checkout against it...
    addLine(kStoredCardKind1, kCola, 1);
    CheckoutInput in = inputFor(kStoredCardKind1);
    in.amountText = QStringLiteral("40");
    const CheckoutPlan plan = engine.validate(in);
    ASSERT_TRUE(plan.ok);
    ASSERT_FALSE(plan.askSplit);
    // ...when the other counter settles 40 from the same card.
    auto other = StartCounter(db(), QStringLiteral("spend:%1:40:50").arg(kStoredCardKind1));
    ASSERT_EQ(Finish(*other).value(0).section(QLatin1Char(' '), 0, 0), QStringLiteral("ok"));
    const CheckoutResult r = engine.settle(in, std::nullopt);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refusalTitle, QStringLiteral("错误"));
    EXPECT_EQ(r.error, QStringLiteral("储值卡余额不足！"));
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {kStoredCardKind1}), Money::fromWhole(10));
    EXPECT_EQ(money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), {kStoredCardKind1}), Money::fromWhole(10));

    // Both at once: exactly one wins.
    exec(QStringLiteral("DELETE FROM xfxx"));
    setBalance(50);
    auto a = StartCounter(db(), QStringLiteral("spend:%1:40:50").arg(kStoredCardKind1));
    auto b = StartCounter(db(), QStringLiteral("spend:%1:40:50").arg(kStoredCardKind1));
    QStringList both = Finish(*a) + Finish(*b);
    both.sort();
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].startsWith(QLatin1String("ok "))) << both.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(both[1], QStringLiteral("refused 储值卡余额不足！"));
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {kStoredCardKind1}), Money::fromWhole(10));
}

// Clearing a year of a large shop holds the write lock for half a minute. A sale
// whose money is taken meanwhile at the other counter waits it out (it used to
// fail after the usual 5 s); one that waits longer than the program allows fails
// with nothing written.
TEST_F(TwoCountersTest, ASaleAfterPaymentOutwaitsTheOtherCountersLongWrite)
{
    addLine(kDiscountCard, kCola, 2);
    const CheckoutInput in = inputFor(kDiscountCard);
    ASSERT_TRUE(engine.validate(in).ok);  // the money is taken after this

    auto other = StartCounter(db(), QStringLiteral("hold:6500:long write"));
    ASSERT_TRUE(WaitForLine(*other, QStringLiteral("holding")));
    QElapsedTimer waited;
    waited.start();
    const CheckoutResult r = engine.settle(in, std::nullopt);
    EXPECT_GT(waited.elapsed(), 5000);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone again
    Finish(*other);
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = 'long write'")), 1);
    EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("id = ?"), {r.consumptionId}), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp"), QStringLiteral("xfid = ?"), {r.consumptionId}), 1);
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola}), Money::fromWhole(98));
    EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {kDiscountCard}),
              Money::fromWhole(200) + r.amount);

    // A write that outlasts the wait: the sale fails whole, and can be settled again.
    struct ShortWait {
        int saved = AfterPaymentWaitMs;
        ~ShortWait() { AfterPaymentWaitMs = saved; }
    } shortWait;
    AfterPaymentWaitMs = 500;
    other = StartCounter(db(), QStringLiteral("hold:3000:longer write"));
    ASSERT_TRUE(WaitForLine(*other, QStringLiteral("holding")));
    const CheckoutResult late = engine.settle(in, std::nullopt);
    EXPECT_FALSE(late.ok);
    EXPECT_TRUE(late.refusalTitle.isEmpty());
    EXPECT_FALSE(late.error.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Finish(*other);
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 1);
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola}), Money::fromWhole(98));
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = 'longer write'")), 1);
    const CheckoutResult again = engine.settle(in, std::nullopt);
    EXPECT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola}), Money::fromWhole(96));
}
