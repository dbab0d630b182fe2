/*
 * Checks and carries out the opening of a member card in two steps. Check trims and tests the
 * form's input, reads the chosen tier and the deposit-points rule, and fills an AccountOpeningPlan
 * with the credit, bonus, points and password hash, stopping at the first Refusal. Open takes a
 * plan after the payment and, in one transaction, tests the card number again and inserts the
 * account row: hyczk with a hyjf record for stored-value and count cards, hyzkk for discount
 * cards. It then inserts the hyxx member row and a reminder, and adds the referrer's points. Open
 * computes no amounts; it writes the ones Check put in the plan.
 */
#include "members/account_opening.h"

#include <QSqlQuery>

#include "app/clock.h"
#include "app/password.h"
#include "app/shared_values.h"
#include "app/short_code.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "members/member_store.h"
#include "reminders/reminder_model.h"

namespace {
const QString kError = QStringLiteral("错误");
const QString kHint = QStringLiteral("提示");

// A Refusal titled 错误; the count-card size tests use the 提示 title instead.
Refusal error(const QString& text) { return {kError, text}; }

// A whole, non-negative amount that fits the divisions done with it.
bool positiveWhole(const Money& m) { return m.isWhole() && m.units() > 0; }

// The birthday box: blank (only mask characters) means none; otherwise a
// complete, real date in yyyy-MM-dd.
bool readBirthday(const QString& text, QDate* out)
{
    const QString t = text.trimmed();
    // Any character besides '-', '_' or whitespace makes the box non-blank, so an untouched mask
    // such as "____-__-__" means no birthday and yields an invalid QDate.
    bool blank = true;
    for (const QChar c : t) {
        if (c != QLatin1Char('-') && c != QLatin1Char('_') && !c.isSpace()) {
            blank = false;
            break;
        }
    }
    if (blank) {
        *out = QDate();
        return true;
    }
    // Ten characters, the length of yyyy-MM-dd such as "1990-05-17"; fromString then refuses dates
    // that do not exist, such as 2023-02-30.
    if (t.size() != 10)
        return false;
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return false;
    *out = d;
    return true;
}

// Whitespace-only text becomes a null QString variant, so the column gets NULL rather than blanks;
// other text is trimmed only when trim is set.
QVariant textOrNull(const QString& text, bool trim)
{
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return trim ? text.trimmed() : text;
}

bool cardNumberTaken(const QString& cardNo)
{
    // An account row left without its member would make the insert fail after
    // the payment, so it counts as taken as well.
    for (const char* table : {"hyxx", "hyczk", "hyzkk"}) {
        // The three tables are counted in turn, and the first one holding the number ends the
        // search.
        const QVariant n = DataModule5->Scalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE hykh = ?").arg(QLatin1String(table)), {cardNo});
        if (n.toLongLong() > 0)
            return true;
    }
    return false;
}

// Whether a new member's referrer earns points (Njfsz.qyjsrjf).
bool referrerPointsOn()
{
    // Any nonzero qyjsrjf in the row with id 1 turns it on.
    return DataModule5->Scalar(QStringLiteral("SELECT qyjsrjf FROM Njfsz WHERE id = 1")).toInt() != 0;
}
}  // namespace

QString ReferrerGoneText(const QString& referrer)
{
    return GoneText(QStringLiteral("介绍人“") + referrer.trimmed() + QStringLiteral("”"));
}

QString CardTypeName(CardType type)
{
    switch (type) {
    case CardType::Discount:
        return QStringLiteral("折扣卡");
    case CardType::StoredValue:
        return QStringLiteral("储值卡");
    case CardType::Count:
        return QStringLiteral("计次卡");
    }
    return {};
}

QList<MemberLevel> LoadMemberLevels()
{
    QList<MemberLevel> levels;
    QSqlQuery q;
    // Levels come in rowid order; zkl is read as Money and kept as that Money's text.
    DataModule5->OpenSql(QStringLiteral("SELECT id AS id, kmc AS kmc, zkl AS zkl FROM zkk ORDER BY rowid"), {}, q);
    while (q.next())
        levels.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                       Money::fromVariant(q.value(2)).toString()});
    return levels;
}

