/*
 * Implements four-place Money arithmetic, the general number formatter, the ExactSum accumulator
 * and the date text helpers. Money keeps ten-thousandths in an int64, and its arithmetic results
 * pass through checked or checkedUnits, which throw MoneyRangeError beyond ±kMaxUnits instead of
 * wrapping. FormatNumber turns a double into at most 15 significant digits with no exponent, and
 * ExactSum::add(double) reuses it so that a value is summed as it is shown. ExactSum keeps an
 * __int128 whole part beside a fraction in 10^-15, normalised after each add, with a long double
 * approximation that takes over once exactness is lost.
 */
#include "data/formats.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <charconv>

MoneyRangeError::MoneyRangeError() : std::range_error("数值超出范围") {}

QString MoneyRangeText() { return QStringLiteral("数值超出范围！"); }

namespace {
// The units of a long double result, rounded half away from zero, when in range.
Money checkedUnits(long double units)
{
    // A non-finite product or conversion throws here instead of reaching the integer cast.
    if (!std::isfinite(units))
        throw MoneyRangeError();
    // Rounding comes before the range test: 12.5 units become 13 and -12.5 become -13, and
    // kMaxUnits + 0.4 rounds down and passes, while kMaxUnits + 0.5 rounds past the limit and
    // throws.
    const long double r = std::roundl(units);
    if (r > static_cast<long double>(Money::kMaxUnits) || r < -static_cast<long double>(Money::kMaxUnits))
        throw MoneyRangeError();
    return Money::fromUnits(static_cast<std::int64_t>(r));
}
}  // namespace

// Both operands lie within ±kMaxUnits, so their sum or difference is at most about 2·10^15, far
// inside int64, and can be compared after it is computed.
Money Money::checked(std::int64_t units)
{
    if (units > kMaxUnits || units < -kMaxUnits)
        throw MoneyRangeError();
    return fromUnits(units);
}

// Scales to units before rounding: 1.23456 gives 12345.6 and then 12346 units, which is 1.2346.
Money Money::fromDouble(double v) { return checkedUnits(static_cast<long double>(v) * 10000.0L); }

Money Money::fromWhole(std::int64_t whole)
{
    // kMaxUnits / 10000 is 99 999 999 999, so whole * 10000 stays in range and cannot overflow.
    if (whole > kMaxUnits / 10000 || whole < -(kMaxUnits / 10000))
        throw MoneyRangeError();
    return fromUnits(whole * 10000);
}

// Accepts an optional sign, ASCII digits and at most one point. A second point, a space after the
// sign, grouping or an exponent sets ok to false and returns 0.
Money Money::parse(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (ok)
        *ok = true;
    if (t.isEmpty())
        return {};
    int i = 0;
    bool neg = false;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
        neg = t.at(0) == QLatin1Char('-');
        i = 1;
    }
    std::int64_t whole = 0, frac = 0;
    int fracDigits = 0;
    bool seenPoint = false, seenDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            const int d = c.unicode() - '0';
            if (!seenPoint) {
                whole = whole * 10 + d;
                // Tested after every digit, so whole is at most about 10^12 before it is refused
                // and never overflows.
                if (whole > kMaxUnits / 10000) {
                    // out of range: refused, never wrapped
                    if (ok)
                        *ok = false;
                    return {};
                }
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 4) {
                // fifth decimal rounds half up
                if (d >= 5)
                    frac += 1;
                ++fracDigits;
            }
        } else {
            if (ok)
                *ok = false;
            return {};
        }
    }
    // A lone sign, a lone point or "-." holds no digit and is refused instead of being read as 0.
    if (!seenDigit || i < t.size()) {
        if (ok)
            *ok = false;
        return {};
    }
    // Pads the fraction to four places, so "1.5" becomes 5000. After a fifth decimal, min gives 4
    // and nothing is scaled.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    const std::int64_t units = whole * 10000 + frac;  // a fifth decimal may round up past the limit
    // For example, "99999999999.99995" rounds to kMaxUnits + 1 and is refused.
    if (units > kMaxUnits) {
        if (ok)
            *ok = false;
        return {};
    }
    // The range is symmetric, so negating a checked value stays in range. "-0" gives 0.
    return fromUnits(neg ? -units : units);
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const Money m = parse(v.toString(), &ok);
        if (ok)
            return m;
        // A number in another form ("1e3") or out of range; text that is no number reads as 0.
        bool isNumber = false;
        const double d = v.toString().trimmed().toDouble(&isNumber);
        return isNumber ? fromDouble(d) : Money();
    }
    return fromDouble(v.toDouble());
}

