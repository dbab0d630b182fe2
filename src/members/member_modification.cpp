/*
 * Reads a member and its card account for the modify dialog, then saves only the fields the
 * operator changed. written turns one form's values into the hyxx and account column values;
 * ModifyMember computes it for the form now and for the form as first shown, and changedEdits
 * keeps each column whose two values differ, paired with the value stored at load. After checks on
 * name, passwords, points and birthday, those edits go through UpdateChangedFields inside one
 * Transaction. The account table is hyzkk for discount cards and hyczk otherwise.
 */
#include "members/member_modification.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

#include "app/clock.h"
#include "app/password.h"
#include "app/shared_values.h"
#include "app/short_code.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"

namespace {
// The kzt text for an unusable card; any other stored state loads as usable.
const QString kUnusable = QStringLiteral("不可用");

Refusal refusal(const QString& t) { return {QStringLiteral("错误"), t}; }

// The stored telephone holds the mobile, a blank and the landline; the mobile
// box gets it without the landline so that an unchanged save writes it back.
QString mobileOf(const QString& yddh, const QString& gddh)
{
    const QString phone = yddh.trimmed();
    const QString landline = gddh.trimmed();
    // Equal texts, such as both blank or a telephone holding only the landline, give an empty
    // mobile.
    if (phone == landline)
        return {};
    const QString suffix = QLatin1Char(' ') + landline;
    // e.g. yddh "A B" with gddh "B": the suffix " B" is cut and "A" remains; a telephone without
    // that suffix is returned whole.
    if (!landline.isEmpty() && phone.endsWith(suffix))
        return phone.left(phone.size() - suffix.size()).trimmed();
    return phone;
}

// One column the save may write, with the value the form gives it and the
// field's caption for a refusal. A blank optional detail is never written.
struct Written {
    const char* column;
    QString caption;
    QVariant value;
    // False keeps the column out of the save even when its value differs.
    bool writable = true;
};

// What the form's values write: hyxx and the account row, apart from the
// stamps and the password. Computed alike for the form now and as it was
// shown, so that a column is written only when its value differs.
struct WrittenRow {
    QList<Written> member, account;
};

// An invalid date becomes a null string, so an unset birthday or expiry compares and writes as
// null.
QVariant orNull(const QDate& d) { return d.isValid() ? QVariant(DateText(d)) : QVariant(QMetaType::fromType<QString>()); }

WrittenRow written(const MemberModificationInput& in, bool discount)
{
    WrittenRow w;
    const QString name = in.name.trimmed();
    QDate birthday;
    ReadBirthdayText(in.birthday, &birthday);  // checked before for the form now
    Money points;
    // Points that do not read (refused when changed) compare as typed.
    const QVariant pointsValue = ReadTypedAmount(in.points, &points) ? QVariant(points.toDouble()) : QVariant(in.points);
    // An unset join date counts as today on both forms, so it compares equal unless one form holds
    // a date.
    const QDate joinDate = in.joinDate.isValid() ? in.joinDate : Today();
    const bool unusable = in.state.trimmed() == kUnusable;
    const QString remark = in.remark.trimmed();
    // trim chooses whether the written value is trimmed; blankness is always judged on the trimmed
    // text.
    const auto optional = [](const QString& v, bool trim) {
        return Written{nullptr, {}, trim ? v.trimmed() : v, !v.trimmed().isEmpty()};
    };
    // Fills in column and caption, which optional leaves null and empty.
    const auto named = [](Written x, const char* column, const char* caption) {
        x.column = column;
        x.caption = QString::fromUtf8(caption);
        return x;
    };
    w.member = {
        {"hyxm", QStringLiteral("会员姓名"), name},
        {"xb", QStringLiteral("会员性别"), in.sex.trimmed()},
        {"csrq", QStringLiteral("出生日期"), orNull(birthday)},
        // The telephone column holds the mobile, a blank and the landline.
        {"yddh", QStringLiteral("移动电话"), in.mobile + QLatin1Char(' ') + in.landline},
        named(optional(in.employer, false), "dwzy", "单位职业"),
        named(optional(in.landline, false), "gddh", "固定电话"),
        named(optional(in.email, false), "dzyj", "电子邮件"),
        named(optional(in.idType, true), "zjlx", "证件类型"),
        named(optional(in.idNumber, false), "zjhm", "证件号码"),
        named(optional(in.address, true), "lxdz", "联系地址"),
        named(optional(in.otherInfo, true), "qtxx", "其他信息"),
        named(optional(in.idCardNo, true), "idkh", "ID卡卡内号"),
        {"kmc", QStringLiteral("卡的级别"), in.levelName.trimmed()},
        {"hyjf", QStringLiteral("会员积分"), pointsValue},
        // The state box drives the loss mark and the card state together.
        {"zxzt", QStringLiteral("当前状态"), unusable ? 1 : 0},
        {"bzxx", QStringLiteral("备注"), remark},
        {"jrrq", QStringLiteral("加入日期"), DateText(joinDate)},
    };
    w.account = {
        {"kzt", QStringLiteral("当前状态"), unusable ? kUnusable : QStringLiteral("可用")},
        {"khrq", QStringLiteral("加入日期"), DateText(joinDate)},
        {"zdsj", QStringLiteral("自动升级"), in.autoUpgrade ? QStringLiteral("1") : QStringLiteral("0")},
        {"bz", QStringLiteral("备注"), remark},
        {"jzzt", QStringLiteral("会员有效期"), in.hasExpiry ? 1 : 0},
        // Expiry cleared: the date stays as it is.
        {"jzrq", QStringLiteral("会员有效期"), orNull(in.expiry), in.hasExpiry},
    };
    // Level id and points go to the account row only for discount cards.
    if (discount) {
        w.account << Written{"kid", QStringLiteral("卡的级别"), in.levelId};
        w.account << Written{"jf", QStringLiteral("会员积分"), pointsValue};
    }
    return w;
}

// The edits of the columns whose value the operator changed, each with the
// value stored when the form was filled.
QList<FieldEdit> changedEdits(const char* table, const QList<Written>& now, const QList<Written>& shown,
                              const QVariantMap& loaded)
{
    QList<FieldEdit> edits;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const Written& w = now[i];
        const Written& s = shown[i];
        // Skipped when not writable, or when the shown entry was writable and stores the same
        // value under the column's kind; so a detail shown blank and now filled always counts as
        // changed.
        if (!w.writable || (s.writable && SameStoredValue(ColumnKind(table, w.column), w.value, s.value)))
            continue;
        // The old value comes from the row as loaded, which the save compares with the stored row
        // to detect a change made meanwhile.
        edits << FieldEdit{w.column, w.caption, loaded.value(QLatin1String(w.column)), w.value, true};
    }
    return edits;
}

