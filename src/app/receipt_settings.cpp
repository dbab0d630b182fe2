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

// The seven keys in their order, with the member that holds each.
struct Key {
    const char* section;
    const char* key;
    QString ReceiptSettings::*value;
};
constexpr Key kKeys[] = {
    {"qydyj", "qydyj_YN", &ReceiptSettings::printByDefault},
    {"dyfs", "dyfs", &ReceiptSettings::mode},
    {"bt1", "bt1_name", &ReceiptSettings::title1},
    {"bt2", "bt2_name", &ReceiptSettings::title2},
    {"jz1", "jz1_name", &ReceiptSettings::footer1},
    {"jz2", "jz2_name", &ReceiptSettings::footer2},
    {"sl", "sl", &ReceiptSettings::copies},
};

// What IniFile::value gives for a missing key: a value read from a line never
// holds a line break.
const QString kMissing = QStringLiteral("\n");

// Whether the stored value of this key stays as it is: present, and for the mode
// and the copies one from which receipts print.
bool keeps(const Key& k, const QString& stored)
{
    if (stored == kMissing)
        return false;
    if (k.value == &ReceiptSettings::mode)
        return stored == QLatin1String("0") || stored == QLatin1String("1");
    if (k.value == &ReceiptSettings::copies) {
        ReceiptSettings s;
        s.copies = stored;
        bool ok = false;
        return s.copiesValue(&ok) >= 1 && ok;
    }
    return true;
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
    for (const Key& k : kKeys)
        s.*k.value = ini.value(QLatin1String(k.section), QLatin1String(k.key), QString());
    return s;
}

bool ReceiptSettings::saveChanges(const ReceiptSettings& shown, const QString& programDir) const
{
    IniFile ini(ReceiptSettingsPath(programDir));  // read now, not when the page loaded
    for (const Key& k : kKeys) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        if (this->*k.value != shown.*k.value || !keeps(k, ini.value(section, key, kMissing)))
            ini.setValue(section, key, this->*k.value);
    }
    return ini.save();
}

bool ReceiptSettings::save(const QString& programDir) const
{
    // Other sections a user may have added stay; ours are replaced in place.
    IniFile ini(ReceiptSettingsPath(programDir));
    for (const Key& k : kKeys)
        ini.setValue(QLatin1String(k.section), QLatin1String(k.key), this->*k.value);
    return ini.save();
}
