#include "shell/operator_password.h"

#include <QSqlQuery>
#include <optional>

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

namespace {
// The password stored now for the account's name (the first row, as the
// dialog and the login read it); nothing when the operator is gone.
std::optional<QString> storedPassword(const QString& lookupName)
{
    std::optional<QString> mm;
    DataModule5->ForEachRow(QStringLiteral("SELECT mm FROM gly WHERE glymc = ? ORDER BY id"), {lookupName},
                            [&](const QSqlQuery& q) {
        if (!mm)
            mm = q.value(0).toString().trimmed();
    });
    return mm;
}
}  // namespace

PasswordChange ChangeOperatorPassword(const OperatorAccount& account, const QString& typedOld,
                                      const QString& newPassword, const QString& confirmation)
{
    if (!account.found)
        return PasswordChange::WrongOldPassword;
    // Checked against the password as stored now, not as the dialog read it:
    // another counter may have changed it since.
    const std::optional<QString> checked = storedPassword(account.lookupName);
    if (!checked || !VerifyPassword(typedOld, *checked))
        return PasswordChange::WrongOldPassword;
    if (newPassword.trimmed() != confirmation.trimmed())
        return PasswordChange::Mismatch;
    const QString hash = HashPassword(newPassword);
    if (!IsPasswordHash(hash))
        throw DbError("the password could not be hashed");
    Transaction t;
    // Once more under the write lock; a hash changed since the check above is
    // checked again (rare, and slow only then).
    const std::optional<QString> stored = storedPassword(account.lookupName);
    if (!stored || (*stored != *checked && !VerifyPassword(typedOld, *stored)))
        return PasswordChange::WrongOldPassword;  // deleted or changed meanwhile
    if (DataModule5->Exec(QStringLiteral("UPDATE gly SET mm = ? WHERE glymc = ?"), {hash, account.lookupName}) == 0)
        return PasswordChange::WrongOldPassword;
    t.commit();
    return PasswordChange::Changed;
}
