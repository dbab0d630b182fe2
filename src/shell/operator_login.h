#pragma once
// Operator login: checks the name and password against gly, loads the rights
// from qx and writes the log row.
#include <QString>
#include <QStringList>

enum class LoginOutcome { Ok, EmptyName, Refused };

// On Ok sets OperatorName and replaces OperatorRights as a whole.
LoginOutcome OperatorLogin(const QString& name, const QString& password);
// The 36 "key=value" lines for an operator number (all "0" without a qx row).
QStringList LoadRights(const QString& operatorId);
// Appends "操作员：<name><event>" to the operation log with the current time.
void WriteLog(const QString& text);