namespace {
// Both tier loaders use this column list, so the indexes 0 to 5 in tierFrom match it.
const QString kTierColumns = QStringLiteral(
    "SELECT id AS id, kmc AS kmc, yhzlid AS yhzlid, yhl AS yhl, ljxf AS ljxf, zhje AS zhje FROM czk");

StoredValueTier tierFrom(const QSqlQuery& q)
{
    StoredValueTier t;
    t.id = q.value(0).toString().trimmed();
    t.name = q.value(1).toString().trimmed();
    // kind picks the tier's rule; 1, 2 and 3 are the ones TierDescription and Check act on. yhl
    // stays text until it is parsed as a rate.
    t.kind = q.value(2).toInt();
    t.yhl = q.value(3).toString().trimmed();
    t.ljxf = Money::fromVariant(q.value(4));
    t.zhje = Money::fromVariant(q.value(5));
    return t;
}
}  // namespace

QList<StoredValueTier> LoadStoredValueTiers()
{
    QList<StoredValueTier> tiers;
    QSqlQuery q;
    DataModule5->OpenSql(kTierColumns + QStringLiteral(" ORDER BY rowid"), {}, q);
    while (q.next())
        tiers.append(tierFrom(q));
    return tiers;
}

bool LoadStoredValueTier(const QString& id, StoredValueTier* tier)
{
    if (id.trimmed().isEmpty())
        return false;
    QSqlQuery q;
    // Should several rows share the id, the first by rowid is taken.
    DataModule5->OpenSql(kTierColumns + QStringLiteral(" WHERE id = ? ORDER BY rowid"), {id.trimmed()}, q);
    if (!q.next())
        return false;
    *tier = tierFrom(q);
    return true;
}

QString TierDescription(const StoredValueTier& tier)
{
    switch (tier.kind) {
    case 1:
        // Kind 1: yhl is a multiplier shown on 100 paid, so a yhl of 1.1 describes 110 credited.
        // Kinds 2 and 3 both show ljxf and zhje: as a spend and its cash for 2, and as a payment
        // and its uses for 3.
        return QStringLiteral("交费100元实际存入卡中") + Money::parse(tier.yhl).times(Money::parse(QStringLiteral("100"))).toString() +
               QStringLiteral("元");
    case 2:
        return QStringLiteral("消费") + tier.ljxf.toString() + QStringLiteral("元转换现金") + tier.zhje.toString() +
               QStringLiteral("元");
    case 3:
        return QStringLiteral("交费") + tier.ljxf.toString() + QStringLiteral("元可消费") + tier.zhje.toString() +
               QStringLiteral("次");
    default:
        return {};
    }
}

DepositPointsRule ReadDepositPointsRule()
{
    DepositPointsRule rule;
    const QString cxjfsz = DataModule5->Scalar(QStringLiteral("SELECT cxjfsz FROM Njfsz WHERE id = 1")).toString();
    // Points for deposits need cxjfsz to trim to "1" and a jf row with mr = 1; of those rows, the
    // lowest id gives the yuan per point. Otherwise the rule stays off.
    if (cxjfsz.trimmed() != QLatin1String("1"))
        return rule;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT jf AS jf FROM jf WHERE mr = 1 ORDER BY id"), {}, q);
    if (!q.next())
        return rule;
    rule.on = true;
    rule.yuanPerPoint = Money::fromVariant(q.value(0));
    return rule;
}

std::optional<Refusal> CheckDepositPoints(const DepositPointsRule& rule, const Money& amount)
{
    if (!rule.on)
        return std::nullopt;
    // With the rule on, the deposit must be whole and yuanPerPoint a positive whole, so
    // DepositPoints has a divisor.
    if (!amount.isWhole())
        return error(QStringLiteral("储值金额必须是整数！"));
    if (!positiveWhole(rule.yuanPerPoint))
        return error(QStringLiteral("积分规则设置错误，请先设置积分规则！"));
    return std::nullopt;
}

qint64 DepositPoints(const DepositPointsRule& rule, const Money& amount)
{
    if (!rule.on || !positiveWhole(rule.yuanPerPoint))
        return 0;
    // Whole yuan divided by whole yuan per point, truncated: 250 at 100 per point gives 2, and 80
    // gives 0.
    const qint64 a = amount.wholePart();
    const qint64 r = rule.yuanPerPoint.wholePart();
    return a >= r ? a / r : 0;
}

bool ReadTypedAmount(const QString& text, Money* out)
{
    bool ok = false;
    const Money m = Money::parse(text, &ok);
    // Negative amounts are refused; on any refusal, out keeps its value.
    if (!ok || m.units() < 0)
        return false;
    *out = m;
    return true;
}

