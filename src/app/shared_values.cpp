/*
 * Reads and writes "key=value" line lists, matching on the key plus '=' so "ab" never matches
 * "abc=1". The first matching line is read or replaced; otherwise a line is appended.
 */
#include "app/shared_values.h"

QString ListValue(const QStringList& list, const QString& key)
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : list)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

void SetListValue(QStringList& list, const QString& key, const QString& value)
{
    const QString prefix = key + QLatin1Char('=');
    for (QString& line : list)
        if (line.startsWith(prefix)) {
            line = prefix + value;
            return;
        }
    list << prefix + value;
}
