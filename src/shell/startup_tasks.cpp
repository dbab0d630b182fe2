#include "shell/startup_tasks.h"

#include <QSqlQuery>

#include "data/data_module.h"
#include "data/formats.h"

void MarkExpiredCards(const QDate& today)
{
    const QString day = DateText(today);
    // jzrq holds yyyy-MM-dd (sometimes with a time), so text order is date order;
    // substr keeps a time part from making the expiry day itself look earlier.
    for (const char* table : {"hyczk", "hyzkk"})
        DataModule5->ExecSql(QStringLiteral("UPDATE %1 SET kzt = '不可用' WHERE kzt = '可用' AND jzzt = 1 "
                                            "AND substr(jzrq, 1, 10) < ?")
                                 .arg(QLatin1String(table)),
                             {day});
}

bool DailyPopupEnabled()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT mrtx FROM mrtx"), {}, q);
    return q.isActive() && q.next() && q.value(0).toString() == QLatin1String("1");
}
