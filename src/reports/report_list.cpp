/*
 * Holds the widget-free logic of report lists. FilterBuilder accumulates condition fragments with
 * their bound values in call order, and take hands them over as a KeptFilter. A spec turns that
 * filter plus its fixedTail into the list statement. handToPrint copies the same conditions into
 * the shared print values, and PrintStatement later rebuilds a statement from captions chosen in
 * the dialog. The date shortcuts map a menu item and today's date to a range.
 */
#include "reports/report_list.h"

#include "app/shared_values.h"
#include "data/formats.h"

ReportColumn MakeColumn(const char* caption, const QString& expr, ReportColumn::Kind kind, ReportColumn::Footer footer,
                        ReportColumn::PrintRole print, const char* printCaption)
{
    ReportColumn c;
    c.caption = QString::fromUtf8(caption);
    c.expr = expr;
    c.kind = kind;
    c.footer = footer;
    c.print = print;
    // A null printCaption leaves printCaption empty, and the printout then uses caption.
    if (printCaption)
        c.printCaption = QString::fromUtf8(printCaption);
    return c;
}

QString KeptFilter::where() const { return conds.join(QStringLiteral(" AND ")); }

void FilterBuilder::eqUnlessFirst(const QString& column, const QString& text, int comboIndex)
{
    // A negative index, meaning no selection, adds nothing either.
    if (comboIndex > 0)
        eq(column, text);
}

void FilterBuilder::eqTrimmed(const QString& column, const QString& text)
{
    // Whitespace-only text adds nothing; otherwise the trimmed text is bound.
    const QString t = text.trimmed();
    if (!t.isEmpty())
        eq(column, t);
}

void FilterBuilder::eq(const QString& column, const QVariant& value) { fragment(column + QStringLiteral(" = ?"), {value}); }

void FilterBuilder::like(const QString& column, const QString& pattern)
{
    fragment(column + QStringLiteral(" LIKE ?"), {pattern});
}

void FilterBuilder::compare(const QString& column, CompareOp op, const QVariant& value)
{
    // Any op other than Greater or Less, Equal included, yields " = ?".
    const char* sign = op == CompareOp::Greater ? " > ?" : op == CompareOp::Less ? " < ?" : " = ?";
    fragment(column + QLatin1String(sign), {value});
}

