#pragma once
// The reminder row of `tx` as a model: its codes and display texts, the
// birthday setting of `srtx`, and which reminders are due on a given day.
#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <array>

class TDataModule5;

// --- small readers shared by the reminder forms -----------------------------

// Removes the characters up to U+0020 (blank, tab, CR, LF) at both ends and
// nothing else: QString::trimmed() would also eat U+3000 and U+00A0.
QString TrimBlanks(const QString& text);
// Reads a whole number: blanks trimmed, base 10 (so "0315" is 315, never octal),
// 64-bit. *ok is false for anything else, including an empty text.
qint64 ParseWholeNumber(const QString& text, bool* ok = nullptr);

// --- codes and names ----------------------------------------------------------

// `txlx`: "0" birthday reminder, "1" any other reminder.
inline const QString kBirthdayReminderType = QStringLiteral("0");
inline const QString kOtherReminderType = QStringLiteral("1");
// "生日提醒" for "0", "其他提醒" for "1", empty otherwise.
QString ReminderTypeName(const QString& txlx);

// `txfs`: the timing mode.
enum class TimingMode : int { Once = 1, Weekly = 2, Monthly = 3, Yearly = 4, Birthday = 5 };
// `txfsmc`: "一次性", "每周", "每月", "每年", "生日提醒"; empty for another number.
QString TimingModeName(int txfs);

// `lxzt` 0 / 1 and its `ztmc` "未联系" / "已联系".
QString ContactStateName(int lxzt);

// The text that a birthday reminder written for a new member holds in `txnr`.
inline const QString kBirthdayReminderText = QStringLiteral("生日提醒");

// --- timing codes (`txsj`) and their display texts (`txsjmc`) ---------------

// Once: the date as yyyy-MM-dd, code and text alike.
QString OnceTimingCode(const QDate& date);
QString OnceTimingText(const QDate& date);

// Weekly: seven flags, Monday first. Code "1000001"; text the numerals of the
// chosen days ("一七"), empty when none is chosen.
using WeekFlags = std::array<bool, 7>;
QString WeeklyTimingCode(const WeekFlags& mondayFirst);
QString WeeklyTimingText(const WeekFlags& mondayFirst);
// Reads a weekly code back; false unless it is exactly seven characters after trimming.
bool ParseWeeklyTimingCode(const QString& code, WeekFlags* flags);

// Monthly: day 1-31. Code "15", text "15号".
QString MonthlyTimingCode(int day);
QString MonthlyTimingText(int day);

// Yearly: code MMDD ("0315"), text "3月15号".
QString YearlyTimingCode(int month, int day);
QString YearlyTimingText(int month, int day);

// Birthday: code the birthday's MMDD ("0507"), or "0000" for an invalid
// (absent) birthday, which is never due.
QString BirthdayTimingCode(const QDate& birthday);
// "生日前" + lead days + "天" ("生日前3天", "生日前0天").
QString BirthdayTimingText(int leadDays);
// The text the settings page writes for 0 lead days.
inline const QString kBirthdayOnTheDayText = QStringLiteral("生日当天");

// --- the birthday setting (`srtx`) --------------------------------------------

struct BirthdaySetting {
    bool present = false;  // `srtx` has a row
    bool on = false;       // its `zt`, trimmed, is "1"
    int leadDays = 0;      // its `srtx` (0 when unreadable)
};
// Reads the first `srtx` row; a failed read counts as no row.
BirthdaySetting ReadBirthdaySetting(TDataModule5* dm = nullptr);
// The `txsjmc` of a new member's birthday reminder: "生日前N天" with the
// setting's lead days when it is on, else "生日前0天" (never "生日当天").
QString NewMemberBirthdayTimingText(const BirthdaySetting& setting);

// --- a whole reminder row -------------------------------------------------------

struct ReminderRow {
    QString hykh;
    QString txlx;
    QString txlxmc;
    int txfs = 0;
    QString txfsmc;
    QString txsj;
    QString txsjmc;
    QString txnr;
    int lxzt = 0;
    QString ztmc;
    QString lxjg;
    QString lrrq;  // yyyy-MM-dd
};

// The birthday reminder every new member gets: type "0", mode 5, code from the
// birthday (invalid date = none, "0000"), not contacted, entered today.
ReminderRow NewMemberBirthdayReminder(const QString& cardNo, const QDate& birthday,
                                      const BirthdaySetting& setting, const QDate& today);
// Inserts the row (richtime 0) and returns its id. Throws DbError on failure,
// so inside a Transaction the whole operation rolls back.
qint64 InsertReminder(const ReminderRow& row, TDataModule5* dm = nullptr);

// --- due today ------------------------------------------------------------------

// Whether a reminder of mode txfs with code txsj is due on today. Birthday
// reminders count only with the setting on; a code that cannot be read
// (not a whole number, a weekly code not of seven characters) is not due.
bool IsDueToday(int txfs, const QString& txsj, const QDate& today, const BirthdaySetting& birthday);

// Recomputes `tx.richtime` for every reminder and gives the list of those
// due, joined with their members.
class DueTodayService {
public:
    explicit DueTodayService(TDataModule5* dm = nullptr);

    // Resets every flag, marks the rows due on today and commits, all in one
    // transaction. False when that failed (another counter held the write
    // lock past the wait, say): then nothing has changed, and the flags stored
    // by the last run that succeeded, of an earlier day perhaps, count as due.
    bool recompute(const QDate& today);
    // As above with today's date from the clock.
    bool recompute();
    bool succeeded() const { return m_ok; }
    // Ids of the reminders marked by the last successful run, in id order
    // (members or not).
    const QList<qint64>& dueIds() const { return m_dueIds; }

    // Opens the due list as stored (every member column, then the reminder's
    // columns with `b.id AS txid` and `b.hykh AS txhykh`) into q, whether the
    // last run succeeded or not. False, q inactive, when the statement failed.
    // Only reminders whose card belongs to a member are listed.
    bool openDueList(QSqlQuery& q) const;
    // The statement behind openDueList, for a model that runs it itself.
    static QString dueListSql();

private:
    TDataModule5* m_dm;
    bool m_ok = false;
    QList<qint64> m_dueIds;
};
