/*
 * Computes the totals page. The two TotalsBounds factories turn dates into text bounds. SumFour
 * builds a WHERE clause from those bounds and sums four columns through SumStored. ComputeTotals
 * runs SumFour over xfxx and hyjf and derives the business amount and the cash. TotalsToTexts
 * formats the ten values for the page.
 */
#include "reports/totals_engine.h"

#include "data/stored_sums.h"

// Whole days: low is from's date and high is the day after to, which is excluded. With from and to
// on the same day, exactly that day counts.
TotalsBounds TotalsBounds::WholeDays(const QDate& from, const QDate& to, const QString& operatorName)
{
    return {DateText(from), DayAfterText(to), false, operatorName};
}

// A date-time window with both ends included; the operator is always empty here, so rows of every
// operator count.
TotalsBounds TotalsBounds::Window(const QDateTime& start, const QDateTime& end)
{
    return {DateTimeText(start), DateTimeText(end), true, {}};
}

namespace {
// The row count aside, four sums over table; the date column and czy as the bounds say.
bool SumFour(const QString& table, const QStringList& columns, const QString& dateColumn, const TotalsBounds& b,
             ExactSum (&out)[4], QString* error)
{
    // Values are bound in the order their placeholders appear, so the optional czy value goes in
    // before low and high.
    QString from = QStringLiteral("FROM ") + table + QStringLiteral(" WHERE ");
    QVariantList values;
    if (!b.operatorName.isEmpty()) {
        from += QStringLiteral("czy = ? AND ");
        values << b.operatorName;
    }
    from += dateColumn + QStringLiteral(" >= ? AND ") + dateColumn +
            (b.highIncluded ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
    values << b.low << b.high;
    StoredSums sums;
    if (!SumStored(columns, from, values, sums, error))
        return false;
    // QList::value yields a default ExactSum for any index SumStored did not fill.
    for (int i = 0; i < 4; ++i)
        out[i] = sums.sums.value(i);
    return true;
}
}  // namespace

bool ComputeTotals(const TotalsBounds& bounds, Totals& out, QString* error)
{
    ExactSum sale[4], pay[4];
    if (!SumFour(QStringLiteral("xfxx"), {QStringLiteral("xj"), QStringLiteral("czk"), QStringLiteral("xyk"),
                                          QStringLiteral("djq")},
                 QStringLiteral("xfrq"), bounds, sale, error))
        return false;
    // Column order fixes meaning: pay[1] is xyk, pay[2] djq and pay[3] jfje, as the assignments
    // below read them.
    if (!SumFour(QStringLiteral("hyjf"), {QStringLiteral("xj"), QStringLiteral("xyk"), QStringLiteral("djq"),
                                          QStringLiteral("jfje")},
                 QStringLiteral("jfrq"), bounds, pay, error))
        return false;
    Totals t;
    t.saleCash = sale[0];
    t.saleCard = sale[1];
    t.saleCredit = sale[2];
    t.saleVoucher = sale[3];
    t.payCash = pay[0];
    t.payCredit = pay[1];
    t.payVoucher = pay[2];
    t.payTotal = pay[3];
    // The payments' credit card and voucher parts are inside their amount paid.
    for (const ExactSum& v : sale)
        t.business += v;
    t.business += t.payTotal;
    // Example: 100 consumption cash plus 80 payment cash gives 180.
    t.cash = t.saleCash + t.payCash;
    // out is written only after both sums succeed; on failure it keeps whatever it held.
    out = t;
    return true;
}

QString YuanText(const ExactSum& v) { return FormatNumber(v) + QStringLiteral("元"); }

TotalsTexts TotalsToTexts(const Totals& t, const QString& period, const QString& operatorName)
{
    TotalsTexts x;
    x.period = period;
    x.operatorName = operatorName;
    // This order must match TotalsCaptions and the page's label order, since each index pairs one
    // caption with one value.
    const ExactSum values[10] = {t.saleCash, t.saleCard, t.saleCredit, t.saleVoucher, t.payCash,
                                             t.payCredit, t.payVoucher, t.payTotal, t.business, t.cash};
    for (int i = 0; i < 10; ++i)
        x.values[i] = YuanText(values[i]);
    return x;
}
