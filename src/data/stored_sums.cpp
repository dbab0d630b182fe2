/*
 * Sums stored amount columns over a caller's FROM clause in up to two tries. First, one statement
 * returns the row count and each column's sum as integers of ten-thousandths. If that statement
 * fails or yields no row, a second one reads the raw columns, and each row is added into an
 * ExactSum here. out receives whichever result succeeds and is left untouched when both fail.
 */
#include "data/stored_sums.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>

#include "data/data_module.h"

namespace {
bool run(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

// A stored amount as the statement of integer sums takes it: rounded to four places.
void addStored(ExactSum& sum, const QVariant& v)
{
    // A real below 9e14 is scaled and rounded as SQL's round(x * 10000) does, so 12.34567 adds
    // 123457 units, and the product stays inside 64 bits; any other value goes to ExactSum::add.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && std::fabs(d) < 9e14) {
            sum.addUnits(std::llround(d * 10000.0));
            return;
        }
    }
    sum.add(v);
}
}  // namespace

bool SumStored(const QStringList& columns, const QString& from, const QVariantList& values, StoredSums& out,
               QString* error)
{
    QStringList select{QStringLiteral("count(*)")};
    for (const QString& c : columns)
        select << QStringLiteral("sum(CAST(round(%1 * 10000) AS INTEGER))").arg(c);
    {
        QSqlQuery q(DataModule5->Connection());
        if (run(q, QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QLatin1Char(' ') + from, values) &&
            q.next()) {
            StoredSums s;
            s.rows = q.value(0).toLongLong();
            for (int i = 0; i < columns.size(); ++i)
                s.sums << ExactSum().addUnits(q.value(i + 1).toLongLong());
            q.finish();
            out = s;
            return true;
        }
    }
    // The integer sum overflowed (or the statement failed): row by row, which
    // also says why when the rows themselves cannot be read.
    QSqlQuery r(DataModule5->Connection());
    if (!run(r, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + from, values)) {
        if (error)
            *error = r.lastError().text();
        std::fprintf(stderr, "sum: %s\n", r.lastError().text().toUtf8().constData());
        return false;
    }
    StoredSums s;
    s.sums.resize(columns.size());
    while (r.next()) {
        ++s.rows;
        for (int i = 0; i < columns.size(); ++i)
            addStored(s.sums[i], r.value(i));
    }
    // A row that fails to read ends the loop just as the last row does; only lastError tells the
    // two apart.
    if (r.lastError().isValid()) {
        if (error)
            *error = r.lastError().text();
        return false;
    }
    out = s;
    return true;
}
