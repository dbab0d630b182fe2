/*
 * Keeps the goods picker's lines in the scratch table tempsp and their commission shares in
 * tempygtc. Each function runs inside one ScratchTransaction and commits only after its last
 * statement. An exception thrown before that point leaves the transaction uncommitted. Lines are
 * added one at a time after a stock check and a money-range check. They are then either moved
 * together into tempxf, with their shares relinked, or deleted together with their shares.
 */
#include "consumption/goods_picker.h"

#include <QSqlQuery>

#include "consumption/checkout_engine.h"
#include "consumption/points_engine.h"
#include "data/data_module.h"

void ClearPickedLines()
{
    ScratchTransaction t;
    // The shares are deleted first because their WHERE clause finds them through the ids still
    // present in tempsp. Emptying tempsp first would leave those shares behind with nothing to
    // select them by.
    DataModule5->Exec(QStringLiteral("DELETE FROM tempygtc WHERE tempspid IN (SELECT id FROM tempsp)"));
    DataModule5->Exec(QStringLiteral("DELETE FROM tempsp"));
    t.commit();
}

qint64 AddPickedLine(const GoodsItem& goods, const QString& cardNo, int q, const QString& memberRateText)
{
    const QString spid = goods.id.trimmed();
    ScratchTransaction t;
    Money picked;
    // Every line already picked for this goods item is summed, so two earlier lines of 2 and 3
    // give picked = 5 before q is added.
    QSqlQuery held = ReadBound(QStringLiteral("SELECT sl FROM tempsp WHERE spid = ?"), {spid}, true);
    while (held.next())
        picked += Money::fromVariant(held.value(0));
    held.finish();
    // The quantity becomes Money at 10000 units each, so q = 3 is passed as fromUnits(30000). A
    // refusal returns 0, which callers read as "nothing added".
    if (!StockAllowsAdding(spid, Money::fromUnits(std::int64_t(q) * 10000), picked))
        return 0;
    const QString rate = LineRateText(goods.dzlText, memberRateText);
    // hjje is the line total at the chosen rate, and zhje divides it back over q to give the
    // per-unit discounted price.
    const Money hjje = LineTotal(goods.dj, q, rate.toDouble());
    const Money zhje = DiscountedUnitPrice(hjje, q);
    // The picked lines join the basket, whose total the checkout adds up: it
    // must stay in the money range with them.
    if (!(BasketTotal() + LinesTotal(LineTable::Picker) + hjje).fitsMoney())
        throw MoneyRangeError();
    DataModule5->Exec(
        QStringLiteral("INSERT INTO tempsp (spid, hykh, spmc, dj, sl, dzl, hjje, zhje) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {spid, cardNo.trimmed(), goods.spmc.trimmed(), goods.dj.toDouble(), q, rate.toDouble(), hjje.toDouble(),
         zhje.toDouble()});
    // The new line's id is read before the commit. It becomes the key under which the commission
    // dialog stores the line's shares.
    const qint64 id = DataModule5->LastInsertId();
    t.commit();
    return id;
}

void DeletePickedLine(qint64 id)
{
    ScratchTransaction t;
    DataModule5->Exec(QStringLiteral("DELETE FROM tempygtc WHERE tempspid = ?"), {id});
    DataModule5->Exec(QStringLiteral("DELETE FROM tempsp WHERE id = ?"), {id});
    t.commit();
}

int MovePickedLinesToBasket()
{
    ScratchTransaction t;
    // The whole move is checked once against the basket before any row is copied, so an
    // out-of-range total moves nothing.
    if (!(BasketTotal() + LinesTotal(LineTable::Picker)).fitsMoney())
        throw MoneyRangeError();  // nothing moved
    QList<qint64> ids;
    // The ids are gathered and the read is finished before any insert runs. This way no query is
    // still open on tempsp while rows are written, and the lines keep their id order.
    QSqlQuery q = ReadBound(QStringLiteral("SELECT id FROM tempsp ORDER BY id"), {}, true);
    while (q.next())
        ids.append(q.value(0).toLongLong());
    q.finish();
    for (qint64 id : ids) {
        DataModule5->Exec(QStringLiteral("INSERT INTO tempxf (spid, hykh, spmc, dj, sl, dzl, hjje, zhje) "
                                         "SELECT spid, hykh, spmc, dj, sl, dzl, hjje, zhje FROM tempsp WHERE id = ?"),
                          {id});
        // Each share row is pointed at its new tempxf line through tempxfid, while tempspid still
        // identifies which picked line it came from.
        const qint64 lineId = DataModule5->LastInsertId();
        DataModule5->Exec(QStringLiteral("UPDATE tempygtc SET tempxfid = ? WHERE tempspid = ?"), {lineId, id});
    }
    // tempsp is emptied only after every line has been copied, all within the same transaction.
    DataModule5->Exec(QStringLiteral("DELETE FROM tempsp"));
    t.commit();
    return ids.size();
}

void DiscardPickedLines()
{
    ScratchTransaction t;
    DataModule5->Exec(QStringLiteral("DELETE FROM tempygtc WHERE tempspid IN (SELECT id FROM tempsp)"));
    DataModule5->Exec(QStringLiteral("DELETE FROM tempsp"));
    t.commit();
}

QList<BasketRow> PickedRows() { return ReadLineRows(LineTable::Picker); }
