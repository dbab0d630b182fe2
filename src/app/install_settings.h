#pragma once
// Settings of one installation (receipt printer device, SMS gateway address and
// batch identifier), kept in huiyuan.ini in the program folder. A missing file
// or key gives the default.
#include <QString>

QString InstallSetting(const QString& section, const QString& key, const QString& def);
// The file's full path (messages name it).
QString InstallSettingsPath();
