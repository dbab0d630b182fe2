#pragma once
// Scripts written as data/schema.sql is: a statement ends with ';' at the end
// of a line; lines that start with "--" are comments.
#include <QString>
#include <QStringList>

// The statements of script in their order, each trimmed.
QStringList ScriptStatements(const QString& script);
