#pragma once
// The main window's daily check: recomputes which reminders are due today
// (tx.richtime) and tells whether any of them belongs to a member.
class QSqlQuery;

// True when the due list has at least one row; false when it is empty or
// could not be computed (then nothing counts as due). Checks no right.
bool ComputeDueToday();
// As above, and leaves the due list (members joined with their due
// reminders, see DueTodayService::openDueList) open in list for the pop-up.
bool ComputeDueToday(QSqlQuery& list);
