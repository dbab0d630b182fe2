// The small INI reader and writer used for printer.ini and the program's settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/ini_file.h"

namespace {
QString write(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
}  // namespace

// A repeated section: reading and writing both use its first occurrence, so a
// value written is the value read back. Surrounding quotes are no part of a value.
TEST(IniFile, RepeatedSectionsAndQuotedValues)
{
    QTemporaryDir dir;
    const QString path = write(dir, "[p]\nA=1\nQ=\"two words\"\nS='x'\nH=\"\n[other]\nA=9\n[P]\nA=2\nB=3\n");
    IniFile ini(path);
    const std::pair<const char*, const char*> reads[] = {
        {"A", "1"}, {"Q", "two words"}, {"S", "x"}, {"H", "\""}, {"B", ""},
    };
    for (const auto& [key, value] : reads)
        EXPECT_EQ(ini.value(QStringLiteral("P"), QString::fromLatin1(key)), QString::fromLatin1(value)) << key;

    ini.setValue(QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("5"));
    EXPECT_EQ(ini.value(QStringLiteral("p"), QStringLiteral("A")), QStringLiteral("5"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(IniFile(path).value(QStringLiteral("p"), QStringLiteral("A")), QStringLiteral("5"));
    EXPECT_EQ(IniFile(path).value(QStringLiteral("other"), QStringLiteral("A")), QStringLiteral("9"));
}