void FilterBuilder::wholeDays(const QString& column, const QDate& from, const QDate& to)
{
    // One fragment carries two placeholders, and its values are given in the same order as they
    // appear.
    fragment(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"), {DateText(from), DayAfterText(to)});
}

void FilterBuilder::window(const QString& column, const QDateTime& from, const QDateTime& to)
{
    fragment(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"),
             {DateTimeText(from), DateTimeText(to)});
}

void FilterBuilder::textRange(const QString& column, const QString& low, const QString& high)
{
    fragment(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"), {low, high});
}

void FilterBuilder::fragment(const QString& condition, const QVariantList& values)
{
    // conds and values stay in step because each fragment's text and values are appended together.
    // The WHERE clause joins conds in that same order.
    m_filter.conds << condition;
    m_filter.values += values;
}

KeptFilter FilterBuilder::take(const QString& groupBy)
{
    // Copies the filter and then resets the builder, so the builder can build another filter.
    // queried tells this filter apart from the default one a list holds before its first query.
    KeptFilter f = m_filter;
    f.groupBy = groupBy;
    f.queried = true;
    m_filter = KeptFilter();
    return f;
}

namespace {
QString groupingOf(const ReportSpec& definition, const KeptFilter& filter)
{
    // A grouping in the filter overrides the spec's grouping; an empty one falls back to the spec.
    return !filter.groupBy.isEmpty() ? filter.groupBy : definition.groupBy;
}

// WHERE ... GROUP BY ... ORDER BY ... of a list, and its values.
Sql tail(const ReportSpec& definition, const KeptFilter& filter)
{
    QStringList conds = filter.conds;
    // fixedTail has no values of its own, so the bound values remain those of the filter alone.
    if (!definition.fixedTail.isEmpty())
        conds << definition.fixedTail;
    Sql s;
    if (!conds.isEmpty())
        s.text += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    const QString group = groupingOf(definition, filter);
    if (!group.isEmpty())
        s.text += QStringLiteral(" GROUP BY ") + group;
    if (!definition.orderBy.isEmpty())
        s.text += QStringLiteral(" ORDER BY ") + definition.orderBy;
    s.values = filter.values;
    return s;
}
}  // namespace

Sql ReportSpec::listStatement(const KeptFilter& filter) const
{
    QStringList select;
    for (int i = 0; i < columns.size(); ++i)
        select << columns[i].expr + QStringLiteral(" AS c") + QString::number(i);
    const Sql t = tail(*this, filter);
    // Source values bind before filter values because the FROM text comes before WHERE.
    return {QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + source.text +
                t.text,
            source.values + t.values};
}

std::pair<QStringList, QStringList> ReportSpec::handToPrint(const KeptFilter& filter, const QString& title,
                                                            const QString& beforeText) const
{
    // Overwrites every shared print value, so the list handed over last is the one the dialog
    // reads.
    PrintFieldMap.clear();
    PrintFrom = source.text;
    PrintFromValues = source.values;
    QStringList conds = filter.conds;
    if (!fixedTail.isEmpty())
        conds << fixedTail;
    PrintWhere = ReportFilter{conds.join(QStringLiteral(" AND ")), filter.values,
                              !filter.groupBy.isEmpty() ? filter.groupBy : groupBy};
    PrintTitle = title;
    PrintBeforeText = beforeText;
    PrintAfterText.clear();
    QStringList printed, available;
    QList<int> order = printOrder;
    if (order.isEmpty()) {
        for (int i = 0; i < columns.size(); ++i)
            order << i;
    }
    for (const int i : order) {
        const ReportColumn& c = columns.at(i);
        // NotOffered columns get no map entry and appear in neither list.
        if (c.print == ReportColumn::NotOffered)
            continue;
        const QString caption = c.printCaption.isEmpty() ? c.caption : c.printCaption;
        // Entries are caption=expression. For example, RechargeSpec column 5 adds 交费金额=hyjf.jfje,
        // and its caption goes into printed.
        PrintFieldMap << caption + QLatin1Char('=') + (c.printExpr.isEmpty() ? c.expr : c.printExpr);
        (c.print == ReportColumn::Printed ? printed : available) << caption;
    }
    return {printed, available};
}

Sql PrintStatement(const QStringList& captions)
{
    QStringList select;
    for (int i = 0; i < captions.size(); ++i) {
        // When the lookup yields empty text the column selects NULL, so c0, c1, … stay aligned
        // with captions.
        const QString expr = ListValue(PrintFieldMap, captions[i]);
        select << (expr.isEmpty() ? QStringLiteral("NULL") : expr) + QStringLiteral(" AS c") + QString::number(i);
    }
    Sql s{QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + PrintFrom,
          PrintFromValues};
    if (!PrintWhere.where.isEmpty())
        s.text += QStringLiteral(" WHERE ") + PrintWhere.where;
    if (!PrintWhere.groupBy.isEmpty())
        s.text += QStringLiteral(" GROUP BY ") + PrintWhere.groupBy;
    // Filter values come after the source values, matching where their placeholders appear.
    s.values += PrintWhere.values;
    return s;
}

namespace ReportDates {
QStringList Captions()
{
    return {QStringLiteral("今天"),     QStringLiteral("昨天"), QStringLiteral("前天"), QStringLiteral("最近7天"),
            QStringLiteral("最近一月"), QStringLiteral("本月"), QStringLiteral("上月")};
}

QDate FDOM(const QDate& d)
{
    // Returns the first day of the previous month; a January date steps back to December 1 of the
    // prior year.
    return d.month() == 1 ? QDate(d.year() - 1, 12, 1) : QDate(d.year(), d.month() - 1, 1);
}

// The day before the first of d's month is the last day of the previous month, so FDOM and LDOM
// together cover that whole month.
QDate LDOM(const QDate& d) { return QDate(d.year(), d.month(), 1).addDays(-1); }

std::pair<QDate, QDate> Range(Item item, const QDate& today)
{
    switch (item) {
    case Today:
        return {today, today};
    case Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case DayBefore:
        return {today.addDays(-2), today.addDays(-2)};
    case Last7:
        // Today is included: six days back through today makes seven days.
        return {today.addDays(-6), today};
    case LastMonth:
        // QDate::addMonths clamps to the last valid day, so March 31 starts on the last day of
        // February.
        return {today.addMonths(-1), today};
    case ThisMonth:
        return {QDate(today.year(), today.month(), 1), today};
    case PrevMonth:
        return {FDOM(today), LDOM(today)};
    }
    // Reached only for a value outside the enum.
    return {today, today};
}

QString PeriodText(const QDate& from, const QDate& to) { return DateText(from) + QStringLiteral("至") + DateText(to); }
}  // namespace ReportDates
