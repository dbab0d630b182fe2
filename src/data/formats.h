#pragma once
// Number and date formats shared by every form and report.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <stdexcept>

// A Money result beyond Money::kMaxUnits: the operation stops, nothing wraps.
class MoneyRangeError : public std::range_error {
public:
    MoneyRangeError();
};
// The message shown when an amount, quantity or rate is out of range.
QString MoneyRangeText();  // "数值超出范围！"

// Exact money with four decimal places, like a currency column. Sums,
// differences, change and point bases are computed in it, never in double.
// Its range is ±99 999 999 999.9999: fifteen significant digits, which a REAL
// column stores exactly. Parsing refuses what lies beyond; sums, differences
// and products that would leave the range throw MoneyRangeError.
class Money {
public:
    static constexpr std::int64_t kMaxUnits = 999'999'999'999'999;
    constexpr Money() = default;
    // Throws MoneyRangeError for a value out of range (or not finite).
    static Money fromDouble(double v);
    // Unchecked: for units already known to be in range.
    static Money fromUnits(std::int64_t tenThousandths) { Money m; m.m_units = tenThousandths; return m; }
    // A whole number of yuan, uses or points; throws MoneyRangeError out of range.
    static Money fromWhole(std::int64_t whole);
    static Money max() { return fromUnits(kMaxUnits); }
    // Parses "12.5", " 3 ", "-0.1"; ok is false for anything else, including a
    // value out of range (empty is 0 and ok).
    static Money parse(const QString& text, bool* ok = nullptr);
    // A stored value: text is parsed (unreadable text reads as 0), numbers are
    // converted; a number out of range throws MoneyRangeError.
    static Money fromVariant(const QVariant& v);

    double toDouble() const { return static_cast<double>(m_units) / 10000.0; }
    std::int64_t units() const { return m_units; }
    // Whole yuan, rounded toward zero (the "div" of the original rules).
    std::int64_t wholePart() const { return m_units / 10000; }
    bool isWhole() const { return m_units % 10000 == 0; }
    QString toString() const;  // general form: "110", "0.3", "-2.25"

    // Checked: a result out of range throws MoneyRangeError.
    Money operator+(Money o) const { return checked(m_units + o.m_units); }
    Money operator-(Money o) const { return checked(m_units - o.m_units); }
    Money operator-() const { return fromUnits(-m_units); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Product with a quantity or rate, rounded half away from zero to 4 places.
    Money operator*(double factor) const;
    Money times(Money other) const;
    Money dividedBy(Money other) const;  // dividing by zero throws MoneyRangeError
    auto operator<=>(const Money&) const = default;
    bool isZero() const { return m_units == 0; }

private:
    // Both operands lie within ±kMaxUnits, so their sum cannot leave int64 first.
    static Money checked(std::int64_t units);
    std::int64_t m_units = 0;
};

// A sum of many stored or shown numbers: a footer, a total, a history. Each
// value is taken as the one formatter shows it (a stored amount with its four
// places, a computed cell with up to fifteen) and added exactly, with room for
// any count of values of the money range: whole units in 128 bits beside
// fifteen decimals. Nothing is refused and nothing throws; a value beyond
// even that (a stored 1e300 no form could write) makes the sum approximate.
class ExactSum {
public:
    ExactSum() = default;
    ExactSum(Money m) { add(m); }  // NOLINT: a single amount is a sum of one
    // NULL adds nothing; text adds the number it holds (none: nothing).
    ExactSum& add(const QVariant& v);
    ExactSum& add(double v);
    ExactSum& add(Money m) { return addUnits(m.units()); }
    ExactSum& addUnits(std::int64_t tenThousandths);
    ExactSum& operator+=(const ExactSum& o);
    ExactSum operator+(const ExactSum& o) const { return ExactSum(*this) += o; }
    bool operator==(const ExactSum& o) const;
    bool isZero() const { return *this == ExactSum(); }
    // Whether the sum is one amount of the money range, and that amount (an
    // amount out of range throws MoneyRangeError).
    bool fitsMoney() const;
    Money toMoney() const;
    // The general form, exact: no trailing zeros, no exponent, no grouping,
    // as many digits as the sum has ("109999999989.0001").
    QString toString() const;

private:
    void normalise();
    bool addDecimalText(const QString& text);

    __int128 m_whole = 0;
    std::int64_t m_fraction = 0;  // 10^-15 units, |m_fraction| < 10^15
    bool m_exact = true;
    long double m_approx = 0;  // kept beside, shown only once exactness is lost
};

// A number in the general form: up to 15 significant digits, no trailing zeros,
// no exponent, no grouping ("110", "0.3", never "110.00000000000001").
QString FormatNumber(double v);
// A sum in the same form, exactly (a footer of large amounts may hold more
// than 15 significant digits, and shows them all).
QString FormatNumber(const ExactSum& sum);
// The same rounded to two decimals first (the receipt's discount).
QString FormatNumber2(double v);
// A stored value as a form shows it: NULL is empty, a floating-point number in
// the general form above, anything else as text without surrounding spaces.
QString StoredText(const QVariant& v);
// Rounds to 4 decimals for storing a computed amount.
double RoundMoney(double v);

// Dates are stored as text: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
QString DateText(const QDate& d);
// The exclusive upper bound of whole days ending with d, in a format ending in
// "dd" ("yyyy-MM-dd", "yyyyMMdd"): the next day. After 9999-12-31, the last
// day a date edit offers, the next day would be written "10000-01-01", which
// sorts before every date: the bound is then "9999-12-32", which sorts after
// every value of that day.
QString DayAfterText(const QDate& d, const QString& format = QStringLiteral("yyyy-MM-dd"));
QString DateTimeText(const QDateTime& t);
// Reads either stored form (a date-time's date part is kept).
QDate ParseDate(const QVariant& v);
QDateTime ParseDateTime(const QVariant& v);
// Stamp yyyyMMddHHmmsszzz written into the fdid columns.
QString StampText(const QDateTime& t);
