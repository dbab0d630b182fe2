/*
 * Reads a member's recharge account, derives the credit that a typed amount yields, checks a
 * recharge and writes it. LoadRechargeAccount gathers the hyxx row and the first tier joined
 * through hyczk, and RechargeCreditText converts an amount by the tier's kind. Check rebuilds the
 * account and returns a RechargePlan or the first refusal. After payment, Apply rereads the card
 * inside a transaction, updates the balances and inserts an hyjf record.
 */
#include "members/recharge_engine.h"

#include <QSqlQuery>

#include "app/clock.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "members/card_state.h"

namespace {
Refusal error(const QString& text) { return {QStringLiteral("错误"), text}; }
const QString kNoAccount = QStringLiteral("该会员卡账户不存在，不能充值！");
const QString kLost = QStringLiteral("该会员卡处于不可用状态，不能充值！");
}  // namespace

RechargeAccount LoadRechargeAccount(const QString& cardNo)
{
    RechargeAccount a;
    a.cardNo = cardNo.trimmed();
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT hyxm AS hyxm, knje AS knje, zxzt AS zxzt, klx AS klx, klxmc AS klxmc "
                                        "FROM hyxx WHERE hykh = ?"),
                         {a.cardNo}, q);
    // With no member row, found stays false, only cardNo is set, and the tier query is skipped.
    if (!q.next())
        return a;
    a.found = true;
    a.name = q.value(0).toString().trimmed();
    a.balance = Money::fromVariant(q.value(1));
    a.lost = q.value(2).toInt() == 1;
    // Either klx "0" or the type name 折扣卡 alone marks a discount card.
    a.discountCard = q.value(3).toString().trimmed() == QLatin1String("0") ||
                     q.value(4).toString().trimmed() == QStringLiteral("折扣卡");

    DataModule5->OpenSql(
        QStringLiteral("SELECT b.id AS id, b.kmc AS kmc, b.yhzlid AS yhzlid, b.yhl AS yhl, b.ljxf AS ljxf, "
                       "b.zhje AS zhje FROM hyczk a INNER JOIN czk b ON b.id = a.kid WHERE a.hykh = ? "
                       "ORDER BY b.rowid"),
        {a.cardNo}, q);
    // Only the first tier by rowid is used; tierFound requires kind 1 to 3, so any other kind
    // leaves the tier unusable even though description is set.
    if (q.next()) {
        a.tier.id = q.value(0).toString().trimmed();
        a.tier.name = q.value(1).toString().trimmed();
        a.tier.kind = q.value(2).toInt();
        a.tier.yhl = q.value(3).toString().trimmed();
        a.tier.ljxf = Money::fromVariant(q.value(4));
        a.tier.zhje = Money::fromVariant(q.value(5));
        a.tierFound = a.tier.kind >= 1 && a.tier.kind <= 3;
        a.description = TierDescription(a.tier);
    }
    return a;
}

QString RechargeCreditText(const RechargeAccount& account, const QString& amountText, const QString& currentCredit)
{
    const QString t = amountText.trimmed();
    Money amount;
    // Every case that can't produce a credit returns currentCredit, so the credit box keeps what
    // it shows.
    if (t.isEmpty() || !account.tierFound || !ReadTypedAmount(t, &amount))
        return currentCredit;
    switch (account.tier.kind) {
    // Kind 1 multiplies the amount by the rate yhl: amount 100 with yhl 1.1 gives 110.
    case 1: {
        bool ok = false;
        const Money rate = Money::parse(account.tier.yhl, &ok);
        try {
            return ok ? amount.times(rate).toString() : currentCredit;
        } catch (const MoneyRangeError&) {
            return currentCredit;
        }
    }
    case 2:
        return amount.toString();
    case 3: {
        const Money& step = account.tier.ljxf;
        // Kind 3 requires a whole amount, a whole positive step and a whole zhje.
        if (!amount.isWhole() || !step.isWhole() || step.units() <= 0 || !account.tier.zhje.isWhole())
            return currentCredit;
        const qint64 a = amount.wholePart();
        const qint64 s = step.wholePart();
        // With ljxf 50 and zhje 10, amount 150 gives 150/50 = 3 and a credit of 30; amounts 30 or
        // 120 keep the current credit, and 0 yields a credit of 0.
        if ((a != 0 && a < s) || a % s != 0)
            return currentCredit;
        try {
            return account.tier.zhje.times(Money::fromWhole(a / s)).toString();
        } catch (const MoneyRangeError&) {
            return currentCredit;
        }
    }
    default:
        return currentCredit;
    }
}

