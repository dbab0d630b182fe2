#pragma once
// The main window's daily check: recomputes which reminders are due today
// (tx.richtime) and tells whether any of them belongs to a member.
class QSqlQuery;

// True when the due list has at least one row. Checks no right. When the
// flags cannot be recomputed, those stored by the last run are listed (a
// reminder due on an earlier day counts as due again) rather than nothing.
// *listFailed, when given, is set when even the list could not be read: then
// the result is false although reminders may be due.
bool ComputeDueToday(bool* listFailed = nullptr);
// As above, and leaves the due list (members joined with their due
// reminders, see DueTodayService::openDueList) open in list for the pop-up.
bool ComputeDueToday(QSqlQuery& list, bool* listFailed = nullptr);