// Works on the absolute units: -22500 gives "2" and ".25", so the result is "-2.25", while 1100000
// gives "110".
QString Money::toString() const
{
    // From the exact units: at most 15 significant digits, which the general form keeps.
    const std::int64_t u = m_units < 0 ? -m_units : m_units;
    QString s = QString::number(u / 10000);
    std::int64_t frac = u % 10000;
    if (frac != 0) {
        // rightJustified restores leading zeros: a fraction of 500 becomes "0500", then "05" after
        // trimming, so the result is 1.05.
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return m_units < 0 ? QLatin1Char('-') + s : s;
}

// The units times the factor are already the result's units: 123456 units (12.3456) times 2.5 give
// 308640 units.
Money Money::operator*(double factor) const
{
    // long double keeps 4-place amounts times 4-place rates exact enough to round right
    return checkedUnits(static_cast<long double>(m_units) * static_cast<long double>(factor));
}

Money Money::times(Money other) const
{
    // The product of two unit counts is in 10^-8, and dividing by 10000 brings it back to units:
    // 15000 (1.5) times 20000 (2) gives 30000, which is 3.
    return checkedUnits(static_cast<long double>(m_units) * static_cast<long double>(other.m_units) / 10000.0L);
}

Money Money::dividedBy(Money other) const
{
    // A zero divisor is refused before the division.
    if (other.m_units == 0)
        throw MoneyRangeError();
    return checkedUnits(static_cast<long double>(m_units) * 10000.0L / static_cast<long double>(other.m_units));
}

QString FormatNumber(double v)
{
    // Also catches -0, so it never shows as "-0".
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    // The 15 significant digits, correctly rounded by the C library, then the
    // point placed by the exponent: a value whose rounding carries into a new
    // digit (99 999 999 999.9999) keeps its own digits, and every 15-digit
    // value (every Money) comes back exactly.
    // std::to_chars: the same in every locale (snprintf would follow the desktop's decimal mark).
    char buf[64];
    // Fourteen decimals in scientific form are 15 significant digits: 0.1 + 0.2
    // (0.30000000000000004) gives "3.00000000000000e-01".
    const QByteArray text(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr -
                                   buf);  // "-d.dddddddddddddde+XX"
    const bool negative = text.startsWith('-');
    const qsizetype e = text.indexOf('e');
    // Takes the mantissa without its sign and removes the point. Trimming then leaves "3" with
    // exponent -1.
    QByteArray digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(1, 1);  // the point
    const int exponent = text.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QByteArray out;
    // The left side counts the decimals needed, 1 for "3" with exponent -1. Only tiny values
    // exceed 15: 1.2345e-12 needs 16 and is written in fixed form as "0.000000000001235". Anything
    // below 5e-16 trims to "0" and returns an unsigned "0".
    if (digits.size() - 1 - exponent > 15) {
        // Never more than 15 decimals: what lies below is the noise of binary
        // fractions (0.1 + 0.2 - 0.3 shows as 0).
        out = QByteArray(buf, std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 15).ptr -
                                  buf);
        while (out.endsWith('0'))
            out.chop(1);
        if (out.endsWith('.'))
            out.chop(1);
        return out == "0" ? QStringLiteral("0") : QString::fromLatin1(negative ? '-' + out : out);
    }
    // "3" with exponent -1 becomes "0.3", and "25" with exponent -3 becomes "0.0025".
    if (exponent < 0) {
        out = "0." + QByteArray(-exponent - 1, '0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        // An integer padded with zeros: "11" with exponent 2 becomes "110".
        out = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        // Splits after exponent + 1 digits: "225" with exponent 0 becomes "2.25".
        out = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    }
    if (out == "0")
        return QStringLiteral("0");
    return QString::fromLatin1(negative ? '-' + out : out);
}

namespace {
constexpr std::int64_t kFractionUnits = 1'000'000'000'000'000;  // 10^15: one whole in fifteen decimals
// One ten-thousandth expressed in fraction units, 10^11.
constexpr std::int64_t kFromTenThousandths = kFractionUnits / 10000;
}  // namespace

// Adding two fractions below 10^15 stays under 2·10^15, so one carry suffices. Division truncates
// toward zero, so the carry takes the fraction's sign: 1.3·10^15 carries 1 and leaves 0.3·10^15.
void ExactSum::normalise()
{
    if (m_fraction >= kFractionUnits || m_fraction <= -kFractionUnits) {
        const std::int64_t carry = m_fraction / kFractionUnits;
        m_fraction -= carry * kFractionUnits;
        // If the 128-bit whole overflows, the sum becomes approximate and m_approx is what is
        // shown from then on.
        if (__builtin_add_overflow(m_whole, static_cast<__int128>(carry), &m_whole))
            m_exact = false;
    }
    // One sign for both parts, so that equal sums look alike.
    if (m_whole > 0 && m_fraction < 0) {
        m_whole -= 1;
        m_fraction += kFractionUnits;
    } else if (m_whole < 0 && m_fraction > 0) {
        m_whole += 1;
        m_fraction -= kFractionUnits;
    }
}

ExactSum& ExactSum::addUnits(std::int64_t tenThousandths)
{
    // Splits with truncation so both parts share a sign: -12500 units give a whole part of -1 and
    // a fraction of -2500 · 10^11.
    m_approx += static_cast<long double>(tenThousandths) / 10000.0L;
    if (__builtin_add_overflow(m_whole, static_cast<__int128>(tenThousandths / 10000), &m_whole))
        m_exact = false;
    m_fraction += (tenThousandths % 10000) * kFromTenThousandths;
    normalise();
    return *this;
}

// Reads like Money::parse but with a 128-bit whole part and 15 decimals. On false (no digit, a
// stray character or an overflowing whole) it returns before touching the sum. It never updates
// m_approx, which is left to its callers.
bool ExactSum::addDecimalText(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (!t.isEmpty() && (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))) {
        neg = t.at(0) == QLatin1Char('-');
        i = 1;
    }
    __int128 whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool seenPoint = false, seenDigit = false, roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
        seenDigit = true;
        const int d = c.unicode() - '0';
        if (!seenPoint) {
            if (__builtin_mul_overflow(whole, static_cast<__int128>(10), &whole) ||
                __builtin_add_overflow(whole, static_cast<__int128>(d), &whole))
                return false;
        } else if (fractionDigits < 15) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (fractionDigits++ == 15) {
            roundUp = d >= 5;  // a sixteenth decimal rounds the fifteenth half up
        }
    }
    if (!seenDigit)
        return false;
    // Pads to 15 places: "0.5" becomes 5·10^14.
    for (int k = std::min(fractionDigits, 15); k < 15; ++k)
        fraction *= 10;
    // Rounding can make the fraction exactly 10^15, which normalise then carries into the whole
    // part.
    if (roundUp)
        ++fraction;
    if (neg) {
        whole = -whole;
        fraction = -fraction;
    }
    if (__builtin_add_overflow(m_whole, whole, &m_whole))
        m_exact = false;
    m_fraction += fraction;
    normalise();
    return true;
}

