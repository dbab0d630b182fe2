#pragma once
// The logged-in operator's own password change.
#include <QString>

struct OperatorAccount {
    bool found = false;
    QString id;
    QString name;
    QString password;  // as stored: a hash, or a shipped plain value
    QString lookupName;  // the name the row was found by
};

// The gly row named name (trimmed), its values trimmed.
OperatorAccount LoadOperatorAccount(const QString& name);

enum class PasswordChange { Changed, WrongOldPassword, Mismatch };

// Checks the typed old password against the one stored now for the account's
// name (again inside the writing transaction; not the one read when the dialog
// opened), then the new one against its confirmation (all trimmed, as the
// login trims), and stores the hash of the new one in the gly rows of the
// account's name. An account that is gone refuses like a wrong password.
// Throws DbError when the write fails; nothing is stored then.
PasswordChange ChangeOperatorPassword(const OperatorAccount& account, const QString& typedOld,
                                      const QString& newPassword, const QString& confirmation);
