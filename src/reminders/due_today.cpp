#include "reminders/due_today.h"

#include "reminders/reminder_model.h"

#include <QSqlQuery>

bool ComputeDueToday(QSqlQuery& list, bool* listFailed)
{
    DueTodayService service;
    // A failed run leaves the flags as stored; they are listed all the same.
    service.recompute();
    const bool read = service.openDueList(list);
    if (listFailed)
        *listFailed = !read;
    if (!read)
        return false;
    // The list is scrollable: look at the first row and step back before it.
    const bool any = list.first();
    list.seek(QSql::BeforeFirstRow);
    return any;
}

bool ComputeDueToday(bool* listFailed)
{
    QSqlQuery list;
    return ComputeDueToday(list, listFailed);
}
