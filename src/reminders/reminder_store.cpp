/*
 * Turns the reminder dialogs' input into tx rows and the reminder centre's list queries. The
 * condition builders return a where text with ? placeholders and the values to bind in the same
 * order, and ReminderListSql only places the text, leaving the binding to the caller. AddReminder
 * and ModifyReminder both fill the timing columns through SetTiming, and ModifyReminder compares
 * the dialog's fields against the values it showed, so that it writes only what the user changed.
 * Writes report failure as an error text or a SaveResult instead of letting an exception out.
 */
#include "reminders/reminder_store.h"

#include <QSqlQuery>
#include <exception>

#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"

namespace {
// A null argument means the shared DataModule5.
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
        // The birthday mode has no controls, so txsj and txsjmc keep whatever the row already
        // holds.
        break;
    }
}

// Whether two states of the dialog give the same timing: the mode, and the
// controls of that mode's panel (the birthday panel has none).
bool SameTiming(const ReminderInput& a, const ReminderInput& b)
{
    if (a.mode != b.mode)
        return false;
    switch (static_cast<TimingMode>(a.mode)) {
    case TimingMode::Once:
        return a.date == b.date;
    case TimingMode::Weekly:
        return a.week == b.week;
    case TimingMode::Monthly:
        return a.monthDay == b.monthDay;
    case TimingMode::Yearly:
        return a.month == b.month && a.day == b.day;
    case TimingMode::Birthday:
        // Only the mode is compared, since the birthday panel has no fields.
        return true;
    }
    // A mode outside 1-5 compares as the same once the modes match.
    return true;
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
    // Any other mode, such as 0, adds no mode clause, so all modes are listed.
    if (mode >= 1 && mode <= 5) {
        parts << QStringLiteral("b.txfs = ?");
        c.values << mode;
    }
    if (state == 0 || state == 1) {
        parts << QStringLiteral("b.lxzt = ?");
        c.values << state;
    }
    // The date range is always applied. lrrq is yyyy-MM-dd text, so it compares in date order. The
    // upper bound is the day after to, exclusive, so the whole of to is included, e.g. from 1
    // March to 31 March gives lrrq >= "…-03-01" and lrrq < "…-04-01".
    parts << QStringLiteral("b.lrrq >= ? AND b.lrrq < ?");
    c.values << DateText(from) << DayAfterText(to);
    c.where = parts.join(QStringLiteral(" AND "));
    return c;
}

SqlCondition MemberSearchCondition(const QString& text)
{
    const QString t = TrimBlanks(text);
    // A default condition has an empty where, which lists every member.
    if (t.isEmpty())
        return {};
    // A text AllAsciiDigits accepts is compared as text, so "00123" finds only card "00123" and
    // not "123".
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
    // Any mode the input carries is written, but only modes 1-4 get timing columns.
    SetTiming(r, in);
    r.txnr = TrimBlanks(in.text);
    r.lxzt = 0;
    r.ztmc = ContactStateName(0);
    r.lxjg = QStringLiteral("");
    r.lrrq = DateText(today);
    TDataModule5* d = Dm(dm);
    try {
        Transaction t(d);
        // The member was chosen from a search a while ago: a reminder of a
        // member deleted since would never be listed.
        if (!d->Scalar(QStringLiteral("SELECT 1 FROM hyxx WHERE hykh = ?"), {r.hykh}).isValid())
            throw RowGone(MemberGoneText(r.hykh).toStdString());
        // A failed insert throws inside the transaction, so the member check and the insert
        // succeed or fail together.
        InsertReminder(r, d);
        t.commit();
    } catch (const std::exception& e) {
        // Every failure, a vanished member included, comes back as the exception's text read as
        // UTF-8; an empty result means saved.
        return QString::fromUtf8(e.what());
    }
    return {};
}

std::optional<StoredReminder> ReadReminder(qint64 id)
{
    std::optional<StoredReminder> r;
    // The member may be gone while its reminder stays: the reminder is still there.
    DataModule5->ForEachRow(QStringLiteral("SELECT b.hykh, a.hyxm, b.lxzt, b.txnr, b.lxjg, b.txfs, b.txsj, a.csrq "
                                           "FROM tx b LEFT JOIN hyxx a ON a.hykh = b.hykh WHERE b.id = ?"),
                            {id}, [&](const QSqlQuery& q) {
                                r = StoredReminder{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                                                   q.value(3).toString(), q.value(4).toString(), q.value(5).toInt(),
                                                   q.value(6).toString(), q.value(7).toString()};
                            });
    return r;
}

