#pragma once
// What every report list shares, without widgets: the description of a list
// (source, columns, footers, print offer), the kept filter built from the
// filter controls as constant fragments with bound values, the statements of
// the list and of its printout, and the date shortcuts.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>

// A statement: constant text with '?' placeholders, and the values to bind.
struct Sql {
    QString text;
    QVariantList values;
};

struct ReportColumn {
    enum Kind { Text, Date, DateTime, Money, Number };
    enum Footer { NoFooter, CountLabel, RowCount, SumLabel, Sum };
    enum PrintRole { Printed, Available, NotOffered };

    QString caption;
    QString expr;  // a constant expression of the source: "hyxx.hykh", "sum(xfxx.xfje)"
    Kind kind = Text;
    Footer footer = NoFooter;
    PrintRole print = NotOffered;
    QString printCaption;  // when the printout names it otherwise
    QString printExpr;     // when the printout reads it otherwise
};

// A column as the list descriptions write it (UTF-8 captions): neither summed
// nor offered for printing unless it says so.
ReportColumn MakeColumn(const char* caption, const QString& expr, ReportColumn::Kind kind = ReportColumn::Text,
                        ReportColumn::Footer footer = ReportColumn::NoFooter,
                        ReportColumn::PrintRole print = ReportColumn::NotOffered, const char* printCaption = nullptr);

// The kept filter of one list: the conditions and values of the query that
// produced its rows, its grouping, and the text that describes it above a
// printout. Owned by its list and replaced by each of its queries.
struct KeptFilter {
    QStringList conds;
    QVariantList values;
    QString groupBy;
    QString headerText;
    bool queried = false;

    // "a AND b" or empty.
    QString where() const;
};

enum class CompareOp { Equal, Greater, Less };

// Adds the conditions of the filter controls, in the order they are called.
// Column names are constants of the program; every value is bound.
class FilterBuilder {
public:
    // A combo adds nothing while its first entry is chosen.
    void eqUnlessFirst(const QString& column, const QString& text, int comboIndex);
    // An edit adds nothing when its trimmed text is empty.
    void eqTrimmed(const QString& column, const QString& text);
    void eq(const QString& column, const QVariant& value);
    void like(const QString& column, const QString& pattern);
    void compare(const QString& column, CompareOp op, const QVariant& value);
    // Whole days: on or after from, before the day after to.
    void wholeDays(const QString& column, const QDate& from, const QDate& to);
    // Both ends included, date and time.
    void window(const QString& column, const QDateTime& from, const QDateTime& to);
    // Text bounds, both included.
    void textRange(const QString& column, const QString& low, const QString& high);
    // A constant fragment of the program with its own values.
    void fragment(const QString& condition, const QVariantList& values = {});
    void headerText(const QString& text) { m_filter.headerText = text; }
    KeptFilter take(const QString& groupBy = {});

private:
    KeptFilter m_filter;
};

struct ReportSpec {
    Sql source;         // what follows FROM (may carry values)
    QString fixedTail;  // a condition always added after the kept filter
    QString groupBy;    // applied to every statement when set
    QString orderBy;
    QList<ReportColumn> columns;
    QList<int> printOrder;  // the order the printout offers columns in; empty: as listed

    // SELECT every column as c0, c1, ... with the kept filter. The footers are
    // summed from these rows as they are shown, so they are never read apart
    // from them (another counter's commit between two reads would show a
    // count over rows it does not match).
    Sql listStatement(const KeptFilter& filter) const;
    // Fills the print values (PrintFieldMap, PrintFrom, PrintWhere, ...) for
    // this list and its filter; returns the printed and the available captions.
    std::pair<QStringList, QStringList> handToPrint(const KeptFilter& filter, const QString& title,
                                                    const QString& beforeText) const;
};

// The statement of the print dialog from the shared print values: the
// expressions of the captions, in that order, as c0, c1, ...
Sql PrintStatement(const QStringList& captions);

namespace ReportDates {
enum Item { Today, Yesterday, DayBefore, Last7, LastMonth, ThisMonth, PrevMonth };
// The menu texts in menu order.
QStringList Captions();
std::pair<QDate, QDate> Range(Item item, const QDate& today);
QDate FDOM(const QDate& d);
QDate LDOM(const QDate& d);
// "yyyy-MM-dd至yyyy-MM-dd", a period as the headers above printouts write it.
QString PeriodText(const QDate& from, const QDate& to);
}  // namespace ReportDates
