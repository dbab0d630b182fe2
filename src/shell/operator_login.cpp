#include "shell/operator_login.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "app/clock.h"
#include "app/password.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"

QStringList LoadRights(const QString& operatorId)
{
    const QStringList keys = RightKeyList();
    QSqlQuery q;
    // Column names come from the fixed key list only.
    DataModule5->OpenSql(QStringLiteral("SELECT ") + keys.join(QLatin1Char(',')) +
                             QStringLiteral(" FROM qx WHERE glyid = ?"),
                         {operatorId}, q);
    const bool found = q.isActive() && q.next();
    QStringList rights;
    for (int i = 0; i < keys.size(); ++i) {
        const bool granted = found && q.value(i).toString() == QLatin1String("1");
        rights << keys.at(i) + (granted ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
    return rights;
}

void WriteLog(const QString& text)
{
    DataModule5->ExecSql(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, ?)"), {text, DateTimeText(Now())});
}

LoginOutcome OperatorLogin(const QString& name, const QString& password)
{
    if (name.trimmed().isEmpty())
        return LoginOutcome::EmptyName;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT mm, id, glymc FROM gly WHERE glymc = ? ORDER BY id"), {name}, q);
    if (!q.isActive() || !q.next())
        return LoginOutcome::Refused;
    if (!VerifyPassword(password, q.value(0).toString()))
        return LoginOutcome::Refused;
    const QString id = q.value(1).toString().trimmed();
    // The name as the operator list holds it, not as typed ("ADMIN" logs in as admin):
    // every row written and every report by operator compares with it.
    OperatorName = q.value(2).toString().trimmed();
    OperatorRights = LoadRights(id);
    WriteLog(QStringLiteral("操作员：") + OperatorName + QStringLiteral("登录系统"));
    return LoginOutcome::Ok;
}