// Matches by the column name's text, not by pointer.
bool changes(const QList<FieldEdit>& edits, const char* column)
{
    for (const FieldEdit& e : edits)
        if (qstrcmp(e.column, column) == 0)
            return true;
    return false;
}
}  // namespace

std::optional<MemberForModification> LoadMemberForModification(const QString& cardNo)
{
    const QString card = cardNo.trimmed();
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT hykh, hyxm, klx, klxmc, kmc, xb, csrq, dwzy, yddh, gddh, dzyj, zjlx, "
                                        "zjhm, lxdz, qtxx, idkh, jrrq, hyjf, knje, zxzt, bzxx FROM hyxx WHERE hykh = ?"),
                         {card}, q);
    // A failed statement and a missing row both give nothing.
    if (!q.isActive() || !q.next())
        return std::nullopt;
    MemberForModification m;
    m.member = RowValues(q);
    m.cardNo = StoredText(q.value(0));
    m.name = StoredText(q.value(1));
    m.klx = StoredText(q.value(2));
    m.klxmc = StoredText(q.value(3));
    m.levelName = StoredText(q.value(4));
    // Any sex other than 女, blank included, shows as 男.
    m.sex = StoredText(q.value(5)) == QStringLiteral("女") ? QStringLiteral("女") : QStringLiteral("男");
    const QDate birthday = ParseDate(q.value(6));
    m.birthday = birthday.isValid() ? DateText(birthday) : QString();
    m.employer = StoredText(q.value(7));
    // Passed untrimmed; mobileOf trims both texts itself.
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
    // Frees the first result before the account query runs.
    q.finish();

    // Load picks the account table by the stored type name, the save by the input's discount flag.
    const bool discount = m.klxmc == QStringLiteral("折扣卡");
    QSqlQuery a;
    // Both statements put kzt, zdsj, jzzt, jzrq and bz first, so indexes 0 to 4 below serve
    // either; the LEFT JOIN leaves tier null when no czk row matches kid.
    DataModule5->OpenSql(discount ? QStringLiteral("SELECT kzt, zdsj, jzzt, jzrq, bz, kid, khrq, jf FROM hyzkk WHERE hykh = ?")
                                  : QStringLiteral("SELECT h.kzt AS kzt, h.zdsj AS zdsj, h.jzzt AS jzzt, h.jzrq AS jzrq, "
                                                   "h.bz AS bz, c.kmc AS tier, h.khrq AS khrq, h.mm AS mm FROM hyczk h "
                                                   "LEFT JOIN czk c ON c.id = h.kid WHERE h.hykh = ?"),
                         {card}, a);
    if (a.isActive() && a.next()) {
        m.hasAccount = true;
        m.account = RowValues(a);
        m.state = StoredText(a.value(0)) == kUnusable ? kUnusable : QStringLiteral("可用");
        m.autoUpgrade = StoredText(a.value(1)) == QLatin1String("1");
        m.hasExpiry = StoredText(a.value(2)) == QLatin1String("1");
        m.expiry = ParseDate(a.value(3));
        m.remark = a.value(4).toString().trimmed();
        if (!discount)
            m.tierName = StoredText(a.value(5));
    } else {
        // With no account row, hasAccount stays false; the save later refuses such a member.
        m.state = QStringLiteral("可用");
    }
    return m;
}

