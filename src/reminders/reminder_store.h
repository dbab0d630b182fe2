#pragma once
// Reading and writing reminders for the reminder centre and its dialogs:
// the member-reminder list, the filter, add, modify and delete, and the
// member search the dialogs share.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "data/catalogue_save.h"
#include "reminders/reminder_model.h"

class TDataModule5;

// What the reminder and SMS forms say when a list could not be read: an
// empty list would read as "nothing there". The error itself goes to
// standard error.
inline const QString kListNotReadText = QStringLiteral("操作失败：列表未能读取。");

// A condition text with ? placeholders and the values beside it.
struct SqlCondition {
    QString where;  // empty: no condition
    QVariantList values;
    bool operator==(const SqlCondition&) const = default;
};

// Columns of the reminder list, in this order; the first 12 are shown.
enum ReminderListColumn {
    RlTxid, RlHykh, RlHyxm, RlZtmc, RlTxfsmc, RlTxsjmc, RlTxnr, RlLxjg, RlCsrq, RlYddh, RlQtxx, RlLxdz,
    RlLxzt, RlTxfs, RlTxsj, RlShown = RlLxzt
};
// Captions of the shown columns.
QStringList ReminderListCaptions();
// The member-reminder join (inner: a reminder without a member is never
// listed) restricted by cond.
QString ReminderListSql(const SqlCondition& cond);
// The list of reminders due (richtime 1).
SqlCondition DueRemindersCondition();
// The reminders of one card (text compared as given).
SqlCondition CardRemindersCondition(const QString& cardNo);

// The filter dialog's choice, handed to the centre.
struct ReminderFilter {
    int mode = 0;    // 0 all, else txfs 1-5
    int state = -1;  // -1 all, else lxzt 0/1
    QDate from;
    QDate to;        // included in full
    SqlCondition condition() const;
};
// The last filter applied (the filter dialog's result).
inline ReminderFilter ReminderFilterResult;

// Members matching a search text: trimmed; empty lists all; ASCII digits only
// compare the card number as text (leading zeros kept); anything else the name.
SqlCondition MemberSearchCondition(const QString& text);

// What the add and modify dialogs hand over for saving.
struct ReminderInput {
    QString cardNo;
    int mode = 1;  // txfs 1-5
    QDate date;                 // mode 1
    WeekFlags week{};           // mode 2
    int monthDay = 1;           // mode 3
    int month = 1, day = 1;     // mode 4
    QString text;               // txnr
    int contactState = 0;       // lxzt (modify only)
    QString result;             // lxjg (modify only)
};

// Adds a reminder of type "1" for modes 1-4, entered today, for a member that
// still exists (checked inside the write). Returns the error text, empty on
// success.
QString AddReminder(const ReminderInput& in, const QDate& today, TDataModule5* dm = nullptr);

// A reminder as stored, with its member's name and birthday: what the modify
// dialog shows when it opens.
struct StoredReminder {
    QString cardNo;  // tx.hykh
    QString name;    // hyxm, empty when the member is gone
    int lxzt = 0;
    QString txnr, lxjg;
    int txfs = 0;
    QString txsj;
    QString csrq;
};
// Reads the reminder id; none when it is gone (or the read failed).
std::optional<StoredReminder> ReadReminder(qint64 id);

// The reminder the modify dialog was filled with (as read when it opened):
// the stored values it showed and the dialog's fields right after filling.
struct ShownReminder {
    int txfs = 0;
    QString txsj;
    int lxzt = 0;
    QString txnr, lxjg;
    ReminderInput fields;
};
// Writes the fields changed in the modify dialog (in against shown.fields) in
// one statement and resets lrrq to today; what another counter recorded
// meanwhile in the other fields stays. A changed field that the other counter
// also changed since the list was read refuses (nothing written); a reminder
// gone meanwhile fails. Mode 5 chosen for a reminder stored with another mode
// writes a birthday code from the member's birthday; a reminder already of
// mode 5 keeps its timing.
SaveResult ModifyReminder(qint64 id, const ShownReminder& shown, const ReminderInput& in, const QDate& today);
// Deletes exactly the reminder id; one gone meanwhile is Gone.
SaveResult DeleteReminder(qint64 id);
// Writes the daily pop-up switch; an absent row stays absent. Returns the
// error text, empty on success.
QString SetDailyPopupSwitch(bool on, TDataModule5* dm = nullptr);
