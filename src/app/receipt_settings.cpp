#include "app/receipt_settings.h"

#include "app/ini_file.h"
#include "app/shared_values.h"

namespace {
QString folder(const QString& programDir)
{
    QString dir = programDir.isEmpty() ? AppDir : programDir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
}  // namespace

QString ReceiptSettingsPath(const QString& programDir) { return folder(programDir) + QStringLiteral("printer.ini"); }

int ReceiptSettings::copiesValue(bool* ok) const
{
    bool good = false;
    const int c = copies.trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? c : 0;
}

ReceiptSettings ReceiptSettings::Load(const QString& programDir)
{
    const IniFile ini(ReceiptSettingsPath(programDir));
    ReceiptSettings s;
    s.printByDefault = ini.value(QStringLiteral("qydyj"), QStringLiteral("qydyj_YN"), QString());
    s.mode = ini.value(QStringLiteral("dyfs"), QStringLiteral("dyfs"), QString());
    s.title1 = ini.value(QStringLiteral("bt1"), QStringLiteral("bt1_name"), QString());
    s.title2 = ini.value(QStringLiteral("bt2"), QStringLiteral("bt2_name"), QString());
    s.footer1 = ini.value(QStringLiteral("jz1"), QStringLiteral("jz1_name"), QString());
    s.footer2 = ini.value(QStringLiteral("jz2"), QStringLiteral("jz2_name"), QString());
    s.copies = ini.value(QStringLiteral("sl"), QStringLiteral("sl"), QString());
    return s;
}

bool ReceiptSettings::save(const QString& programDir) const
{
    // Other sections a user may have added stay; ours are replaced in place.
    IniFile ini(ReceiptSettingsPath(programDir));
    ini.setValue(QStringLiteral("qydyj"), QStringLiteral("qydyj_YN"), printByDefault);
    ini.setValue(QStringLiteral("dyfs"), QStringLiteral("dyfs"), mode);
    ini.setValue(QStringLiteral("bt1"), QStringLiteral("bt1_name"), title1);
    ini.setValue(QStringLiteral("bt2"), QStringLiteral("bt2_name"), title2);
    ini.setValue(QStringLiteral("jz1"), QStringLiteral("jz1_name"), footer1);
    ini.setValue(QStringLiteral("jz2"), QStringLiteral("jz2_name"), footer2);
    ini.setValue(QStringLiteral("sl"), QStringLiteral("sl"), copies);
    return ini.save();
}
