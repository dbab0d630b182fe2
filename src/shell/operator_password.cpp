#include "shell/operator_password.h"

#include <QSqlQuery>

#include "app/password.h"
#include "data/data_module.h"

OperatorAccount LoadOperatorAccount(const QString& name)
{
    OperatorAccount a;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, glymc, mm FROM gly WHERE glymc = ? ORDER BY id"),
                         {name.trimmed()}, q);
    if (q.isActive() && q.next()) {
        a.found = true;
        a.lookupName = name.trimmed();
        a.id = q.value(0).toString().trimmed();
        a.name = q.value(1).toString().trimmed();
        a.password = q.value(2).toString().trimmed();
    }
    return a;
}

PasswordChange ChangeOperatorPassword(const OperatorAccount& account, const QString& typedOld,
                                      const QString& newPassword, const QString& confirmation)
{
    if (!account.found || !VerifyPassword(typedOld, account.password))
        return PasswordChange::WrongOldPassword;
    if (newPassword.trimmed() != confirmation.trimmed())
        return PasswordChange::Mismatch;
    const QString hash = HashPassword(newPassword);
    if (!IsPasswordHash(hash))
        throw DbError("the password could not be hashed");
    Transaction t;
    if (DataModule5->Exec(QStringLiteral("UPDATE gly SET mm = ? WHERE glymc = ?"), {hash, account.lookupName}) == 0)
        return PasswordChange::WrongOldPassword;  // the operator was deleted meanwhile
    t.commit();
    return PasswordChange::Changed;
}
