/*
 * Builds the code and display text stored for each reminder timing mode, reads the birthday
 * setting, and decides which reminders fall due on a day. IsDueToday is the single test of one
 * timing code against a date; DueTodayService::recompute runs it over every row of each mode
 * inside one transaction and stores the answer in tx.richtime. The due list is then read back
 * through that stored flag, so a caller runs recompute before openDueList. When no data module is
 * passed in, every function here falls back to the shared DataModule5.
 */
#include "reminders/reminder_model.h"

#include "app/clock.h"
#include "data/data_module.h"
#include "data/formats.h"

#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>

namespace {

// A null argument means the application's shared data module, so callers and tests may pass their
// own or none.
TDataModule5* Dm(TDataModule5* dm) { return dm ? dm : DataModule5; }

const char* const kWeekdayNumerals[7] = {"一", "二", "三", "四", "五", "六", "七"};

}  // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Any code unit up to U+0020 counts as blank, control characters included; an all-blank text
    // leaves from equal to to and gives an empty string.
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

qint64 ParseWholeNumber(const QString& text, bool* ok)
{
    bool good = false;
    const QString t = TrimBlanks(text);
    qint64 v = 0;
    // Only an optional sign and ASCII digits: toLongLong alone would accept
    // other digit forms depending on the locale.
    bool digits = !t.isEmpty();
    for (qsizetype i = 0; i < t.size() && digits; ++i) {
        const QChar c = t.at(i);
        // A sign is allowed only in front and only with something after it: "+" or "-" alone, or
        // "1-2", ends with digits false.
        if ((c == u'-' || c == u'+') && i == 0 && t.size() > 1)
            continue;
        digits = c >= u'0' && c <= u'9';
    }
    if (digits)
        v = t.toLongLong(&good, 10);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

QString ReminderTypeName(const QString& txlx)
{
    if (txlx == kBirthdayReminderType)
        return QStringLiteral("生日提醒");
    if (txlx == kOtherReminderType)
        return QStringLiteral("其他提醒");
    return {};
}

QString TimingModeName(int txfs)
{
    switch (static_cast<TimingMode>(txfs)) {
    case TimingMode::Once: return QStringLiteral("一次性");
    case TimingMode::Weekly: return QStringLiteral("每周");
    case TimingMode::Monthly: return QStringLiteral("每月");
    case TimingMode::Yearly: return QStringLiteral("每年");
    case TimingMode::Birthday: return QStringLiteral("生日提醒");
    }
    return {};
}

QString ContactStateName(int lxzt)
{
    return lxzt == 1 ? QStringLiteral("已联系") : QStringLiteral("未联系");
}

QString OnceTimingCode(const QDate& date) { return DateText(date); }
QString OnceTimingText(const QDate& date) { return DateText(date); }

QString WeeklyTimingCode(const WeekFlags& mondayFirst)
{
    QString code;
    for (bool f : mondayFirst)
        code += f ? u'1' : u'0';
    return code;
}

QString WeeklyTimingText(const WeekFlags& mondayFirst)
{
    QString text;
    for (int i = 0; i < 7; ++i)
        if (mondayFirst[i])
            text += QString::fromUtf8(kWeekdayNumerals[i]);
    return text;
}

bool ParseWeeklyTimingCode(const QString& code, WeekFlags* flags)
{
    const QString t = TrimBlanks(code);
    // Only the length is checked: any character other than '1' reads as a day not chosen.
    if (t.size() != 7)
        return false;
    // A null flags pointer only validates the code.
    if (flags)
        for (int i = 0; i < 7; ++i)
            (*flags)[i] = t.at(i) == u'1';
    return true;
}

QString MonthlyTimingCode(int day) { return QString::number(day); }
QString MonthlyTimingText(int day) { return QString::number(day) + QStringLiteral("号"); }

QString YearlyTimingCode(int month, int day)
{
    // Month and day each padded to two digits, e.g. 3 and 15 give "0315", which IsDueToday later
    // reads as 315.
    return QStringLiteral("%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString YearlyTimingText(int month, int day)
{
    return QString::number(month) + QStringLiteral("月") + QString::number(day) + QStringLiteral("号");
}

QString BirthdayTimingCode(const QDate& birthday)
{
    // "0000" reads as 0, which no month*100+day (at least 101) ever equals, so such a reminder is
    // never due.
    if (!birthday.isValid())
        return QStringLiteral("0000");
    return YearlyTimingCode(birthday.month(), birthday.day());
}

QString BirthdayTimingText(int leadDays)
{
    return QStringLiteral("生日前") + QString::number(leadDays) + QStringLiteral("天");
}

BirthdaySetting ReadBirthdaySetting(TDataModule5* dm)
{
    BirthdaySetting s;
    QSqlQuery q;
    Dm(dm)->OpenSql(QStringLiteral("SELECT zt, srtx FROM srtx"), {}, q);
    // Only the first row is read; no row, or a query that did not run, leaves present false.
    if (!q.isActive() || !q.next())
        return s;
    s.present = true;
    s.on = TrimBlanks(q.value(0).toString()) == QStringLiteral("1");
    const QString n = TrimBlanks(q.value(1).toString());
    if (n.isEmpty())
        return s;  // no value reads as 0 lead days
    bool ok = false;
    const qint64 days = ParseWholeNumber(n, &ok);
    // The settings page keeps it within 0..10000; a value beyond any date
    // range is unreadable, and then no birthday reminder is due.
    if (ok && days >= -1000000 && days <= 1000000)
        s.leadDays = static_cast<int>(days);
    else
        s.on = false;
    return s;
}

QString NewMemberBirthdayTimingText(const BirthdaySetting& setting)
{
    // When the setting is absent or off the text still says 0 lead days.
    return BirthdayTimingText(setting.present && setting.on ? setting.leadDays : 0);
}

ReminderRow NewMemberBirthdayReminder(const QString& cardNo, const QDate& birthday,
                                      const BirthdaySetting& setting, const QDate& today)
{
    ReminderRow r;
    r.hykh = cardNo;
    r.txlx = kBirthdayReminderType;
    r.txlxmc = ReminderTypeName(r.txlx);
    r.txfs = static_cast<int>(TimingMode::Birthday);
    r.txfsmc = TimingModeName(r.txfs);
    // An invalid birthday gives the never-due code "0000".
    r.txsj = BirthdayTimingCode(birthday);
    r.txsjmc = NewMemberBirthdayTimingText(setting);
    r.txnr = kBirthdayReminderText;
    r.lxzt = 0;
    r.ztmc = ContactStateName(0);
    r.lrrq = DateText(today);
    return r;
}

qint64 InsertReminder(const ReminderRow& r, TDataModule5* dm)
{
    TDataModule5* d = Dm(dm);
    // txsj is bound as text: "0000001" and "0305" must keep their zeros.
    d->Exec(QStringLiteral("INSERT INTO tx (hykh, txlx, txlxmc, txfs, txfsmc, txsj, txsjmc, txnr, "
                           "lxzt, ztmc, lxjg, lrrq, richtime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0)"),
            {r.hykh, r.txlx, r.txlxmc, r.txfs, r.txfsmc, r.txsj, r.txsjmc, r.txnr,
             r.lxzt, r.ztmc, r.lxjg.isNull() ? QStringLiteral("") : r.lxjg, r.lrrq});
    // The id comes from the data module right after its insert, so no other statement on it may
    // run in between.
    return d->LastInsertId();
}

bool IsDueToday(int txfs, const QString& txsj, const QDate& today, const BirthdaySetting& birthday)
{
    // An invalid day makes every mode not due, even a once reminder whose code would otherwise
    // compare.
    if (!today.isValid())
        return false;
    bool ok = false;
    switch (static_cast<TimingMode>(txfs)) {
    case TimingMode::Once:
        return TrimBlanks(txsj) == DateText(today);
    case TimingMode::Weekly: {
        WeekFlags flags{};
        if (!ParseWeeklyTimingCode(txsj, &flags))
            return false;
        // dayOfWeek is 1..7, so the index stays in 0..6 for a valid date.
        return flags[today.dayOfWeek() - 1];  // dayOfWeek: 1 Monday .. 7 Sunday
    }
    case TimingMode::Monthly: {
        const qint64 day = ParseWholeNumber(txsj, &ok);
        return ok && day == today.day();
    }
    case TimingMode::Yearly: {
        const qint64 md = ParseWholeNumber(txsj, &ok);
        // E.g. code "0315" parses to 315 and matches only on 15 March, when month*100+day is
        // 3*100+15.
        return ok && md == today.month() * 100 + today.day();
    }
    case TimingMode::Birthday: {
        if (!birthday.present || !birthday.on)
            return false;
        const qint64 md = ParseWholeNumber(txsj, &ok);
        if (!ok)
            return false;
        // The leap year that counts is the target date's.
        const QDate target = today.addDays(birthday.leadDays);
        return target.isValid() && md == target.month() * 100 + target.day();
    }
    }
    return false;
}

DueTodayService::DueTodayService(TDataModule5* dm) : m_dm(Dm(dm)) {}

bool DueTodayService::recompute() { return recompute(Today()); }

bool DueTodayService::recompute(const QDate& today)
{
    // Both are cleared first, so after a failed run succeeded() is false and dueIds() is empty
    // even though the stored flags are left as they were.
    m_ok = false;
    m_dueIds.clear();
    if (!m_dm || !m_dm->IsOpen())
        return false;
    QList<qint64> due;
    try {
        Transaction t(m_dm);
        // Only the rows marked last time: the index on richtime finds them.
        m_dm->Exec(QStringLiteral("UPDATE tx SET richtime=0 WHERE richtime=1"));

        // Modes in the order birthday, once, weekly, monthly, yearly. A read
        // that fails leaves its mode with nothing due; the others go on.
        const BirthdaySetting birthday = ReadBirthdaySetting(m_dm);
        const int modes[] = {5, 1, 2, 3, 4};
        for (int mode : modes) {
            // With the setting absent or off IsDueToday would answer false for every birthday row,
            // so their query is skipped.
            if (mode == 5 && !(birthday.present && birthday.on))
                continue;
            QSqlQuery q;
            m_dm->OpenSql(QStringLiteral("SELECT id, txsj FROM tx WHERE txfs=? ORDER BY id"), {mode}, q);
            // A query that did not run is inactive, so its mode contributes nothing.
            while (q.isActive() && q.next()) {
                if (IsDueToday(mode, q.value(1).toString(), today, birthday))
                    due.append(q.value(0).toLongLong());
            }
        }
        // All rows are marked only after every mode has been read, within the same transaction, so
        // the reset and the marks commit together.
        for (qint64 id : std::as_const(due))
            m_dm->Exec(QStringLiteral("UPDATE tx SET richtime=1 WHERE id=?"), {id});
        t.commit();
    } catch (const std::exception& e) {
        std::cerr << "due-today computation failed: " << e.what() << std::endl;
        // An exception thrown before commit() leaves the transaction uncommitted, and the ids
        // gathered so far are dropped.
        return false;
    }
    // The ids were gathered mode by mode, so they are not in id order: birthday id 9 followed by
    // once id 2 gives [9, 2], sorted to [2, 9].
    std::sort(due.begin(), due.end());
    m_dueIds = due;
    m_ok = true;
    return true;
}

QString DueTodayService::dueListSql()
{
    return QStringLiteral(
        "SELECT a.hykh, a.hyxm, a.xmjm, a.xb, a.csrq, a.dwzy, a.yddh, a.gddh, a.dzyj, a.zjlx, a.zjhm, "
        "a.lxdz, a.qtxx, a.idkh, a.klx, a.klxmc, a.kmc, a.knje, a.hyjf, a.hyje, a.syje, a.zxzt, "
        "a.bzxx, a.jrrq, a.gly, a.fdid, a.fid, a.id, a.bz, "
        "b.id AS txid, b.hykh AS txhykh, b.txlx, b.txlxmc, b.txfs, b.txfsmc, b.txsj, b.txsjmc, "
        "b.txnr, b.lxzt, b.ztmc, b.lxjg, b.lrrq, b.richtime "
        "FROM hyxx a INNER JOIN tx b ON a.hykh = b.hykh "
        "WHERE b.richtime = 1 ORDER BY b.id");
}

bool DueTodayService::openDueList(QSqlQuery& q) const
{
    if (!m_dm || !m_dm->IsOpen()) {
        // Resets q so the caller never reads a query left over from an earlier call.
        q = QSqlQuery();
        return false;
    }
    m_dm->OpenSql(dueListSql(), {}, q);
    return q.isActive();
}
