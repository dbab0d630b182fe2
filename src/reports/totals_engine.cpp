#include "reports/totals_engine.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/data_module.h"

TotalsBounds TotalsBounds::WholeDays(const QDate& from, const QDate& to, const QString& operatorName)
{
    return {DateText(from), DateText(to.addDays(1)), false, operatorName};
}

TotalsBounds TotalsBounds::Window(const QDateTime& start, const QDateTime& end)
{
    return {DateTimeText(start), DateTimeText(end), true, {}};
}

namespace {
// One row of four sums over table; the date column and czy as the bounds say.
bool SumFour(const QString& select, const QString& dateColumn, const TotalsBounds& b, std::optional<Money> (&out)[4],
             QString* error)
{
    QString sql = select + QStringLiteral(" WHERE ");
    QVariantList values;
    if (!b.operatorName.isEmpty()) {
        sql += QStringLiteral("czy = ? AND ");
        values << b.operatorName;
    }
    sql += dateColumn + QStringLiteral(" >= ? AND ") + dateColumn + (b.highIncluded ? QStringLiteral(" <= ?")
                                                                                      : QStringLiteral(" < ?"));
    values << b.low << b.high;
    // Run here rather than through OpenSql: a failing sum must say why.
    QSqlQuery q(DataModule5->Connection());
    bool ok = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    ok = ok && q.exec() && q.next();
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const QVariant v = q.value(i);
        out[i] = v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v));
    }
    return true;
}
}  // namespace

bool ComputeTotals(const TotalsBounds& bounds, Totals& out, QString* error)
{
    std::optional<Money> sale[4], pay[4];
    if (!SumFour(QStringLiteral("SELECT sum(xj), sum(czk), sum(xyk), sum(djq) FROM xfxx"), QStringLiteral("xfrq"),
                 bounds, sale, error))
        return false;
    if (!SumFour(QStringLiteral("SELECT sum(xj), sum(xyk), sum(djq), sum(jfje) FROM hyjf"), QStringLiteral("jfrq"),
                 bounds, pay, error))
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
    for (const auto& v : sale)
        t.business += v.value_or(Money());
    t.business += t.payTotal.value_or(Money());
    t.cash = t.saleCash.value_or(Money()) + t.payCash.value_or(Money());
    out = t;
    return true;
}

QString YuanText(const std::optional<Money>& v)
{
    return v.value_or(Money()).toString() + QStringLiteral("元");
}

TotalsTexts TotalsToTexts(const Totals& t, const QString& period, const QString& operatorName)
{
    TotalsTexts x;
    x.period = period;
    x.operatorName = operatorName;
    const std::optional<Money> values[10] = {t.saleCash, t.saleCard, t.saleCredit, t.saleVoucher, t.payCash,
                                             t.payCredit, t.payVoucher, t.payTotal, t.business, t.cash};
    for (int i = 0; i < 10; ++i)
        x.values[i] = YuanText(values[i]);
    return x;
}