std::optional<Refusal> CheckTierRate(const StoredValueTier& tier)
{
    // Only kind 1 multiplies the deposit by yhl, so only it needs a rate that parses and is above
    // zero.
    if (tier.kind != 1)
        return std::nullopt;
    bool ok = false;
    const Money rate = Money::parse(tier.yhl, &ok);
    if (!ok || rate.units() <= 0)
        return error(QStringLiteral("储值卡优惠设置错误！"));
    return std::nullopt;
}

std::optional<Refusal> CheckCountCardAmount(const StoredValueTier& tier, const Money& amount,
                                            const QString& amountText)
{
    if (!amount.isWhole())
        return error(QStringLiteral("储值金额必须是整数！"));
    // ljxf must be a positive whole so the remainder below has a divisor; zhje must be a
    // non-negative whole.
    if (!positiveWhole(tier.ljxf) || !tier.zhje.isWhole() || tier.zhje.units() < 0)
        return error(QStringLiteral("储值卡优惠设置错误！"));
    const qint64 a = amount.wholePart();
    const qint64 s = tier.ljxf.wholePart();
    // With ljxf 50: 30 is refused as below 50, 120 as no multiple of 50, and 150 passes. 0 passes
    // both tests, since 0 % 50 is 0.
    if (a < s && a != 0)
        return Refusal{kHint, QStringLiteral("储值金额：") + amountText + QStringLiteral("必须大于") +
                                  tier.ljxf.toString() + QStringLiteral("元")};
    if (a % s != 0)
        return Refusal{kHint, QStringLiteral("储值金额：") + amountText + QStringLiteral("必须是") +
                                  tier.ljxf.toString() + QStringLiteral("的倍数")};
    return std::nullopt;
}

AccountOpeningCheck AccountOpening::Check(const AccountOpeningInput& input)
{
    AccountOpeningCheck check;
    AccountOpeningPlan& plan = check.plan;
    plan.input = input;
    plan.cardNo = input.cardNo.trimmed();
    plan.name = input.name.trimmed();
    // Discount cards open no account, so the password, tier and deposit tests apply only to the
    // other two types.
    const bool withAccount = input.cardType != CardType::Discount;
    // Stores the refusal and returns the partly filled check, so each test ends Check at the first
    // failure.
    auto refuse = [&check](const Refusal& r) {
        check.refusal = r;
        return check;
    };

    if (plan.cardNo.isEmpty())
        return refuse(error(QStringLiteral("会员卡号不能为空！")));
    if (plan.cardNo.size() > kCardNoMaxLength)
        return refuse(error(QStringLiteral("会员卡号不能超过%1位！").arg(kCardNoMaxLength)));
    if (plan.name.isEmpty())
        return refuse(error(QStringLiteral("会员姓名不能为空！")));
    if (withAccount && input.password.trimmed() != input.confirmPassword.trimmed())
        return refuse(error(QStringLiteral("密码不一致！")));
    // Tested here without a lock so a duplicate is reported before any payment; Open tests again
    // under the write lock.
    if (cardNumberTaken(plan.cardNo))
        return refuse(error(QStringLiteral("会员卡号重复！")));

    // Typed points may be replaced below by points earned from the deposit.
    if (!ReadTypedAmount(input.points, &plan.points))
        return refuse(error(QStringLiteral("会员积分不正确！")));

    if (withAccount) {
        // Count cards need a kind-3 tier and stored-value cards kind 1 or 2; a tier not found and
        // one of the wrong kind get the same refusal.
        const int wantedKind = input.cardType == CardType::Count ? 3 : 0;
        const bool found = LoadStoredValueTier(input.tierId, &plan.tier);
        const bool kindFits = wantedKind == 3 ? plan.tier.kind == 3 : (plan.tier.kind == 1 || plan.tier.kind == 2);
        if (!found || !kindFits)
            return refuse(error(QStringLiteral("请先设置储值卡优惠方式！")));
        const QString depositText = input.deposit.trimmed();
        // An emptied deposit is no deposit of 0: the card would open with nothing paid.
        if (depositText.isEmpty() || !ReadTypedAmount(depositText, &plan.deposit))
            return refuse(error(QStringLiteral("储值金额不正确！")));
        if (input.cardType == CardType::Count) {
            if (auto r = CheckCountCardAmount(plan.tier, plan.deposit, depositText))
                return refuse(*r);
        }
        if (auto r = CheckTierRate(plan.tier))
            return refuse(*r);
        const DepositPointsRule rule = ReadDepositPointsRule();
        if (auto r = CheckDepositPoints(rule, plan.deposit))
            return refuse(*r);

        try {
            switch (plan.tier.kind) {
            case 1:
                // Kind 1: a deposit of 100 at yhl 1.1 credits 110 with a bonus of 10, and hyjf
                // records the 110.
                plan.credit = plan.deposit.times(Money::parse(plan.tier.yhl));
                plan.hyjfCredited = plan.credit;
                plan.bonus = plan.credit - plan.deposit;
                break;
            case 2:
                // Kind 2 credits exactly what was paid.
                plan.credit = plan.deposit;
                plan.hyjfCredited = plan.deposit;
                break;
            case 3:
                // Kind 3 credits zhje per whole multiple of ljxf: a deposit of 150 with ljxf 50
                // and zhje 10 credits 30, and hyjf records the 150 paid.
                plan.credit =
                    plan.tier.zhje.times(Money::fromWhole(plan.deposit.wholePart() / plan.tier.ljxf.wholePart()));
                plan.hyjfCredited = plan.deposit;
                break;
            }
            // Earned deposit points replace the typed points; when none are earned, the typed
            // points stay.
            if (const qint64 p = DepositPoints(rule, plan.deposit); p != 0)
                plan.points = Money::fromWhole(p);
        } catch (const MoneyRangeError&) {
            // a deposit times the tier's rate beyond what an account can hold
            return refuse(error(MoneyRangeText()));
        }
    }

    if (!readBirthday(input.birthday, &plan.birthday))
        return refuse(error(QStringLiteral("出生日期不正确！")));
    if (!input.joinDate.isValid())
        return refuse(error(QStringLiteral("加入日期不正确！")));
    if (input.hasExpiry && !input.expiry.isValid())
        return refuse(error(QStringLiteral("会员有效期不正确！")));
    // The referrer's points go to a stored member: one deleted at another counter
    // since it was chosen is refused here, before any payment.
    const QString referrer = input.referrer.trimmed();
    // Tested only when referrer points are on, since only then does Open write to the referrer's
    // row.
    if (!referrer.isEmpty() && referrerPointsOn() && !MemberExists(referrer))
        return refuse(error(ReferrerGoneText(referrer)));
    // Hashed before any payment: a card must never open with an empty password.
    if (withAccount) {
        // confirmPassword equals password after trimming, as tested above; a result that is not a
        // valid hash is refused.
        plan.passwordHash = HashPassword(input.confirmPassword.trimmed());
        if (!IsPasswordHash(plan.passwordHash))
            return refuse(error(PasswordHashFailedText()));
    }
    return check;
}

