// Shared values, formats, short codes, passwords, rights and the branding file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "app/branding.h"
#include "app/password.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "app/short_code.h"
#include "data/formats.h"
#include "scripted_prompt.h"

// The expected codes show how MakeShortCode builds a code: one capital letter per Chinese
// character, taken from its reading (重庆 gives CQ), Latin letters uppercased, digits kept, and
// spaces and full-width brackets dropped. Empty text gives an empty code.
TEST(ShortCode, TakesFirstLetterOfEachSyllable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"张三丰", "ZSF"}, {"重庆", "CQ"},    {"吕布", "LB"},   {"王小明2", "WXM2"},
        {"abc 李", "ABCL"}, {"可口可乐（大）", "KKKLD"}, {"", ""},
    };
    // Streaming the name after each check makes a failure report which input it came from.
    for (const auto& [name, code] : cases)
        EXPECT_EQ(MakeShortCode(QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

// FormatNumber drops trailing zeros and the last-bit noise of doubles, so 110.00000000000001 and
// 0.1 + 0.2 print as 110 and 0.3. It prints 1e-5 as 0.00001, with no exponent. FormatNumber2
// rounds to two decimals.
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

// Every amount Money holds has at most 15 significant digits, and a double
// keeps any 15 digits: so the nearest double of each amount, shown in the
// general form, gives back exactly the amount's own text. Checked at every
// carry (…9999 up to the limit), at every power of ten, and on a spread of
// amounts of every size; plus the general form's limits for other doubles.
TEST(Formats, EveryMoneyAmountShowsExactly)
{
    // Sixteen significant digits at the very edge of the range still print in full: no rounding
    // and no exponent.
    EXPECT_EQ(FormatNumber(99999999999.9999), QStringLiteral("99999999999.9999"));
    EXPECT_EQ(FormatNumber(-99999999999.9999), QStringLiteral("-99999999999.9999"));
    EXPECT_EQ(FormatNumber(Money::max().toDouble()), Money::max().toString());
    // The check reports the unit count and both texts itself, then returns a bool. The callers
    // wrap it in ASSERT_TRUE, so the test stops at the first mismatch instead of logging thousands
    // of them.
    auto check = [](std::int64_t units) {
        const Money m = Money::fromUnits(units);
        const QString shown = FormatNumber(m.toDouble());
        if (shown != m.toString())
            ADD_FAILURE() << units << ": " << shown.toStdString() << " for " << m.toString().toStdString();
        return shown == m.toString();
    };
    // k runs from 0 to 15, so power runs from 1 to 10^15. For power 10^4 the amounts are 9999,
    // 10000, 10001, 49999 and 50000 units. At k = 15 only power - 1 passes the skip, and that
    // value is kMaxUnits itself.
    std::int64_t power = 1;
    for (int k = 0; k <= 15; ++k, power *= 10) {
        for (const std::int64_t u : {power - 1, power, power + 1, 5 * power - 1, 5 * power}) {
            if (u > Money::kMaxUnits)
                continue;
            // Each amount is also checked negated and mirrored from the top of the range. This
            // covers the carries just below the limit as well.
            ASSERT_TRUE(check(u));
            ASSERT_TRUE(check(-u));
            ASSERT_TRUE(check(Money::kMaxUnits - u));
        }
    }
    // A fixed pseudo-random spread over every size, from 0.0001 to the limit.
    std::uint64_t x = 88172645463325252ull;
    // The generator is an xorshift with shifts 13, 7 and 17 from a fixed seed, so every run checks
    // the same 400000 amounts.
    for (int i = 0; i < 400000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // scale is 10^(x % 16), from 1 to 10^15. u then lies in 1..scale: when x % 16 is 3, u is
        // 1..1000 units, which is 0.0001 to 0.1. The min clips the one value, 10^15, that lies
        // past kMaxUnits.
        const std::int64_t scale = static_cast<std::int64_t>(std::pow(10.0, double(x % 16)));
        const std::int64_t u = static_cast<std::int64_t>((x >> 8) % static_cast<std::uint64_t>(scale)) + 1;
        ASSERT_TRUE(check(std::min(u, Money::kMaxUnits)));
    }

    // For other doubles the general form keeps at most 15 significant digits and at most 15
    // decimals, and never uses an exponent. So 1/3 gives fifteen 3s, 123456789012345678 ends in
    // 000, and 4e-16 rounds to 0. Negative leftovers print as 0 with no minus sign.
    const std::pair<double, const char*> others[] = {
        {0.1 + 0.2 - 0.3, "0"}, {1e-15, "0.000000000000001"}, {4e-16, "0"}, {-4e-16, "0"},
        {1e20, "100000000000000000000"}, {123456789012345678.0, "123456789012346000"},
        {0.000123456789012345678, "0.000123456789012"}, {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"}, {-0.5, "-0.5"},
    };
    for (const auto& [v, text] : others)
        EXPECT_EQ(FormatNumber(v), QString::fromLatin1(text)) << v;
}

// Money is decimal: 10.1 + 0.7 + 0.2 is exactly 11. times keeps all four decimals (12.5 × 0.85 =
// 10.625). parse refuses a comma decimal and a lone minus.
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
    // No ok flag is passed here, so only the zero result of empty text is checked.
    EXPECT_TRUE(Money::parse("").isZero());
}

// Money holds ±99 999 999 999.9999. Text past that is refused when read, and
// a sum, difference or product past it stops with MoneyRangeError: nothing
// ever wraps round to a small or negative amount.
TEST(Formats, MoneyRefusesOutOfRangeAndNeverWraps)
{
    struct ParseCase {
        const char* text;
        bool ok;
        const char* shown;  // when ok
    };
    const ParseCase parses[] = {
        {"99999999999.9999", true, "99999999999.9999"},
        {"-99999999999.9999", true, "-99999999999.9999"},
        {"99999999999.99994", true, "99999999999.9999"},  // a fifth decimal rounding down stays
        {"99999999999.99995", false, ""},                 // rounding up would pass the limit
        {"100000000000", false, ""},
        {"999999999999999", false, ""},  // once read as -844674407370956
        {"99999999999999999999999", false, ""},
        {"-100000000000", false, ""},
        {"0000000000000000001", true, "1"},  // leading zeros are no size
    };
    for (const ParseCase& c : parses) {
        // ok starts as the opposite of the expected result, so the check proves that parse writes
        // the flag either way.
        bool ok = !c.ok;
        const Money m = Money::parse(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(m.toString(), QString::fromLatin1(c.shown)) << c.text;
        else
            EXPECT_TRUE(m.isZero()) << c.text;
    }

    const Money max = Money::max();
    const Money cent = Money::parse("0.0001");
    // Each overflow is wrapped in a lambda so that EXPECT_THROW runs it. Division by zero,
    // infinity and NaN throw the same MoneyRangeError as true overflows. fromVariant reads
    // exponent text: 1e15 is refused, and 1e3 below gives 1000.
    const std::pair<const char*, std::function<Money()>> overflows[] = {
        {"max + 0.0001", [&] { return max + cent; }},
        {"-max - 0.0001", [&] { return -max - cent; }},
        {"max += max", [&] { Money m = max; m += max; return m; }},
        {"max * 1.0001", [&] { return max * 1.0001; }},
        {"max x 2", [&] { return max.times(Money::parse("2")); }},
        {"10^10 x 10^4 (price x quantity)", [] { return Money::parse("10000000000").times(Money::fromWhole(10000)); }},
        {"x / 0", [] { return Money::parse("1").dividedBy(Money()); }},
        {"x / 0.0001", [] { return Money::parse("99999999999").dividedBy(Money::parse("0.0001")); }},
        {"from 1e20", [] { return Money::fromDouble(1e20); }},
        {"from infinity", [] { return Money::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"from NaN", [] { return Money::fromDouble(std::nan("")); }},
        {"whole 10^11", [] { return Money::fromWhole(100000000000LL); }},
        {"stored text 1e15", [] { return Money::fromVariant(QStringLiteral("1e15")); }},
    };
    for (const auto& [what, op] : overflows)
        EXPECT_THROW(op(), MoneyRangeError) << what;

    // At the limits everything still works.
    EXPECT_EQ((max - cent + cent).toString(), QStringLiteral("99999999999.9999"));
    EXPECT_EQ((max * 1.0).toString(), QStringLiteral("99999999999.9999"));
    EXPECT_EQ(Money::fromWhole(99999999999LL).toString(), QStringLiteral("99999999999"));
    EXPECT_EQ(Money::fromDouble(99999999999.9999).toString(), QStringLiteral("99999999999.9999"));
    EXPECT_EQ(Money::fromVariant(QStringLiteral("1e3")).toString(), QStringLiteral("1000"));
    EXPECT_TRUE(Money::fromVariant(QStringLiteral("abc")).isZero());
    // The exception carries the short message. MoneyRangeText is the same words with a full-width
    // exclamation mark.
    try {
        (void)(max + max);
    } catch (const MoneyRangeError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("数值超出范围"));
    }
    EXPECT_EQ(MoneyRangeText(), QStringLiteral("数值超出范围！"));
}

// Dates are written as yyyy-MM-dd. ParseDate takes the date part of a date-time. ParseDateTime of
// a bare date gives midnight. A day/month/year text with slashes is invalid.
TEST(Formats, DatesRoundTrip)
{
    EXPECT_EQ(DateText(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    EXPECT_EQ(ParseDate(QStringLiteral("2026-03-05 10:00:00")), QDate(2026, 3, 5));
    EXPECT_EQ(ParseDateTime(QStringLiteral("2026-03-05")), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(ParseDate(QStringLiteral("05/03/2026")).isValid());
}

TEST(Password, HashesAndFallsBackToPlainText)
{
    // HashPassword trims its input, and so does VerifyPassword: " secret ", "secret" and "secret
    // " all match. Case still counts.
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

// Only an entry whose value is exactly 0 refuses. An empty value or an absent key allows, and no
// prompt is shown for them. A refusal shows exactly one prompt through the scripted prompt
// installed here.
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
    // RightKeyList is a fixed list of 36 keys, from zjxf to ygtctj.
    EXPECT_EQ(RightKeyList().size(), 36);
    EXPECT_EQ(RightKeyList().first(), QStringLiteral("zjxf"));
    EXPECT_EQ(RightKeyList().last(), QStringLiteral("ygtctj"));
    // The prompt hook and OperatorRights are global, so both are reset to keep later tests free of
    // this test's state.
    SetPrompts(nullptr);
    OperatorRights.clear();
}

TEST(Branding, FirstStartCreatesEmptyFileAndNeverOverwrites)
{
    QTemporaryDir dir;
    // The folder is passed with a trailing slash because the file paths are built from it by plain
    // concatenation.
    const QString root = dir.path() + QLatin1Char('/');
    EXPECT_TRUE(EnsureInitFile(root));
    const QString ini = root + QStringLiteral("InitDir/Init.ini");
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(QFileInfo(ini).size(), 0);
    QStringList info{QStringLiteral("stale=1")};
    // LoadInitParams replaces the list's contents: an empty file leaves no stale entry behind.
    LoadInitParams(root, info);
    EXPECT_TRUE(info.isEmpty());

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[InitParams]\nSoftName=会员管理\nVer=V2.0\n");
    f.close();
    // A second EnsureInitFile sees the file exists and leaves its bytes as they are, which the
    // final read confirms.
    EXPECT_TRUE(EnsureInitFile(root));
    LoadInitParams(root, info);
    EXPECT_EQ(ListValue(info, QStringLiteral("SoftName")), QStringLiteral("会员管理"));
    EXPECT_EQ(ListValue(info, QStringLiteral("Ver")), QStringLiteral("V2.0"));
    // ListValue gives an empty string for a key the file does not have.
    EXPECT_EQ(ListValue(info, QStringLiteral("CompanyName")), QString());
    QFile again(ini);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("[InitParams]\nSoftName=会员管理\nVer=V2.0\n"));
}
