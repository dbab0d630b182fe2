#include "shell/startup_tasks.h"

#include <QSqlQuery>

#include "data/data_module.h"
#include "data/formats.h"

void MarkExpiredCards(const QDate& today)
{
    const QString day = DateText(today);
    // jzrq holds yyyy-MM-dd (sometimes with a time), so text order is date order; a time
    // part sorts after the bare day, so the expiry day itself never counts as passed. The
    // bare comparison lets the index on (kzt, jzzt, jzrq) find the rows.
    for (const char* table : {"hyczk", "hyzkk"})
        DataModule5->ExecSql(QStringLiteral("UPDATE %1 SET kzt = '不可用' WHERE kzt = '可用' AND jzzt = 1 "
                                            "AND jzrq < ?")
                                 .arg(QLatin1String(table)),
                             {day});
}

bool DailyPopupEnabled()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT mrtx FROM mrtx"), {}, q);
    return q.isActive() && q.next() && q.value(0).toString() == QLatin1String("1");
}