// Non-finite values add nothing and leave the sum exact.
ExactSum& ExactSum::add(double v)
{
    if (!std::isfinite(v))
        return *this;  // shown as 0
    // Most values are amounts of four places: those are their units exactly.
    if (std::fabs(v) < 1e11) {
        // Below 10^11 the scaled value stays under 10^15 and fits llround. An exact four-place
        // amount survives the round trip (12.34 becomes 123400 units) and takes the exact integer
        // path.
        const std::int64_t units = std::llround(v * 10000.0);
        if (static_cast<double>(units) / 10000.0 == v)
            return addUnits(units);
    }
    // Anything else as the formatter shows it.
    m_approx += v;
    if (!addDecimalText(FormatNumber(v)))
        m_exact = false;
    return *this;
}

ExactSum& ExactSum::add(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return *this;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return add(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Bool: {
        // Integers touch only the whole part, and Bool counts as 0 or 1. Every 64-bit value,
        // signed or unsigned, fits in __int128.
        const qlonglong n = v.toLongLong();
        m_approx += static_cast<long double>(n);
        if (__builtin_add_overflow(m_whole, static_cast<__int128>(n), &m_whole))
            m_exact = false;
        return *this;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: {
        const qulonglong n = v.toULongLong();
        m_approx += static_cast<long double>(n);
        if (__builtin_add_overflow(m_whole, static_cast<__int128>(n), &m_whole))
            m_exact = false;
        return *this;
    }
    default:
        break;
    }
    // Text: the number it holds as written ("12.50"), else in another form
    // ("1e3"); text that is no number adds nothing.
    const QString text = v.toString();
    // On success m_approx is rebuilt from the snapshot plus the text's double value, because
    // addDecimalText leaves it alone. Otherwise the text is tried as a double ("1e3"), and text
    // that is no number adds nothing.
    const ExactSum before = *this;
    if (addDecimalText(text)) {
        m_approx = before.m_approx + text.trimmed().toDouble();
        return *this;
    }
    *this = before;
    bool isNumber = false;
    const double d = text.trimmed().toDouble(&isNumber);
    return isNumber ? add(d) : *this;
}

ExactSum& ExactSum::operator+=(const ExactSum& o)
{
    m_approx += o.m_approx;
    // One approximate operand makes the result approximate; the approximations are always added.
    if (!o.m_exact || __builtin_add_overflow(m_whole, o.m_whole, &m_whole))
        m_exact = false;
    m_fraction += o.m_fraction;
    normalise();
    return *this;
}

bool ExactSum::operator==(const ExactSum& o) const
{
    // An exact sum never equals an approximate one, and two approximate sums compare by their
    // approximations.
    if (!m_exact || !o.m_exact)
        return !m_exact && !o.m_exact && m_approx == o.m_approx;
    // normalise gives equal values equal parts, so comparing the parts is enough.
    return m_whole == o.m_whole && m_fraction == o.m_fraction;
}

bool ExactSum::fitsMoney() const
{
    // Answers by attempting toMoney and catching its range error.
    try {
        (void)toMoney();
        return true;
    } catch (const MoneyRangeError&) {
        return false;
    }
}

Money ExactSum::toMoney() const
{
    constexpr __int128 limit = Money::kMaxUnits / 10000 + 1;
    // A first bound on the whole part alone; the exact test follows once the fraction is rounded.
    if (!m_exact || m_whole > limit || m_whole < -limit)
        throw MoneyRangeError();
    // Four places, half away from zero.
    std::int64_t f = m_fraction / kFromTenThousandths;
    const std::int64_t rest = m_fraction % kFromTenThousandths;
    if (rest * 2 >= kFromTenThousandths)
        ++f;
    else if (rest * 2 <= -kFromTenThousandths)
        --f;
    // f can reach ±10000 (0.99995 rounds to 10000), which carries into the whole by plain
    // addition.
    const __int128 units = m_whole * 10000 + f;
    if (units > Money::kMaxUnits || units < -Money::kMaxUnits)
        throw MoneyRangeError();
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

QString ExactSum::toString() const
{
    // Once exactness is lost, only the long double approximation remains to show.
    if (!m_exact)
        return FormatNumber(static_cast<double>(m_approx));
    const bool negative = m_whole < 0 || m_fraction < 0;
    // Negating through unsigned also covers the most negative whole. After normalise, either part
    // being negative means the whole sum is negative.
    unsigned __int128 whole = negative ? -static_cast<unsigned __int128>(m_whole) : static_cast<unsigned __int128>(m_whole);
    QString digits;
    // QString::number takes at most 64 bits, so the 128-bit whole is written digit by digit.
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    const std::int64_t fraction = m_fraction < 0 ? -m_fraction : m_fraction;
    if (fraction != 0) {
        // Padding to 15 restores leading zeros: 10^11 becomes "000100000000000", which trims to
        // "0001".
        QString f = QString::number(fraction).rightJustified(15, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        digits += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FormatNumber(const ExactSum& sum) { return sum.toString(); }

// For example, 1.006 becomes 100.6, which rounds to 101, giving "1.01".
QString FormatNumber2(double v) { return FormatNumber(std::round(v * 100.0) / 100.0); }

QString StoredText(const QVariant& v)
{
    // A floating-point value goes through the formatter, so a stored 0.30000000000000004 shows as
    // "0.3".
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FormatNumber(v.toDouble());
    return v.toString().trimmed();
}

// llround rounds the scaled value half away from zero, giving four places.
double RoundMoney(double v) { return static_cast<double>(std::llround(v * 10000.0)) / 10000.0; }

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString DateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// For 9999-12-31 the next day falls in year 10000, so the day's own text has its last two
// characters, the "dd" the format must end with, replaced by "32": "99991231" becomes "99991232".
QString DayAfterText(const QDate& d, const QString& format)
{
    const QDate next = d.addDays(1);
    if (next.year() <= 9999)
        return next.toString(format);
    QString s = d.toString(format);
    s.chop(2);
    return s + QStringLiteral("32");
}

QDate ParseDate(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    // Only the first ten characters are read, so a date-time text yields its date; anything
    // shorter gives an invalid QDate.
    if (s.size() < 10)
        return {};
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime ParseDateTime(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    // A full date-time is read first; otherwise a date-only text gives midnight of that day, and
    // anything else stays invalid.
    QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) {
        const QDate d = ParseDate(v);
        if (d.isValid())
            t = QDateTime(d, QTime(0, 0));
    }
    return t;
}

// Seventeen fixed-width digits, so the stamps sort by time as text.
QString StampText(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmsszzz")); }
