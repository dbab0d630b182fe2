#include "reminders/due_today.h"

#include "reminders/reminder_model.h"

#include <QSqlQuery>

bool ComputeDueToday(QSqlQuery& list)
{
    DueTodayService service;
    if (!service.recompute()) {
        list = QSqlQuery();
        return false;
    }
    if (!service.openDueList(list))
        return false;
    // The list is scrollable: look at the first row and step back before it.
    const bool any = list.first();
    list.seek(QSql::BeforeFirstRow);
    return any;
}

bool ComputeDueToday()
{
    QSqlQuery list;
    return ComputeDueToday(list);
}