bool ReadBirthdayText(const QString& text, QDate* out) { return readBirthday(text, out); }

QString AccountOpening::Open(const AccountOpeningPlan& plan, const PaymentValues& payment,
                             std::optional<Refusal>* refusal, QString* notice)
{
    const AccountOpeningInput& in = plan.input;
    const QDateTime now = Now();
    const QString stamp = StampText(now);
    const QString joinDate = DateText(in.joinDate);
    // No expiry binds a null text to jzrq, with jzzt 0.
    const QVariant expiry = in.hasExpiry ? QVariant(DateText(in.expiry)) : QVariant(QMetaType::fromType<QString>());
    const int expiryFlag = in.hasExpiry ? 1 : 0;
    const QString upgrade = in.autoUpgrade ? QStringLiteral("1") : QStringLiteral("0");
    const QString state = in.state.trimmed();
    const QString remark = in.remark.trimmed();
    const bool withAccount = in.cardType != CardType::Discount;
    // Set when the referrer vanished between Check and Open; it reaches the caller through notice
    // only after the commit.
    QString referrerGone;

    try {
        Transaction t(DataModule5, LockWait::AfterPayment);  // the money is taken
        // Again under the write lock: another counter may have opened the same
        // card number since the check.
        if (cardNumberTaken(plan.cardNo)) {
            // The text goes both to refusal and to the return value, so a caller passing no
            // refusal still sees it.
            const Refusal taken = error(QStringLiteral("会员卡号重复！"));
            if (refusal)
                *refusal = taken;
            return taken.text;
        }
        if (withAccount) {
            // The account starts with dqje at the plan's credit; fdid gets the same stamp as every
            // other row written by this opening.
            DataModule5->Exec(
                QStringLiteral("INSERT INTO hyczk (hykh, kid, kzt, khrq, mm, dqje, bz, jzzt, jzrq, zdsj, fdid) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {plan.cardNo, plan.tier.id, state, joinDate, plan.passwordHash,
                 plan.credit.toDouble(), remark, expiryFlag, expiry, upgrade, stamp});
            // The deposit record: yhje holds the bonus, sjjf the credited amount and jfje what was
            // paid, while the four payment columns take the parts of the deposit that
            // PaymentValues assigns them.
            DataModule5->Exec(
                QStringLiteral("INSERT INTO hyjf (hykh, yhje, sjjf, jfrq, jfje, czy, fdid, qtbz, xj, czk, xyk, djq) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {plan.cardNo, plan.bonus.toDouble(), plan.hyjfCredited.toDouble(), DateTimeText(now),
                 plan.deposit.toDouble(), OperatorName, stamp, QStringLiteral("会员开户交费"),
                 payment.columnCash(plan.deposit).toDouble(), payment.columnStored(plan.deposit).toDouble(),
                 payment.columnCredit(plan.deposit).toDouble(), payment.columnVoucher(plan.deposit).toDouble()});
        } else {
            // Discount cards store the plan's points in jf; zdsj takes the upgrade flag, as it
            // does in hyczk.
            DataModule5->Exec(
                QStringLiteral("INSERT INTO hyzkk (hykh, kid, kzt, khrq, jf, zdsj, bz, jzzt, jzrq, fdid) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {plan.cardNo, in.levelId, state, joinDate, plan.points.toDouble(), upgrade, remark, expiryFlag,
                 expiry, stamp});
        }

        const QVariant birthday =
            plan.birthday.isValid() ? QVariant(DateText(plan.birthday)) : QVariant(QMetaType::fromType<QString>());
        // yddh gets mobile and landline joined by a space, even when both are blank. knje holds
        // the credit only for cards with an account, and zxzt is 1 when the state is 不可用.
        DataModule5->Exec(
            QStringLiteral("INSERT INTO hyxx (hykh, hyxm, xmjm, xb, csrq, dwzy, yddh, gddh, dzyj, zjlx, zjhm, lxdz, "
                           "qtxx, idkh, klx, klxmc, kmc, knje, hyjf, zxzt, bzxx, jrrq, gly, fdid, fid) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {plan.cardNo, plan.name, MakeShortCode(plan.name), in.sex.trimmed(), birthday,
             textOrNull(in.employer, false), in.mobile + QLatin1Char(' ') + in.landline,
             textOrNull(in.landline, false), textOrNull(in.email, false), textOrNull(in.idType, true),
             textOrNull(in.idNumber, false), textOrNull(in.address, true), textOrNull(in.otherInfo, true),
             textOrNull(in.idCardNo, true), QString::number(static_cast<int>(in.cardType)),
             CardTypeName(in.cardType), in.levelName.trimmed(), withAccount ? plan.credit.toDouble() : 0.0,
             plan.points.toDouble(), state == QStringLiteral("不可用") ? 1 : 0, remark, joinDate, OperatorName,
             stamp, in.referrer.trimmed().isEmpty() ? QStringLiteral("") : in.referrer.trimmed()});

        InsertReminder(NewMemberBirthdayReminder(plan.cardNo, plan.birthday, ReadBirthdaySetting(), Today()));

        const QString referrer = in.referrer.trimmed();
        if (!referrer.isEmpty()) {
            QSqlQuery q;
            DataModule5->OpenSql(QStringLiteral("SELECT qyjsrjf AS qyjsrjf, jsrjf AS jsrjf FROM Njfsz WHERE id = 1"),
                                 {}, q);
            // Njfsz is read again here, so a setting changed since Check decides. Points go to
            // hyxx and hyzkk alike, and only the hyxx count tells whether the referrer still
            // exists.
            if (q.next() && q.value(0).toInt() != 0) {
                const double bonusPoints = Money::fromVariant(q.value(1)).toDouble();
                const int credited = DataModule5->Exec(
                    QStringLiteral("UPDATE hyxx SET hyjf = hyjf + ? WHERE hykh = ?"), {bonusPoints, referrer});
                DataModule5->Exec(QStringLiteral("UPDATE hyzkk SET jf = jf + ? WHERE hykh = ?"),
                                  {bonusPoints, referrer});
                // Deleted at another counter after the check: the money is taken, so the
                // member is still opened, and the success says the points went nowhere.
                if (credited == 0)
                    referrerGone = ReferrerGoneText(referrer) + QStringLiteral("，介绍人积分未增加");
            }
        }
        t.commit();
        if (notice)
            *notice = referrerGone;
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        return why.isEmpty() ? QStringLiteral("数据库错误") : why;
    }
    return {};
}
