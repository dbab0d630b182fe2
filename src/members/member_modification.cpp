#include "members/member_modification.h"

#include <QSqlQuery>
#include <stdexcept>

#include "app/clock.h"
#include "app/password.h"
#include "app/shared_values.h"
#include "app/short_code.h"
#include "data/data_module.h"
#include "data/formats.h"

namespace {
const QString kUnusable = QStringLiteral("不可用");

Refusal refusal(const QString& t) { return {QStringLiteral("错误"), t}; }

// The stored telephone holds the mobile, a blank and the landline; the mobile
// box gets it without the landline so that an unchanged save writes it back.
QString mobileOf(const QString& yddh, const QString& gddh)
{
    const QString phone = yddh.trimmed();
    const QString landline = gddh.trimmed();
    if (phone == landline)
        return {};
    const QString suffix = QLatin1Char(' ') + landline;
    if (!landline.isEmpty() && phone.endsWith(suffix))
        return phone.left(phone.size() - suffix.size()).trimmed();
    return phone;
}
}  // namespace

std::optional<MemberForModification> LoadMemberForModification(const QString& cardNo)
{
    const QString card = cardNo.trimmed();
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT hykh, hyxm, klx, klxmc, kmc, xb, csrq, dwzy, yddh, gddh, dzyj, zjlx, "
                                        "zjhm, lxdz, qtxx, idkh, jrrq, hyjf, knje FROM hyxx WHERE hykh = ?"),
                         {card}, q);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    MemberForModification m;
    m.cardNo = StoredText(q.value(0));
    m.name = StoredText(q.value(1));
    m.klx = StoredText(q.value(2));
    m.klxmc = StoredText(q.value(3));
    m.levelName = StoredText(q.value(4));
    m.sex = StoredText(q.value(5)) == QStringLiteral("女") ? QStringLiteral("女") : QStringLiteral("男");
    const QDate birthday = ParseDate(q.value(6));
    m.birthday = birthday.isValid() ? DateText(birthday) : QString();
    m.employer = StoredText(q.value(7));
    m.mobile = mobileOf(q.value(8).toString(), q.value(9).toString());
    m.landline = StoredText(q.value(9));
    m.email = StoredText(q.value(10));
    m.idType = StoredText(q.value(11));
    m.idNumber = StoredText(q.value(12));
    m.address = StoredText(q.value(13));
    m.otherInfo = StoredText(q.value(14));
    m.idCardNo = StoredText(q.value(15));
    m.joinDate = ParseDate(q.value(16));
    m.points = StoredText(q.value(17));
    m.balance = StoredText(q.value(18));
    q.finish();

    const bool discount = m.klxmc == QStringLiteral("折扣卡");
    QSqlQuery a;
    DataModule5->OpenSql(discount ? QStringLiteral("SELECT kzt, zdsj, jzzt, jzrq, bz, kid FROM hyzkk WHERE hykh = ?")
                                  : QStringLiteral("SELECT h.kzt AS kzt, h.zdsj AS zdsj, h.jzzt AS jzzt, h.jzrq AS jzrq, "
                                                   "h.bz AS bz, c.kmc AS tier FROM hyczk h LEFT JOIN czk c "
                                                   "ON c.id = h.kid WHERE h.hykh = ?"),
                         {card}, a);
    if (a.isActive() && a.next()) {
        m.hasAccount = true;
        m.state = StoredText(a.value(0)) == kUnusable ? kUnusable : QStringLiteral("可用");
        m.autoUpgrade = StoredText(a.value(1)) == QLatin1String("1");
        m.hasExpiry = StoredText(a.value(2)) == QLatin1String("1");
        m.expiry = ParseDate(a.value(3));
        m.remark = a.value(4).toString().trimmed();
        if (!discount)
            m.tierName = StoredText(a.value(5));
    } else {
        m.state = QStringLiteral("可用");
    }
    return m;
}