RechargeCheck RechargeEngine::Check(const QString& cardNo, const QString& amountText, const QString& creditText,
                                    const QString& remark)
{
    RechargeCheck check;
    // The lambda stores the refusal and returns check, carrying the plan fields filled so far.
    auto refuse = [&check](const Refusal& r) {
        check.refusal = r;
        return check;
    };
    const RechargeAccount account = LoadRechargeAccount(cardNo);
    RechargePlan& plan = check.plan;
    plan.cardNo = account.cardNo;
    plan.remark = remark.trimmed();

    // The list refuses these before opening; the card may have changed since.
    if (!account.found)
        return refuse(error(kNoAccount));
    if (account.lost)
        return refuse(error(kLost));
    if (account.discountCard)
        return refuse(error(QStringLiteral("该会员卡是折扣卡，不能充值！")));
    if (!account.tierFound)
        return refuse(error(QStringLiteral("请先设置储值卡优惠方式！")));
    if (auto r = CheckTierRate(account.tier))
        return refuse(*r);
    plan.kind = account.tier.kind;

    const QString amountTrimmed = amountText.trimmed();
    // An emptied or zero amount pays nothing, so it credits nothing either,
    // whatever the credit box still shows from an earlier amount.
    if (!ReadTypedAmount(amountTrimmed, &plan.amount) || plan.amount.isZero())
        return refuse(error(QStringLiteral("充值金额不正确！")));
    // The credit is taken from the credit box as shown, not recomputed here.
    if (!ReadTypedAmount(creditText.trimmed(), &plan.credit))
        return refuse(error(QStringLiteral("实际充值不正确！")));

    if (plan.kind == 3) {
        if (auto r = CheckCountCardAmount(account.tier, plan.amount, amountTrimmed))
            return refuse(*r);
    }
    const DepositPointsRule rule = ReadDepositPointsRule();
    if (auto r = CheckDepositPoints(rule, plan.amount))
        return refuse(*r);
    plan.points = DepositPoints(rule, plan.amount);
    // The balance and the points after the recharge must stay in range.
    try {
        (void)(account.balance + plan.credit);
        (void)Money::fromWhole(plan.points);
    } catch (const MoneyRangeError&) {
        return refuse(error(MoneyRangeText()));
    }
    return check;
}

RechargeOutcome RechargeEngine::Apply(const RechargePlan& plan, const PaymentValues& payment)
{
    RechargeOutcome out;
    const QDateTime now = Now();
    try {
        Transaction t(DataModule5, LockWait::AfterPayment);  // the money is taken
        // The card as stored now: the list's checks were made before the payment
        // dialog, and another counter may have reported it lost or deleted the
        // member since. A card unusable only by its expiry may still be recharged.
        const CardStateNow state = ReadCardStateNow(plan.cardNo);
        if (!state.memberFound) {
            out.refusal = error(kNoAccount);
            return out;
        }
        if (state.reportedLost) {
            out.refusal = error(kLost);
            return out;
        }
        // Sums are made in exact money from the stored values, not by the database in floating point.
        QSqlQuery q;
        DataModule5->OpenSql(QStringLiteral("SELECT knje AS knje, hyjf AS hyjf FROM hyxx WHERE hykh = ?"),
                             {plan.cardNo}, q);
        // A member row that vanishes between the state read and this read throws DbError, which
        // the catch turns into out.error without a commit.
        if (!q.next())
            throw DbError("该会员卡账户不存在");
        const Money knje = Money::fromVariant(q.value(0)) + plan.credit;
        // plan.points is scaled by 10000 into Money units before being added to hyjf.
        const Money points = Money::fromVariant(q.value(1)) + Money::fromUnits(plan.points * 10000);
        DataModule5->OpenSql(QStringLiteral("SELECT dqje AS dqje FROM hyczk WHERE hykh = ?"), {plan.cardNo}, q);
        // A member with no hyczk row is refused as having no account.
        if (!q.next()) {
            out.refusal = error(kNoAccount);
            return out;
        }
        const Money dqje = Money::fromVariant(q.value(0)) + plan.credit;
        // finish() releases the read before the UPDATEs on the same connection.
        q.finish();

        DataModule5->Exec(QStringLiteral("UPDATE hyxx SET knje = ?, hyjf = ? WHERE hykh = ?"),
                          {knje.toDouble(), points.toDouble(), plan.cardNo});
        DataModule5->Exec(QStringLiteral("UPDATE hyczk SET dqje = ? WHERE hykh = ?"), {dqje.toDouble(), plan.cardNo});
        // For kind 1, the hyjf row records the bonus in yhje and the credit in sjjf (amount 100,
        // credit 110: yhje 10, sjjf 110); other kinds record 0 and the paid amount.
        const bool bonusKind = plan.kind == 1;
        DataModule5->Exec(
            QStringLiteral("INSERT INTO hyjf (hykh, yhje, sjjf, jfrq, jfje, czy, fdid, qtbz, xj, czk, xyk, djq) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {plan.cardNo, bonusKind ? (plan.credit - plan.amount).toDouble() : 0.0,
             bonusKind ? plan.credit.toDouble() : plan.amount.toDouble(), DateTimeText(now), plan.amount.toDouble(),
             OperatorName, StampText(now), plan.remark, payment.columnCash(plan.amount).toDouble(),
             payment.columnStored(plan.amount).toDouble(), payment.columnCredit(plan.amount).toDouble(),
             payment.columnVoucher(plan.amount).toDouble()});
        t.commit();
    } catch (const std::exception& e) {
        // Any std::exception, DbError included, becomes out.error, and an empty message becomes
        // 数据库错误. Refusals above also return before commit.
        const QString why = QString::fromUtf8(e.what());
        out.error = why.isEmpty() ? QStringLiteral("数据库错误") : why;
    }
    return out;
}
