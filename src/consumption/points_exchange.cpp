/*
 * Lets a member trade points for exchange goods and later change or undo the trade. Picked goods
 * wait in the scratch table tempsp, each pick under its own ScratchTransaction. SaveExchange turns
 * them into dhspjl records, taking stock from dhsp and points from hyxx and hyzkk.
 * ChangeExchangeQuantity and DeleteExchangeRecord adjust or give back one record. Each of the last
 * three runs under one Transaction, checks the member and card first, and turns any exception into
 * an ExchangeOutcome through failed, so refusals and errors return before commit.
 */
#include "consumption/points_exchange.h"

#include <QSqlQuery>

#include "app/clock.h"
#include "consumption/points_engine.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "members/card_state.h"

namespace {
const QString kBeyondPoints = QStringLiteral("兑换商品超出现有积分，不能兑换！");
const QString kBeyondStock = QStringLiteral("兑换数量大于库存数量，不能兑换！");

// Turns a whole count into Money at 10000 units per piece, the scale the sl columns are compared
// at.
Money pieces(int n) { return Money::fromUnits(std::int64_t(n) * 10000); }

// ok stays unset and error stays empty, so callers can tell a refusal from a failure by which text
// is filled.
ExchangeOutcome refused(const QString& title, const QString& text,
                        ExchangeOutcome::Gone gone = ExchangeOutcome::NothingGone)
{
    ExchangeOutcome o;
    o.refusalTitle = title;
    o.refusal = text;
    o.gone = gone;
    return o;
}

// Only RowGone also marks the outcome; any other exception keeps its message as the error text.
ExchangeOutcome failed(const std::exception& e)
{
    // Points past the money range: refused, and the transaction wrote nothing.
    if (dynamic_cast<const MoneyRangeError*>(&e))
        return refused(QStringLiteral("错误"), MoneyRangeText());
    ExchangeOutcome o;
    if (dynamic_cast<const RowGone*>(&e))  // the record, deleted at another counter
        o.gone = ExchangeOutcome::RecordGone;
    o.error = QString::fromUtf8(e.what());
    if (o.error.isEmpty())
        o.error = QStringLiteral("未知错误");
    return o;
}

// The member may have been deleted or its card made unusable at another
// counter since the consumption window opened the exchange.
std::optional<ExchangeOutcome> cardRefusal(const QString& card)
{
    const CardStateNow s = ReadCardStateNow(card);
    if (!s.memberFound)
        return refused(QStringLiteral("提示"), MemberGoneText(card), ExchangeOutcome::MemberGone);
    if (s.accountUnusable())
        return refused(QStringLiteral("提示"), kExchangeUnusable);
    return std::nullopt;
}

// The member's points as stored now (inside the transaction).
Money memberPoints(const QString& card)
{
    // Read inside the caller's transaction, so a failure throws; a member without a row reads as
    // zero points.
    QSqlQuery q = ReadBound(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {card}, true);
    return q.next() ? Money::fromVariant(q.value(0)) : Money();
}

// Both points columns take the same value (a stored-value card has no hyzkk row).
void writePoints(const QString& card, Money points)
{
    // The hyzkk update matches no row for a stored-value card and changes nothing there.
    DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyjf = ? WHERE hykh = ?"), {points.toDouble(), card});
    DataModule5->Exec(QStringLiteral("UPDATE hyzkk SET jf = ? WHERE hykh = ?"), {points.toDouble(), card});
}

// The stock of exchange goods, or nothing when they do not exist.
std::optional<Money> stockOf(const QString& spid)
{
    QSqlQuery q = ReadBound(QStringLiteral("SELECT sl FROM dhsp WHERE id = ?"), {spid}, true);
    if (!q.next())
        return std::nullopt;
    return Money::fromVariant(q.value(0));
}

void addStock(const QString& spid, Money delta)
{
    const std::optional<Money> stock = stockOf(spid);
    // Goods that no longer exist are skipped, so deleting a record still gives its points back.
    if (stock)
        DataModule5->Exec(QStringLiteral("UPDATE dhsp SET sl = ? WHERE id = ?"), {(*stock + delta).toDouble(), spid});
}

// Exchange goods deleted or recoded at another counter since a list showed them.
QString goodsGoneText(const QString& spid, const QString& spmc)
{
    const QString name = spmc.trimmed();
    // The name is added only when it is not empty: spid " 12 " with no name gives “12”.
    return GoneText(QStringLiteral("兑换商品“") + spid.trimmed() + (name.isEmpty() ? QString() : QLatin1Char(' ') + name) +
                    QStringLiteral("”"));
}

// An exchange record deleted at another counter since the dialog listed it.
QString recordGoneText() { return GoneText(QStringLiteral("该兑换记录")); }
}  // namespace

