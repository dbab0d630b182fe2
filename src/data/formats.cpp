#include "data/formats.h"

#include <QLocale>
#include <cmath>

Money Money::fromDouble(double v)
{
    return fromUnits(static_cast<std::int64_t>(std::llround(v * 10000.0)));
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
                if (whole > 100000000000000LL)
                    break;
                whole = whole * 10 + d;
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
    const std::int64_t units = whole * 10000 + frac;
    return fromUnits(neg ? -units : units);
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QString)
        return parse(v.toString());
    return fromDouble(v.toDouble());
}

QString Money::toString() const { return FormatNumber(toDouble()); }

Money Money::operator*(double factor) const
{
    // long double keeps 4-place amounts times 4-place rates exact enough to round right
    const long double r = static_cast<long double>(m_units) * static_cast<long double>(factor);
    return fromUnits(static_cast<std::int64_t>(std::llroundl(r)));
}

Money Money::times(Money other) const
{
    const long double r = static_cast<long double>(m_units) * static_cast<long double>(other.m_units) / 10000.0L;
    return fromUnits(static_cast<std::int64_t>(std::llroundl(r)));
}

Money Money::dividedBy(Money other) const
{
    const long double r = static_cast<long double>(m_units) * 10000.0L / static_cast<long double>(other.m_units);
    return fromUnits(static_cast<std::int64_t>(std::llroundl(r)));
}

QString FormatNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (v == 0)
        return QStringLiteral("0");
    // 15 significant digits, then strip the trailing zeros of the fixed form.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    int decimals = 14 - magnitude;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString FormatNumber2(double v) { return FormatNumber(std::round(v * 100.0) / 100.0); }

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
