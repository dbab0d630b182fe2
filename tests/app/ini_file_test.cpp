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

namespace {
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// A value never breaks its line: pasted line breaks become blanks, so no key or
// section can be smuggled into the file, and no line of the value is lost.
TEST(IniFile, LineBreaksInAValueStayOnItsLine)
{
    QTemporaryDir dir;
    const QString path = write(dir, "[bt1]\nbt1_name=old\n[sl]\nsl=2\n");
    IniFile ini(path);
    const std::pair<const char*, const char*> cases[] = {
        {"店名\n[sl]\nsl=0", "店名 [sl] sl=0"},
        {"欢迎光临\r\n本店", "欢迎光临  本店"},
        {"a\rb\vc\fd\u0085e\u2028f\u2029g", "a b c d e f g"},
    };
    for (const auto& [typed, kept] : cases) {
        ini.setValue(QStringLiteral("bt1"), QStringLiteral("bt1_name"), QString::fromUtf8(typed));
        ini.setValue(QStringLiteral("new"), QStringLiteral("k"), QString::fromUtf8(typed));
        ASSERT_TRUE(ini.save());
        const IniFile back(path);
        EXPECT_EQ(back.value(QStringLiteral("bt1"), QStringLiteral("bt1_name")), QString::fromUtf8(kept)) << typed;
        EXPECT_EQ(back.value(QStringLiteral("new"), QStringLiteral("k")), QString::fromUtf8(kept)) << typed;
        EXPECT_EQ(back.value(QStringLiteral("sl"), QStringLiteral("sl")), QStringLiteral("2")) << typed;
        // Four sections of one key each, and a blank line: nothing more.
        EXPECT_EQ(readBytes(path).count('\n'), 7) << readBytes(path).toStdString();
    }
    EXPECT_EQ(OneLineText(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
}

// Saving rewrites only the lines of changed values: another program's sections
// (here written in GBK), comments, blank lines, CR LF endings and a last line
// without an ending stay byte for byte.
TEST(IniFile, LinesItDoesNotWriteStayByteForByte)
{
    QTemporaryDir dir;
    // "[其它]\r\n名称=店\r\n" in GBK: not UTF-8.
    const QByteArray gbk("[\xC6\xE4\xCB\xFC]\r\n\xC3\xFB\xB3\xC6=\xB5\xEA\r\n");
    const QByteArray before = "\xEF\xBB\xBF; printer settings\r\n[qydyj]\r\nqydyj_YN = Y\r\n\r\n" + gbk +
                              "[bt1]\r\nbt1_name=\xB5\xEA\r\n\r\n[dyfs]\r\ndyfs=0";
    const QString path = write(dir, before);
    {
        IniFile ini(path);
        // The values as read: writing them back changes nothing, also in GBK.
        for (const char* s : {"qydyj", "bt1", "dyfs"}) {
            const QString section = QString::fromLatin1(s);
            const QString key = section == QLatin1String("qydyj") ? QStringLiteral("qydyj_YN")
                                : section == QLatin1String("bt1") ? QStringLiteral("bt1_name")
                                                                  : QStringLiteral("dyfs");
            ini.setValue(section, key, ini.value(section, key));
        }
        ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(readBytes(path), before);

    IniFile ini(path);
    ini.setValue(QStringLiteral("qydyj"), QStringLiteral("qydyj_YN"), QStringLiteral("N"));
    ini.setValue(QStringLiteral("dyfs"), QStringLiteral("dyfs"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("dyfs"), QStringLiteral("extra"), QStringLiteral("x"));
    ini.setValue(QStringLiteral("sl"), QStringLiteral("sl"), QStringLiteral("1"));
    ASSERT_TRUE(ini.save());
    const QByteArray after = "\xEF\xBB\xBF; printer settings\r\n[qydyj]\r\nqydyj_YN=N\r\n\r\n" + gbk +
                             "[bt1]\r\nbt1_name=\xB5\xEA\r\n\r\n[dyfs]\r\ndyfs=1\r\nextra=x\r\n\r\n[sl]\r\nsl=1\r\n";
    EXPECT_EQ(readBytes(path).toHex(' ').toStdString(), after.toHex(' ').toStdString());
    EXPECT_EQ(IniFile(path).value(QStringLiteral("qydyj"), QStringLiteral("qydyj_YN")), QStringLiteral("N"));
}