MemberModificationOutcome ModifyMember(const MemberModificationInput& in)
{
    MemberModificationOutcome out;
    const QString card = in.cardNo.trimmed();
    const QString name = in.name.trimmed();
    if (name.isEmpty()) {
        out.refusal = refusal(QStringLiteral("会员姓名不能为空！"));
        return out;
    }
    if (!in.discount && in.password.trimmed() != in.confirmPassword.trimmed()) {
        out.refusal = refusal(QStringLiteral("密码不一致！"));
        return out;
    }
    Money points;
    if (!ReadTypedAmount(in.points, &points)) {
        out.refusal = refusal(QStringLiteral("会员积分不正确！"));
        return out;
    }
    QDate birthday;
    if (!ReadBirthdayText(in.birthday, &birthday)) {
        out.refusal = refusal(QStringLiteral("出生日期不正确！"));
        return out;
    }
    const QDate joinDate = in.joinDate.isValid() ? in.joinDate : Today();
    const QString stamp = StampText(Now());
    const QString state = in.state.trimmed() == kUnusable ? kUnusable : QStringLiteral("可用");
    const QString upgrade = in.autoUpgrade ? QStringLiteral("1") : QStringLiteral("0");
    const QString remark = in.remark.trimmed();
    const QString account = in.discount ? QStringLiteral("hyzkk") : QStringLiteral("hyczk");

    try {
        Transaction t;
        // The account row is read inside the write lock: no half-written member.
        if (DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE hykh = ?").arg(account), {card}).toInt() == 0) {
            out.refusal = refusal(QStringLiteral("该会员卡账户不存在，不能修改！"));
            return out;
        }
        // Details as the add-member save writes them: optional ones only when given.
        QString sql = QStringLiteral("UPDATE hyxx SET hyxm = ?, xmjm = ?, xb = ?, csrq = ?, yddh = ?");
        QVariantList values{name, MakeShortCode(name), in.sex.trimmed(),
                            birthday.isValid() ? QVariant(DateText(birthday)) : QVariant(QMetaType::fromType<QString>()),
                            in.mobile + QLatin1Char(' ') + in.landline};
        const struct {
            const char* column;
            const QString& value;
            bool trim;
        } optional[] = {{"dwzy", in.employer, false}, {"gddh", in.landline, false}, {"dzyj", in.email, false},
                        {"zjlx", in.idType, true},    {"zjhm", in.idNumber, false}, {"lxdz", in.address, true},
                        {"qtxx", in.otherInfo, true}, {"idkh", in.idCardNo, true}};
        for (const auto& o : optional) {
            if (o.value.trimmed().isEmpty())
                continue;
            sql += QStringLiteral(", %1 = ?").arg(QLatin1String(o.column));
            values << (o.trim ? o.value.trimmed() : o.value);
        }
        sql += QStringLiteral(", kmc = ?, hyjf = ?, zxzt = ?, bzxx = ?, jrrq = ?, gly = ?, fdid = ? WHERE hykh = ?");
        values << in.levelName.trimmed() << points.toDouble() << (state == kUnusable ? 1 : 0) << remark
               << DateText(joinDate) << OperatorName << stamp << card;
        DataModule5->Exec(sql, values);

        QString accountSql = QStringLiteral("UPDATE %1 SET kzt = ?, khrq = ?, zdsj = ?, bz = ?, jzzt = ?, fdid = ?")
                                 .arg(account);
        QVariantList accountValues{state, DateText(joinDate), upgrade, remark, in.hasExpiry ? 1 : 0, stamp};
        if (in.hasExpiry) {
            accountSql += QStringLiteral(", jzrq = ?");
            accountValues << DateText(in.expiry);
        }
        if (in.discount) {
            accountSql += QStringLiteral(", kid = ?, jf = ?");
            accountValues << in.levelId << points.toDouble();
        } else if (!in.password.trimmed().isEmpty() || !in.confirmPassword.trimmed().isEmpty()) {
            accountSql += QStringLiteral(", mm = ?");
            const QString hash = HashPassword(in.confirmPassword.trimmed());
            if (!IsPasswordHash(hash))
                throw std::runtime_error(PasswordHashFailedText().toStdString());
            accountValues << hash;
        }
        accountSql += QStringLiteral(" WHERE hykh = ?");
        accountValues << card;
        DataModule5->Exec(accountSql, accountValues);
        t.commit();
    } catch (const std::exception& e) {
        out.error = QString::fromUtf8(e.what());
        if (out.error.isEmpty())
            out.error = QStringLiteral("未知错误");
    }
    return out;
}
