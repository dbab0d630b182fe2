/*
 * Splits a script into statements line by line: comment lines are dropped, and other lines gather
 * until one ends with ';'; a tail without one is not returned.
 */
#include "data/sql_script.h"

QStringList ScriptStatements(const QString& script)
{
    QStringList out;
    QString statement;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            out << statement.trimmed();
            statement.clear();
        }
    }
    return out;
}