SaveResult ModifyReminder(qint64 id, const ShownReminder& shown, const ReminderInput& in, const QDate& today)
{
    return SaveInTransaction([&]() -> QString {
        // The same "gone" text is used when the row vanished during the birthday read and when
        // UpdateChangedFields finds no row.
        const QString gone = GoneText(QStringLiteral("提醒“%1”").arg(id));
        const ReminderInput& before = shown.fields;
        QList<FieldEdit> edits;
        // lrrq is set to today on every save, changed fields or not.
        QList<QPair<const char*, QVariant>> always{{"lrrq", DateText(today)}};

        const QString txnr = TrimBlanks(in.text);
        // Each edit carries the value shown when the dialog opened, so UpdateChangedFields can
        // refuse when another counter changed that column since.
        if (txnr != TrimBlanks(before.text))
            edits << FieldEdit{"txnr", QStringLiteral("提醒内容"), shown.txnr, txnr, true};
        const int lxzt = in.contactState == 1 ? 1 : 0;
        // Both sides are first reduced to 0 or 1, so a change from 2 to 0 in the dialog's state is
        // no change.
        if (lxzt != (before.contactState == 1 ? 1 : 0)) {
            // As the dialog reads it: 1 is contacted, anything else (NULL too) not.
            edits << FieldEdit{"lxzt", QStringLiteral("提醒状态"), shown.lxzt, lxzt, true, StoredKind::FlagOne};
            always.append({"ztmc", ContactStateName(lxzt)});
        }
        const QString lxjg = TrimBlanks(in.result);
        if (lxjg != TrimBlanks(before.result))
            edits << FieldEdit{"lxjg", QStringLiteral("联系结果"), shown.lxjg, lxjg, true};

        if (!SameTiming(in, before)) {
            // Mode and code are edited together. The name columns follow them as "always" fields,
            // since they only mirror the codes.
            edits << FieldEdit{"txfs", QStringLiteral("提醒方式"), shown.txfs, in.mode, true};
            if (in.mode == static_cast<int>(TimingMode::Birthday)) {
                // Whether the stored reminder already is a birthday reminder,
                // and the member's birthday, as they are now.
                bool found = false;
                int storedMode = 0;
                QDate birthday;
                // The stored row is read again now, not as shown, because another counter may have
                // made it a birthday reminder meanwhile.
                DataModule5->ForEachRow(QStringLiteral("SELECT b.txfs, a.csrq FROM tx b LEFT JOIN hyxx a "
                                                       "ON a.hykh = b.hykh WHERE b.id = ?"),
                                        {id}, [&](const QSqlQuery& q) {
                                            found = true;
                                            storedMode = q.value(0).toInt();
                                            birthday = ParseDate(q.value(1));
                                        });
                if (!found)
                    throw RowGone(gone.toStdString());
                // A reminder already stored as mode 5 gets only the txfs edit and keeps its code
                // and texts.
                if (storedMode != static_cast<int>(TimingMode::Birthday)) {
                    // An unreadable or absent birthday gives the code "0000", which is never due.
                    edits << FieldEdit{"txsj", QStringLiteral("提醒时间"), shown.txsj, BirthdayTimingCode(birthday), true};
                    always.append({"txlx", kBirthdayReminderType});
                    always.append({"txlxmc", ReminderTypeName(kBirthdayReminderType)});
                    always.append({"txfsmc", TimingModeName(in.mode)});
                    always.append({"txsjmc", NewMemberBirthdayTimingText(ReadBirthdaySetting(DataModule5))});
                }
            } else {
                ReminderRow r;
                SetTiming(r, in);
                edits << FieldEdit{"txsj", QStringLiteral("提醒时间"), shown.txsj, r.txsj, true};
                always.append({"txlx", kOtherReminderType});
                always.append({"txlxmc", ReminderTypeName(kOtherReminderType)});
                always.append({"txfsmc", r.txfsmc});
                always.append({"txsjmc", r.txsjmc});
            }
        }
        // Edits and always fields go out together in one update of row id.
        UpdateChangedFields("tx", "id", id, edits, gone, always);
        return {};
    });
}

SaveResult DeleteReminder(qint64 id)
{
    try {
        // The gone text is what the caller sees when no row was deleted.
        ExecOnRow(QStringLiteral("DELETE FROM tx WHERE id=?"), {id}, GoneText(QStringLiteral("提醒“%1”").arg(id)));
    } catch (const std::exception& e) {
        return SaveResultOf(e);
    }
    return {};
}

QString SetDailyPopupSwitch(bool on, TDataModule5* dm)
{
    try {
        // An update without a where clause sets every mrtx row and inserts none.
        Dm(dm)->Exec(QStringLiteral("UPDATE mrtx SET mrtx=?"), {on ? 1 : 0});
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
