#include "reminders/reminder_store.h"

#include <exception>

#include "data/data_module.h"
#include "data/formats.h"

namespace {
TDataModule5* Dm(TDataModule5* dm) { return dm ? dm : DataModule5; }

// Timing fields of modes 1-4, as the add dialog writes them.
void SetTiming(ReminderRow& r, const ReminderInput& in)
{
    r.txfs = in.mode;
    r.txfsmc = TimingModeName(in.mode);
    switch (static_cast<TimingMode>(in.mode)) {
    case TimingMode::Once:
        r.txsj = OnceTimingCode(in.date);
        r.txsjmc = OnceTimingText(in.date);
        break;
    case TimingMode::Weekly:
        r.txsj = WeeklyTimingCode(in.week);
        r.txsjmc = WeeklyTimingText(in.week);
        break;
    case TimingMode::Monthly:
        r.txsj = MonthlyTimingCode(in.monthDay);
        r.txsjmc = MonthlyTimingText(in.monthDay);
        break;
    case TimingMode::Yearly:
        r.txsj = YearlyTimingCode(in.month, in.day);
        r.txsjmc = YearlyTimingText(in.month, in.day);
        break;
    case TimingMode::Birthday:
        break;
    }
}
}  // namespace

QStringList ReminderListCaptions()
{
    return {QStringLiteral("提醒编号"), QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
            QStringLiteral("提醒状态"), QStringLiteral("提醒方式"), QStringLiteral("提醒时间"),
            QStringLiteral("提醒内容"), QStringLiteral("联系结果"), QStringLiteral("出生日期"),
            QStringLiteral("联系电话"), QStringLiteral("其他信息"), QStringLiteral("联系地址")};
}

QString ReminderListSql(const SqlCondition& cond)
{
    QString sql = QStringLiteral(
        "SELECT b.id AS txid, a.hykh, a.hyxm, b.ztmc, b.txfsmc, b.txsjmc, b.txnr, b.lxjg, a.csrq, a.yddh, "
        "a.qtxx, a.lxdz, b.lxzt, b.txfs, b.txsj "
        "FROM hyxx a INNER JOIN tx b ON a.hykh = b.hykh");
    if (!cond.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + cond.where;
    return sql + QStringLiteral(" ORDER BY b.id");
}

SqlCondition DueRemindersCondition() { return {QStringLiteral("b.richtime = 1"), {}}; }

SqlCondition CardRemindersCondition(const QString& cardNo) { return {QStringLiteral("b.hykh = ?"), {cardNo}}; }

SqlCondition ReminderFilter::condition() const
{
    SqlCondition c;
    QStringList parts;
    if (mode >= 1 && mode <= 5) {
        parts << QStringLiteral("b.txfs = ?");
        c.values << mode;
    }
    if (state == 0 || state == 1) {
        parts << QStringLiteral("b.lxzt = ?");
        c.values << state;
    }
    parts << QStringLiteral("b.lrrq >= ? AND b.lrrq < ?");
    c.values << DateText(from) << DayAfterText(to);
    c.where = parts.join(QStringLiteral(" AND "));
    return c;
}

SqlCondition MemberSearchCondition(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return {};
    if (AllAsciiDigits(t))
        return {QStringLiteral("hykh = ?"), {t}};
    return {QStringLiteral("hyxm = ?"), {t}};
}

QString AddReminder(const ReminderInput& in, const QDate& today, TDataModule5* dm)
{
    ReminderRow r;
    r.hykh = TrimBlanks(in.cardNo);
    r.txlx = kOtherReminderType;
    r.txlxmc = ReminderTypeName(r.txlx);
    SetTiming(r, in);
    r.txnr = TrimBlanks(in.text);
    r.lxzt = 0;
    r.ztmc = ContactStateName(0);
    r.lxjg = QStringLiteral("");
    r.lrrq = DateText(today);
    try {
        InsertReminder(r, Dm(dm));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString ModifyReminder(qint64 id, const ReminderInput& in, const QDate& today, TDataModule5* dm)
{
    TDataModule5* d = Dm(dm);
    try {
        Transaction t(d);
        const QString txnr = TrimBlanks(in.text);
        const int lxzt = in.contactState == 1 ? 1 : 0;
        const QString lxjg = TrimBlanks(in.result);
        const QString lrrq = DateText(today);
        if (in.mode == static_cast<int>(TimingMode::Birthday)) {
            QSqlQuery q;
            d->OpenSql(QStringLiteral("SELECT b.txfs, a.csrq FROM tx b LEFT JOIN hyxx a ON a.hykh = b.hykh "
                                      "WHERE b.id = ?"),
                       {id}, q);
            if (!q.isActive())
                throw DbError("reading the reminder failed");
            if (!q.next())
                return {};  // deleted meanwhile: nothing to change
            if (q.value(0).toInt() == static_cast<int>(TimingMode::Birthday)) {
                d->Exec(QStringLiteral("UPDATE tx SET txfs=?, txnr=?, lxzt=?, ztmc=?, lxjg=?, lrrq=? WHERE id=?"),
                        {in.mode, txnr, lxzt, ContactStateName(lxzt), lxjg, lrrq, id});
            } else {
                const QDate birthday = ParseDate(q.value(1));
                const QString code = BirthdayTimingCode(birthday);
                const QString text = NewMemberBirthdayTimingText(ReadBirthdaySetting(d));
                d->Exec(QStringLiteral("UPDATE tx SET txfs=?, txlx=?, txlxmc=?, txfsmc=?, txsj=?, txsjmc=?, txnr=?, "
                                       "lxzt=?, ztmc=?, lxjg=?, lrrq=? WHERE id=?"),
                        {in.mode, kBirthdayReminderType, ReminderTypeName(kBirthdayReminderType),
                         TimingModeName(in.mode), code, text, txnr, lxzt, ContactStateName(lxzt), lxjg, lrrq, id});
            }
        } else {
            ReminderRow r;
            SetTiming(r, in);
            d->Exec(QStringLiteral("UPDATE tx SET txfs=?, txlx=?, txlxmc=?, txfsmc=?, txsj=?, txsjmc=?, txnr=?, "
                                   "lxzt=?, ztmc=?, lxjg=?, lrrq=? WHERE id=?"),
                    {r.txfs, kOtherReminderType, ReminderTypeName(kOtherReminderType), r.txfsmc, r.txsj, r.txsjmc,
                     txnr, lxzt, ContactStateName(lxzt), lxjg, lrrq, id});
        }
        t.commit();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString DeleteReminder(qint64 id, TDataModule5* dm)
{
    try {
        Dm(dm)->Exec(QStringLiteral("DELETE FROM tx WHERE id=?"), {id});
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void SetDailyPopupSwitch(bool on, TDataModule5* dm)
{
    Dm(dm)->ExecSql(QStringLiteral("UPDATE mrtx SET mrtx=?"), {on ? 1 : 0});
}
