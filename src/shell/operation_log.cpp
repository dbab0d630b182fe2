/*
 * Queries rz for rows whose sj is at or after from and before the day after to.
 */
#include "shell/operation_log.h"

#include "data/data_module.h"
#include "data/formats.h"

QSqlQuery LogRows(const QDate& from, const QDate& to)
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT sj, rznr FROM rz WHERE sj >= ? AND sj < ?"),
                         {DateText(from), DayAfterText(to)}, q);
    return q;
}
