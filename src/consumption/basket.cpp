/*
 * Implements the checkout basket over the scratch tables tempxf and tempygtc, and the goods
 * queries behind the goods lists, through DataModule5. Table names come only from fixed literals;
 * values are bound. A line is priced, then checked against BasketTotal so the checkout's sum stays
 * in range, then written in a ScratchTransaction committed last.
 */
#include "consumption/basket.h"

#include <QSqlRecord>

#include "consumption/receipt.h"
#include "data/data_module.h"

namespace {
// Any name other than dhsp, in any case, maps to sp, so only one of two literals is ever pasted
// into the SQL.
QString checkedTable(const QString& table)
{
    return table.compare(QLatin1String("dhsp"), Qt::CaseInsensitive) == 0 ? QStringLiteral("dhsp")
                                                                          : QStringLiteral("sp");
}
}  // namespace

QString ColumnText(const QSqlQuery& q, const char* field)
{
    return StoredText(q.value(QLatin1String(field)));
}

void NameOrCodeSearch(const QString& rawText, QSqlQuery& q, const QString& table)
{
    const GoodsSearchRule r = NameOrCodeRule(rawText);
    // The pattern is bound, with backslash as its escape character. The column is spmc when the
    // rule reads the text as a name, otherwise id.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE ? ESCAPE '\\'")
                            .arg(checkedTable(table), r.byName ? QStringLiteral("spmc") : QStringLiteral("id"));
    DataModule5->OpenSql(sql, {LikePrefix(r.prefix)}, q);
}

void AllGoods(QSqlQuery& q, const QString& table)
{
    DataModule5->OpenSql(QStringLiteral("SELECT * FROM %1").arg(checkedTable(table)), {}, q);
}

QString LineRateText(const QString& goodsRateText, const QString& memberRateText)
{
    // For example, goods "0.8" and member "0.9" give "0.9", and goods "0.9" and member "0.8" give
    // "0.9", the goods' text. An empty member rate becomes "1", which beats any goods rate below
    // 1.
    const QString member = memberRateText.trimmed().isEmpty() ? QStringLiteral("1") : memberRateText.trimmed();
    const double g = goodsRateText.trimmed().toDouble();
    const double m = member.toDouble();
    return m > g ? member : goodsRateText.trimmed();
}

// For example, dj 12.5, q 3 and rate 0.8 give 30.
Money LineTotal(Money dj, int q, double rate) { return dj.times(Money::fromWhole(q)) * rate; }

Money DiscountedUnitPrice(Money lineTotal, int q)
{
    // A zero quantity gives an empty Money instead of dividing by zero.
    return q == 0 ? Money() : lineTotal.dividedBy(Money::fromWhole(q));
}

GoodsItem ReadGoods(const QString& id)
{
    GoodsItem g;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, spmc, dw, dj, sl, dzl FROM sp WHERE id = ?"), {id}, q);
    // When no row matches, or the query fails, the default GoodsItem comes back with an empty id.
    if (q.isActive() && q.next()) {
        g.id = ColumnText(q, "id");
        g.spmc = ColumnText(q, "spmc");
        g.dw = ColumnText(q, "dw");
        g.dj = Money::fromVariant(q.value(3));
        g.sl = Money::fromVariant(q.value(4));
        g.dzlText = ColumnText(q, "dzl");
    }
    return g;
}

qint64 AddBasketLine(const GoodsItem& goods, const QString& cardNo, int q, const QString& memberRateText)
{
    const QString rate = LineRateText(goods.dzlText, memberRateText);
    const Money hjje = LineTotal(goods.dj, q, rate.toDouble());
    const Money zhje = DiscountedUnitPrice(hjje, q);
    if (!(BasketTotal() + hjje).fitsMoney())  // the checkout sums the basket: it must stay in range
        throw MoneyRangeError();
    // The range check runs before the transaction opens, so MoneyRangeError leaves the basket
    // untouched. If Exec throws, commit is skipped.
    ScratchTransaction t;
    DataModule5->Exec(
        QStringLiteral("INSERT INTO tempxf (spid, hykh, spmc, dj, sl, dzl, hjje, zhje) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {goods.id.trimmed(), cardNo.trimmed(), goods.spmc.trimmed(), goods.dj.toDouble(), q, rate.toDouble(),
         hjje.toDouble(), zhje.toDouble()});
    const qint64 id = DataModule5->LastInsertId();
    t.commit();
    return id;
}

void DeleteBasketLine(qint64 id)
{
    ScratchTransaction t;
    // Commission shares that refer to the line through tempxfid are removed before the line
    // itself.
    DataModule5->Exec(QStringLiteral("DELETE FROM tempygtc WHERE tempxfid = ?"), {id});
    DataModule5->Exec(QStringLiteral("DELETE FROM tempxf WHERE id = ?"), {id});
    t.commit();
}

void ClearBasket()
{
    ScratchTransaction t;
    DataModule5->Exec(QStringLiteral("DELETE FROM tempxf"));
    DataModule5->Exec(QStringLiteral("DELETE FROM tempygtc"));
    t.commit();
}

QList<BasketRow> ReadLineRows(LineTable table)
{
    // The table name comes from this fixed pair, never from input.
    const QString name = table == LineTable::Picker ? QStringLiteral("tempsp") : QStringLiteral("tempxf");
    QList<BasketRow> rows;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, spid, spmc, dj, dzl, sl, zhje, hjje FROM ") + name +
                             QStringLiteral(" ORDER BY id"),
                         {}, q);
    while (q.isActive() && q.next()) {
        BasketRow r;
        r.id = q.value(0).toLongLong();
        r.spid = ColumnText(q, "spid");
        r.spmc = ColumnText(q, "spmc");
        r.dj = ColumnText(q, "dj");
        r.dzl = ColumnText(q, "dzl");
        r.sl = ColumnText(q, "sl");
        r.zhje = ColumnText(q, "zhje");
        r.hjje = ColumnText(q, "hjje");
        rows << r;
    }
    return rows;
}

QList<BasketRow> BasketRows() { return ReadLineRows(LineTable::Basket); }

ExactSum LinesTotal(LineTable table)
{
    // The table name comes from this fixed pair, never from input.
    const QString sql = table == LineTable::Picker ? QStringLiteral("SELECT hjje FROM tempsp")
                                                   : QStringLiteral("SELECT hjje FROM tempxf");
    ExactSum total;
    DataModule5->ForEachRow(sql, {}, [&](const QSqlQuery& q) { total.add(q.value(0)); });
    return total;
}

ExactSum BasketTotal() { return LinesTotal(LineTable::Basket); }

QStringList PointsRuleList()
{
    QStringList list;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT jf FROM jf WHERE mr = 1 ORDER BY id"), {}, q);
    // Only the first default rule (mr = 1) is taken, even when several exist. The same query is
    // then reopened for the rest.
    if (q.isActive() && q.next())
        list << FormatNumber(q.value(0).toDouble());
    DataModule5->OpenSql(QStringLiteral("SELECT jf FROM jf WHERE mr = 0 ORDER BY id"), {}, q);
    while (q.isActive() && q.next())
        list << FormatNumber(q.value(0).toDouble());
    return list;
}

// A value that converts to a nonzero integer allows typing. A 0, or text that does not convert,
// forbids it.
bool AmountMayBeTyped() { return DataModule5->Scalar(QStringLiteral("SELECT yxxgxfje FROM Njfsz")).toInt() != 0; }