MemberModificationOutcome ModifyMember(const MemberModificationInput& in, const MemberModificationInput& shown,
                                       const MemberForModification& loaded)
{
    MemberModificationOutcome out;
    const QString card = in.cardNo.trimmed();
    // The checks run in this order, and the first failure returns its refusal with nothing
    // written.
    if (in.name.trimmed().isEmpty()) {
        out.refusal = refusal(QStringLiteral("会员姓名不能为空！"));
        return out;
    }
    // Stored-value and count cards only: text in either box sets a new password, and both blank
    // keep the stored one.
    const bool newPassword = !in.discount && (!in.password.trimmed().isEmpty() || !in.confirmPassword.trimmed().isEmpty());
    if (!in.discount && in.password.trimmed() != in.confirmPassword.trimmed()) {
        out.refusal = refusal(QStringLiteral("密码不一致！"));
        return out;
    }
    // written runs alike on both forms, so a field differs only when the operator changed it; e.g.
    // a name retyped with surrounding blanks trims back to the shown value and is not written.
    const WrittenRow now = written(in, in.discount);
    const WrittenRow before = written(shown, in.discount);
    const char* table = in.discount ? "hyzkk" : "hyczk";
    QList<FieldEdit> member = changedEdits("hyxx", now.member, before.member, loaded.member);
    QList<FieldEdit> account = changedEdits(table, now.account, before.account, loaded.account);
    // Points shown from the database are not checked again unless edited.
    Money points;
    if (changes(member, "hyjf") && !ReadTypedAmount(in.points, &points)) {
        out.refusal = refusal(QStringLiteral("会员积分不正确！"));
        return out;
    }
    QDate birthday;
    // The birthday is checked on every save, changed or not.
    if (!ReadBirthdayText(in.birthday, &birthday)) {
        out.refusal = refusal(QStringLiteral("出生日期不正确！"));
        return out;
    }
    // One stamp goes to fdid on both the member row and the account row.
    const QString stamp = StampText(Now());

    try {
        if (newPassword) {
            // Hashed from the confirm text, which the check above made equal to the password once
            // trimmed.
            const QString hash = HashPassword(in.confirmPassword.trimmed());
            // A result that is not a hash ends as an error before the transaction starts.
            if (!IsPasswordHash(hash))
                throw std::runtime_error(PasswordHashFailedText().toStdString());
            // The old value is the mm read at load, which only the hyczk statement selects.
            account << FieldEdit{"mm", QStringLiteral("会员密码"), loaded.account.value(QStringLiteral("mm")), hash, true};
        }
        QList<QPair<const char*, QVariant>> memberStamps{{"gly", OperatorName}, {"fdid", stamp}};
        // The short code xmjm is rebuilt only when the name is written.
        if (changes(member, "hyxm"))
            memberStamps << qMakePair("xmjm", QVariant(MakeShortCode(in.name.trimmed())));

        // Left without commit, as by the refusal return or a throw, the guard rolls back.
        Transaction t;
        // The member and its account are read inside the write lock.
        const QString gone = MemberGoneText(card);
        // A missing member throws RowGone, reported as an error with rowChangedOrGone set.
        if (!DataModule5->Scalar(QStringLiteral("SELECT 1 FROM hyxx WHERE hykh = ?"), {card}).isValid())
            throw RowGone(gone.toStdString());
        if (!DataModule5->Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE hykh = ?").arg(QLatin1String(table)), {card})
                 .isValid()) {
            // A missing account row is a refusal, and rowChangedOrGone stays false.
            out.refusal = refusal(QStringLiteral("该会员卡账户不存在，不能修改！"));
            return out;
        }
        // The member row goes first, then the account, each checked against the values loaded.
        UpdateChangedFields("hyxx", "hykh", card, member, gone, memberStamps);
        UpdateChangedFields(table, "hykh", card, account, gone, {{"fdid", stamp}});
        t.commit();
    } catch (const RowChangedMeanwhile& e) {
        // The guard rolled back what was written.
        out.refusal = Refusal{QStringLiteral("提示"), QString::fromUtf8(e.what())};
        // Set so the list the member came from is read again.
        out.rowChangedOrGone = true;
    } catch (const RowGone& e) {
        out.error = QString::fromUtf8(e.what());
        out.rowChangedOrGone = true;
    } catch (const std::exception& e) {
        out.error = QString::fromUtf8(e.what());
        // An exception without text still leaves a non-empty error, so ok() reports the failure.
        if (out.error.isEmpty())
            out.error = QStringLiteral("未知错误");
    }
    return out;
}


