#include "data/formats.h"

#include <QLocale>
#include <cmath>
#include <charconv>

MoneyRangeError::MoneyRangeError() : std::range_error("数值超出范围") {}

QString MoneyRangeText() { return QStringLiteral("数值超出范围！"); }

namespace {
// The units of a long double result, rounded half away from zero, when in range.
Money checkedUnits(long double units)
{
    if (!std::isfinite(units))
        throw MoneyRangeError();
    const long double r = std::roundl(units);
    if (r > static_cast<long double>(Money::kMaxUnits) || r < -static_cast<long double>(Money::kMaxUnits))
        throw MoneyRangeError();
    return Money::fromUnits(static_cast<std::int64_t>(r));
}
}  // namespace

Money Money::checked(std::int64_t units)
{
    if (units > kMaxUnits || units < -kMaxUnits)
        throw MoneyRangeError();
    return fromUnits(units);
}

Money Money::fromDouble(double v) { return checkedUnits(static_cast<long double>(v) * 10000.0L); }

Money Money::fromWhole(std::int64_t whole)
{
    if (whole > kMaxUnits / 10000 || whole < -(kMaxUnits / 10000))
        throw MoneyRangeError();
    return fromUnits(whole * 10000);
}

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
    if (!seenDigit || i < t.size()) {
        if (ok)
            *ok = false;
        return {};
    }
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    const std::int64_t units = whole * 10000 + frac;  // a fifth decimal may round up past the limit
    if (units > kMaxUnits) {
        if (ok)
            *ok = false;
        return {};
    }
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

QString Money::toString() const
{
    // From the exact units: at most 15 significant digits, which the general form keeps.
    const std::int64_t u = m_units < 0 ? -m_units : m_units;
    QString s = QString::number(u / 10000);
    std::int64_t frac = u % 10000;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return m_units < 0 ? QLatin1Char('-') + s : s;
}

Money Money::operator*(double factor) const
{
    // long double keeps 4-place amounts times 4-place rates exact enough to round right
    return checkedUnits(static_cast<long double>(m_units) * static_cast<long double>(factor));
}

Money Money::times(Money other) const
{
    return checkedUnits(static_cast<long double>(m_units) * static_cast<long double>(other.m_units) / 10000.0L);
}

Money Money::dividedBy(Money other) const
{
    if (other.m_units == 0)
        throw MoneyRangeError();
    return checkedUnits(static_cast<long double>(m_units) * 10000.0L / static_cast<long double>(other.m_units));
}

QString FormatNumber(double v)
{
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    // The 15 significant digits, correctly rounded by the C library, then the
    // point placed by the exponent: a value whose rounding carries into a new
    // digit (99 999 999 999.9999) keeps its own digits, and every 15-digit
    // value (every Money) comes back exactly.
    // std::to_chars: the same in every locale (snprintf would follow the desktop's decimal mark).
    char buf[64];
    const QByteArray text(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr -
                                   buf);  // "-d.dddddddddddddde+XX"
    const bool negative = text.startsWith('-');
    const qsizetype e = text.indexOf('e');
    QByteArray digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(1, 1);  // the point
    const int exponent = text.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QByteArray out;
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
    if (exponent < 0) {
        out = "0." + QByteArray(-exponent - 1, '0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        out = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        out = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    }
    if (out == "0")
        return QStringLiteral("0");
    return QString::fromLatin1(negative ? '-' + out : out);
}

QString FormatNumber2(double v) { return FormatNumber(std::round(v * 100.0) / 100.0); }

QString StoredText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FormatNumber(v.toDouble());
    return v.toString().trimmed();
}

double RoundMoney(double v) { return static_cast<double>(std::llround(v * 10000.0)) / 10000.0; }

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString DateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDate ParseDate(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    if (s.size() < 10)
        return {};
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime ParseDateTime(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) {
        const QDate d = ParseDate(v);
        if (d.isValid())
            t = QDateTime(d, QTime(0, 0));
    }
    return t;
}

QString StampText(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmsszzz")); }
