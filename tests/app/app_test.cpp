// Shared values, formats, short codes, passwords, rights and the branding file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/branding.h"
#include "app/password.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "app/short_code.h"
#include "data/formats.h"
#include "scripted_prompt.h"

TEST(ShortCode, TakesFirstLetterOfEachSyllable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"张三丰", "ZSF"}, {"重庆", "CQ"},    {"吕布", "LB"},   {"王小明2", "WXM2"},
        {"abc 李", "ABCL"}, {"可口可乐（大）", "KKKLD"}, {"", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(MakeShortCode(QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

TEST(Formats, NumbersInGeneralForm)
{
    const std::pair<double, const char*> cases[] = {
        {110.00000000000001, "110"}, {0.3, "0.3"}, {0.1 + 0.2, "0.3"}, {10.0, "10"},
        {-2.25, "-2.25"}, {0, "0"}, {123456.789, "123456.789"}, {1e-5, "0.00001"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FormatNumber(v), QString::fromLatin1(text)) << v;
    EXPECT_EQ(FormatNumber2(3.14159), QStringLiteral("3.14"));
}

TEST(Formats, MoneyIsExact)
{
    const Money sum = Money::parse("10.1") + Money::parse("0.7") + Money::parse("0.2");
    EXPECT_EQ(sum.toString(), QStringLiteral("11"));
    EXPECT_EQ((Money::parse("100") - Money::parse("99.9")).toString(), QStringLiteral("0.1"));
    EXPECT_EQ((Money::parse("19.9") * 3).toString(), QStringLiteral("59.7"));
    EXPECT_EQ(Money::parse("12.5").times(Money::parse("0.85")).toString(), QStringLiteral("10.625"));
    bool ok = true;
    Money::parse("1,2", &ok);
    EXPECT_FALSE(ok);
    Money::parse("-", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Money::parse("").isZero());
}

TEST(Formats, DatesRoundTrip)
{
    EXPECT_EQ(DateText(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    EXPECT_EQ(ParseDate(QStringLiteral("2026-03-05 10:00:00")), QDate(2026, 3, 5));
    EXPECT_EQ(ParseDateTime(QStringLiteral("2026-03-05")), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(ParseDate(QStringLiteral("05/03/2026")).isValid());
}

TEST(Password, HashesAndFallsBackToPlainText)
{
    const QString h = HashPassword(QStringLiteral(" secret "));
    EXPECT_TRUE(IsPasswordHash(h));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("secret"), h));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("secret  "), h));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Secret"), h));
    // A shipped plain value, empty or not, is compared as it stands (trimmed).
    EXPECT_TRUE(VerifyPassword(QString(), QString()));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("abc "), QStringLiteral(" abc")));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("x"), QString()));
}

TEST(Rights, OnlyZeroRefuses)
{
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    OperatorRights = {QStringLiteral("zjxf=1"), QStringLiteral("xgxf=0"), QStringLiteral("scxf=")};
    EXPECT_TRUE(CheckRight(QStringLiteral("zjxf")));
    EXPECT_TRUE(CheckRight(QStringLiteral("scxf")));
    EXPECT_TRUE(CheckRight(QStringLiteral("hycx")));  // absent key does not refuse
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(CheckRight(QStringLiteral("xgxf")));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("对不起，您没有该权限！"));
    EXPECT_EQ(RightKeyList().size(), 36);
    EXPECT_EQ(RightKeyList().first(), QStringLiteral("zjxf"));
    EXPECT_EQ(RightKeyList().last(), QStringLiteral("ygtctj"));
    SetPrompts(nullptr);
    OperatorRights.clear();
}

TEST(Branding, FirstStartCreatesEmptyFileAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    EXPECT_TRUE(EnsureInitFile(root));
    const QString ini = root + QStringLiteral("InitDir/Init.ini");
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(QFileInfo(ini).size(), 0);
    QStringList info{QStringLiteral("stale=1")};
    LoadInitParams(root, info);
    EXPECT_TRUE(info.isEmpty());

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[InitParams]\nSoftName=会员管理\nVer=V2.0\n");
    f.close();
    EXPECT_TRUE(EnsureInitFile(root));
    LoadInitParams(root, info);
    EXPECT_EQ(ListValue(info, QStringLiteral("SoftName")), QStringLiteral("会员管理"));
    EXPECT_EQ(ListValue(info, QStringLiteral("Ver")), QStringLiteral("V2.0"));
    EXPECT_EQ(ListValue(info, QStringLiteral("CompanyName")), QString());
    QFile again(ini);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("[InitParams]\nSoftName=会员管理\nVer=V2.0\n"));
}
