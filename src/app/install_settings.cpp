/*
 * Each call reads huiyuan.ini afresh, and a key present with an empty value also gives def.
 */
#include "app/install_settings.h"

#include "app/ini_file.h"
#include "app/shared_values.h"

QString InstallSetting(const QString& section, const QString& key, const QString& def)
{
    const IniFile ini(InstallSettingsPath());
    const QString v = ini.value(section, key);
    return v.isEmpty() ? def : v;
}

QString InstallSettingsPath() { return AppDir + QStringLiteral("huiyuan.ini"); }
