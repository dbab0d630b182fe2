#pragma once
// Number and date formats shared by every form and report.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

// Exact money with four decimal places, like a currency column. Sums,
// differences, change and point bases are computed in it, never in double.
class Money {
public:
    constexpr Money() = default;
    static Money fromDouble(double v);
    static Money fromUnits(std::int64_t tenThousandths) { Money m; m.m_units = tenThousandths; return m; }
    // Parses "12.5", " 3 ", "-0.1"; ok is false for anything else (empty is 0 and ok).
    static Money parse(const QString& text, bool* ok = nullptr);
    static Money fromVariant(const QVariant& v);

    double toDouble() const { return static_cast<double>(m_units) / 10000.0; }
    std::int64_t units() const { return m_units; }
    // Whole yuan, rounded toward zero (the "div" of the original rules).
    std::int64_t wholePart() const { return m_units / 10000; }
    bool isWhole() const { return m_units % 10000 == 0; }
    QString toString() const;  // general form: "110", "0.3", "-2.25"

    Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    Money operator-() const { return fromUnits(-m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Product with a quantity or rate, rounded half away from zero to 4 places.
    Money operator*(double factor) const;
    Money times(Money other) const;
    Money dividedBy(Money other) const;  // other must not be zero
    auto operator<=>(const Money&) const = default;
    bool isZero() const { return m_units == 0; }

private:
    std::int64_t m_units = 0;
};

// A number in the general form: up to 15 significant digits, no trailing zeros,
// no exponent, no grouping ("110", "0.3", never "110.00000000000001").
QString FormatNumber(double v);
// The same rounded to two decimals first (the receipt's discount).
QString FormatNumber2(double v);
// Rounds to 4 decimals for storing a computed amount.
double RoundMoney(double v);

// Dates are stored as text: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
QString DateText(const QDate& d);
QString DateTimeText(const QDateTime& t);
// Reads either stored form (a date-time's date part is kept).
QDate ParseDate(const QVariant& v);
QDateTime ParseDateTime(const QVariant& v);
// Stamp yyyyMMddHHmmsszzz written into the fdid columns.
QString StampText(const QDateTime& t);
