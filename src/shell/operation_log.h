#pragma once
// Reading the operation log (rz).
#include <QDate>
#include <QSqlQuery>

// The log rows (sj, rznr) of the whole days from..to, both included; nothing
// when from lies after to.
QSqlQuery LogRows(const QDate& from, const QDate& to);
