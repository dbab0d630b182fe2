/*
 * Creates and reads the branding file InitDir/Init.ini under the program folder. EnsureInitFile
 * only creates the file when it is absent, and LoadInitParams copies its InitParams values into a
 * list.
 */
#include "app/branding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/shared_values.h"
#include "app/ini_file.h"

bool EnsureInitFile(const QString& programDir)
{
    QDir dir(programDir);
    if (!dir.exists(QStringLiteral("InitDir")) && !dir.mkdir(QStringLiteral("InitDir")))
        return false;
    const QString path = dir.filePath(QStringLiteral("InitDir/Init.ini"));
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    // NewOnly fails rather than truncate when the file appeared after the check. The empty file is
    // closed when f goes out of scope.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

void LoadInitParams(const QString& programDir, QStringList& list)
{
    list.clear();
    const IniFile ini(QDir(programDir).filePath(QStringLiteral("InitDir/Init.ini")));
    static const char* const keys[] = {"SoftName", "Ver", "CompanyName", "Tel", "QQ", "Addr", "Web"};
    for (const char* key : keys) {
        const QString value = ini.value(QStringLiteral("InitParams"), QLatin1String(key));
        if (!value.isEmpty())
            SetListValue(list, QLatin1String(key), value);
    }
}