// LEFT JOIN keeps records whose goods were deleted, with an empty name; if OpenSql leaves the
// query inactive, the list is empty.
QList<ExchangeRecord> ExchangeRecords(const QString& cardNo)
{
    QList<ExchangeRecord> rows;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT dhspjl.id AS jlid, dhspjl.spbh AS spbh, dhsp.spmc AS spmc, "
                                        "dhspjl.dhrq AS dhrq, dhspjl.sl AS jlsl, dhspjl.dhjf AS jldhjf FROM dhspjl "
                                        "LEFT JOIN dhsp ON dhspjl.spbh = dhsp.id WHERE dhspjl.hykh = ? "
                                        "ORDER BY dhspjl.id"),
                         {cardNo.trimmed()}, q);
    while (q.isActive() && q.next())
        rows << ExchangeRecord{q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                               q.value(3).toString().trimmed(), Money::fromVariant(q.value(4)),
                               Money::fromVariant(q.value(5))};
    return rows;
}

QList<PickedExchangeLine> PickedExchangeLines()
{
    QList<PickedExchangeLine> rows;
    QSqlQuery q;
    // All picked lines, oldest first; an inactive query gives an empty list.
    DataModule5->OpenSql(QStringLiteral("SELECT id, spid, spmc, sl, hjje FROM tempsp ORDER BY id"), {}, q);
    while (q.isActive() && q.next())
        rows << PickedExchangeLine{q.value(0).toLongLong(), q.value(1).toString().trimmed(),
                                   q.value(2).toString().trimmed(), Money::fromVariant(q.value(3)),
                                   Money::fromVariant(q.value(4))};
    return rows;
}

void ClearPickedExchange()
{
    ScratchTransaction t;
    DataModule5->Exec(QStringLiteral("DELETE FROM tempsp"));
    t.commit();
}

// Returns empty text on success or the refusal text otherwise; goodsGone, when given, tells the
// caller the goods vanished since the list showed them.
QString PickExchangeGoods(const QString& spid, int quantity, const QString& listedName, bool* goodsGone)
{
    QSqlQuery g = ReadBound(QStringLiteral("SELECT id, spmc, dhjf, sl FROM dhsp WHERE id = ?"), {spid.trimmed()}, true);
    const bool found = g.next();
    if (goodsGone)
        *goodsGone = !found;
    if (!found)
        return goodsGoneText(spid, listedName);
    const QString id = g.value(0).toString().trimmed();
    const QString name = g.value(1).toString().trimmed();
    const Money perPiece = Money::fromVariant(g.value(2));
    const Money stock = Money::fromVariant(g.value(3));
    // The read is ended before the scratch transaction writes.
    g.finish();
    ScratchTransaction t;
    // Earlier picks of the same goods count against the stock: stock 5 with 3 picked refuses
    // another 3, since 6 > 5.
    const Money picked = Money::fromVariant(
        DataModule5->Scalar(QStringLiteral("SELECT COALESCE(SUM(sl), 0) FROM tempsp WHERE spid = ?"), {id}));
    // Returning here leaves the scratch transaction uncommitted, so nothing is inserted.
    if (picked + pieces(quantity) > stock)
        return kBeyondStock;
    // The save adds up the points of every picked line: they must stay in range.
    const Money points = perPiece.times(pieces(quantity));
    // Starts from the new line's points and adds the hjje of every line already picked.
    ExactSum total = points;
    DataModule5->ForEachRow(QStringLiteral("SELECT hjje FROM tempsp"), {},
                            [&](const QSqlQuery& q) { total.add(q.value(0)); });
    if (!total.fitsMoney())
        throw MoneyRangeError();
    // The quantity is stored as the plain count, and hjje holds the line's points, per piece times
    // pieces.
    DataModule5->Exec(QStringLiteral("INSERT INTO tempsp (spid, spmc, sl, hjje) VALUES (?, ?, ?, ?)"),
                      {id, name, quantity, points.toDouble()});
    t.commit();
    return {};
}

void RemovePickedExchange(qint64 lineId)
{
    ScratchTransaction t;
    DataModule5->Exec(QStringLiteral("DELETE FROM tempsp WHERE id = ?"), {lineId});
    t.commit();
}

ExchangeOutcome SaveExchange(const QString& cardNo)
{
    const QString card = cardNo.trimmed();
    try {
        Transaction t;
        // Read again inside the transaction, since another counter may have deleted the member or
        // blocked the card.
        if (auto no = cardRefusal(card))
            return *no;
        const QList<PickedExchangeLine> lines = PickedExchangeLines();
        Money total;
        for (const PickedExchangeLine& l : lines)
            total += l.hjje;
        // The points as stored now, not as the dialog showed them: another counter
        // may have credited or spent points since.
        const Money now = memberPoints(card);
        // Equal points are enough: 60 points cover lines totalling 60.
        if (now < total)
            return refused(QStringLiteral("提示"), kBeyondPoints);
        const QString today = DateText(Today());
        for (const PickedExchangeLine& l : lines) {
            // Stock is read again for each line inside the transaction, after the writes of
            // earlier lines, so two lines of the same goods together cannot pass the stock.
            const std::optional<Money> stock = stockOf(l.spid);
            if (!stock)  // deleted or recoded at another counter since it was picked
                return refused(QStringLiteral("提示"), goodsGoneText(l.spid, l.spmc), ExchangeOutcome::GoodsGone);
            if (*stock < l.sl)
                return refused(QStringLiteral("提示"), kBeyondStock);
            // Dated today as text, with an empty gly column.
            DataModule5->Exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh, dhrq, sl, dhjf, gly) "
                                             "VALUES (?, ?, ?, ?, ?, '')"),
                              {card, l.spid, today, l.sl.toDouble(), l.hjje.toDouble()});
            DataModule5->Exec(QStringLiteral("UPDATE dhsp SET sl = ? WHERE id = ?"),
                              {(*stock - l.sl).toDouble(), l.spid});
        }
        // From the points stored now, so points credited meanwhile by another
        // counter are not lost.
        const Money rest = now - total;
        writePoints(card, rest);
        // The picks are cleared only in this transaction, so a refused or failed save keeps them
        // for another try.
        DataModule5->ExecSql(QStringLiteral("DELETE FROM tempsp"));
        t.commit();
        ExchangeOutcome o;
        o.ok = true;
        o.points = rest;
        return o;
    } catch (const std::exception& e) {
        return failed(e);
    }
}

