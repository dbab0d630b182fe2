// printer.ini: seven one-key sections in a fixed order, values kept as typed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/receipt_settings.h"

namespace {
// A missing file reads as empty text. The contents are decoded as UTF-8.
QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

// With no printer.ini every field is empty, printing is not ticked, and the copy count is 0 with
// ok false, since empty text is no number.
TEST(ReceiptSettingsTest, MissingFileReadsEmpty)
{
    QTemporaryDir dir;
    const ReceiptSettings s = ReceiptSettings::Load(dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(s.printByDefault.isEmpty());
    EXPECT_FALSE(s.ticksPrint());
    EXPECT_TRUE(s.mode.isEmpty());
    EXPECT_TRUE(s.title1.isEmpty() && s.title2.isEmpty() && s.footer1.isEmpty() && s.footer2.isEmpty());
    bool ok = true;
    EXPECT_EQ(s.copiesValue(&ok), 0);
    EXPECT_FALSE(ok);
}

TEST(ReceiptSettingsTest, WritesSevenKeysInOrderAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    ReceiptSettings s;
    s.printByDefault = QStringLiteral("N");
    s.mode = QStringLiteral("1");
    s.title1 = QStringLiteral("欢迎光临本店");
    s.title2 = QString();
    s.footer1 = QStringLiteral("谢谢惠顾，欢迎再来！");
    s.footer2 = QStringLiteral("Tel: 0571-1234");
    s.copies = QStringLiteral("2");
    // The second save must replace each key in place. The line list below holds every key exactly
    // once.
    ASSERT_TRUE(s.save(folder));
    // Saving again replaces the values in place.
    s.printByDefault = QStringLiteral("Y");
    s.copies = QStringLiteral("3");
    ASSERT_TRUE(s.save(folder));

    const QString text = ReadFile(ReceiptSettingsPath(folder));
    // Blank lines are skipped so that only sections and keys are compared, in the fixed order
    // qydyj, dyfs, bt1, bt2, jz1, jz2, sl.
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l;
    EXPECT_EQ(lines, QStringList({"[qydyj]", "qydyj_YN=Y", "[dyfs]", "dyfs=1", "[bt1]", "bt1_name=欢迎光临本店", "[bt2]",
                                  "bt2_name=", "[jz1]", "jz1_name=谢谢惠顾，欢迎再来！", "[jz2]", "jz2_name=Tel: 0571-1234",
                                  "[sl]", "sl=3"}));

    const ReceiptSettings r = ReceiptSettings::Load(folder);
    EXPECT_TRUE(r.ticksPrint());
    EXPECT_EQ(r.mode, QStringLiteral("1"));
    EXPECT_EQ(r.title1, s.title1);
    // An empty title is written as a bare "bt2_name=" and reads back empty.
    EXPECT_EQ(r.title2, QString());
    EXPECT_EQ(r.footer1, s.footer1);
    EXPECT_EQ(r.footer2, s.footer2);
    bool ok = false;
    EXPECT_EQ(r.copiesValue(&ok), 3);
    EXPECT_TRUE(ok);
}

// ticksPrint is true only for "Y" exactly. Lowercase, "Yes", a leading blank and empty all leave
// it unticked.
TEST(ReceiptSettingsTest, OnlyAnExactYTicksAndOnlyWholeCopiesCount)
{
    ReceiptSettings s;
    for (const char* v : {"y", "Yes", " Y", "N", ""}) {
        s.printByDefault = QString::fromLatin1(v);
        EXPECT_FALSE(s.ticksPrint()) << v;
    }
    s.printByDefault = QStringLiteral("Y");
    EXPECT_TRUE(s.ticksPrint());
    struct Case {
        const char* text;
        int value;
        bool ok;
    };
    // copiesValue takes whole numbers, including 0 and 10000. It refuses fractions, letters and
    // empty text, returning 0 with ok false.
    for (const Case& c : {Case{"1", 1, true}, Case{"10000", 10000, true}, Case{"0", 0, true}, Case{"1.5", 0, false},
                          Case{"abc", 0, false}, Case{"", 0, false}}) {
        s.copies = QString::fromLatin1(c.text);
        // ok starts as the opposite of the expected result, so both outcomes are proven to be
        // written.
        bool ok = !c.ok;
        EXPECT_EQ(s.copiesValue(&ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}