ExchangeOutcome ChangeExchangeQuantity(const QString& cardNo, qint64 recordId, int newQuantity)
{
    const QString card = cardNo.trimmed();
    try {
        Transaction t;
        if (auto no = cardRefusal(card))
            return *no;
        QSqlQuery r = ReadBound(QStringLiteral("SELECT spbh, sl, dhjf FROM dhspjl WHERE id = ?"), {recordId}, true);
        // Thrown rather than refused so that failed marks the outcome as RecordGone.
        if (!r.next())
            throw RowGone(recordGoneText().toStdString());
        const QString spid = r.value(0).toString().trimmed();
        const Money oldQ = Money::fromVariant(r.value(1));
        const Money points = Money::fromVariant(r.value(2));
        r.finish();
        const Money newQ = pieces(newQuantity);
        Money now = memberPoints(card);
        ExchangeOutcome o;
        o.ok = true;
        // Unchanged requests still report the member's points as stored now.
        o.points = now;
        // An unchanged quantity writes nothing; a zero old quantity also stops here, since the
        // per-piece points would divide by it.
        if (newQ == oldQ || oldQ.isZero())
            return o;
        // 3 pieces for 60 points give 20 per piece.
        const Money perPiece = points.dividedBy(oldQ);
        if (newQ > oldQ) {
            // Raising 3 pieces to 5 needs 40 more points than the member holds now.
            const Money extra = perPiece.times(newQ - oldQ);
            if (now < extra)
                return refused(QStringLiteral("提示"), QStringLiteral("修改后的积分大于所有积分,不能兑换！"));
        }
        const std::optional<Money> stock = stockOf(spid);
        if (!stock)
            return refused(QStringLiteral("错误"), QStringLiteral("不存在该商品，请添加兑换商品！"));
        // Stock is checked only when raising; lowering only puts goods back.
        if (newQ > oldQ && newQ - oldQ > *stock)
            return refused(QStringLiteral("错误"), QStringLiteral("修改后的兑换商品数目大于现有库存数目,不能兑换！"));
        // Lowering 5 pieces to 2 at 20 each gives delta -60, so 60 points go back to the member.
        const Money delta = perPiece.times(newQ - oldQ);  // points taken (negative: given back)
        now -= delta;
        writePoints(card, now);
        DataModule5->Exec(QStringLiteral("UPDATE dhsp SET sl = ? WHERE id = ?"), {(*stock - (newQ - oldQ)).toDouble(), spid});
        // The record's points are recomputed from the per-piece value for the new quantity.
        ExecOnRow(QStringLiteral("UPDATE dhspjl SET sl = ?, dhjf = ? WHERE id = ?"),
                  {newQ.toDouble(), perPiece.times(newQ).toDouble(), recordId}, recordGoneText());
        t.commit();
        o.points = now;
        return o;
    } catch (const std::exception& e) {
        return failed(e);
    }
}

ExchangeOutcome DeleteExchangeRecord(const QString& cardNo, qint64 recordId)
{
    const QString card = cardNo.trimmed();
    try {
        Transaction t;
        if (auto no = cardRefusal(card))
            return *no;
        QSqlQuery r = ReadBound(QStringLiteral("SELECT spbh, sl, dhjf FROM dhspjl WHERE id = ?"), {recordId}, true);
        if (!r.next())  // deleted at another counter: nothing to give back twice, and no success
            throw RowGone(recordGoneText().toStdString());
        ExchangeOutcome o;
        o.ok = true;
        const QString spid = r.value(0).toString().trimmed();
        const Money sl = Money::fromVariant(r.value(1));
        const Money points = Money::fromVariant(r.value(2));
        r.finish();
        // Points go back onto the value stored now, so points credited meanwhile at another
        // counter are kept.
        o.points = memberPoints(card) + points;
        writePoints(card, o.points);
        // The pieces go back to stock, unless the goods have since been deleted.
        addStock(spid, sl);
        ExecOnRow(QStringLiteral("DELETE FROM dhspjl WHERE id = ?"), {recordId}, recordGoneText());
        t.commit();
        return o;
    } catch (const std::exception& e) {
        return failed(e);
    }
}
