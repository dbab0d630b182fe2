/*
 * Commits one count-card consumption inside a single Transaction. It first reads again the member,
 * the card state, the goods and the remaining uses, then writes the xfxx header, lowers hyxx.knje
 * and any hyczk.dqje by the uses, and writes the xfsp goods line. Each refusal returns before
 * t.commit(), so the transaction writes nothing. A MoneyRangeError becomes a refusal and any other
 * std::exception a failure carrying its text. ConsumeResultFlag is set only when the commit went
 * through.
 */
#include "consumption/count_card_engine.h"

#include <QSqlQuery>
#include <exception>

#include "app/clock.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "consumption/points_engine.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "members/card_state.h"

std::optional<Money> RemainingUses(const QString& cardNo)
{
    // No row means no member holds the card, and the caller gets nullopt; a stored value outside
    // the money range makes fromVariant throw.
    const auto left = ReadFirstRow(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {cardNo.trimmed()});
    if (!left)
        return std::nullopt;
    return Money::fromVariant(left->at(0));
}

CountCardResult CountCardEngine::commit(const CountCardInput& in) const
{
    CountCardResult r;
    const QString card = in.cardNo.trimmed();
    // Uses are scaled by 10000 units per whole use, so 3 uses become fromUnits(30000) and compare
    // directly with knje read as Money.
    const Money uses = Money::fromUnits(std::int64_t(in.uses) * 10000);
    const QDateTime now = Now();
    try {
        Transaction t;
        auto refuse = [&r](const QString& text) {
            r.status = CountCardResult::Status::Refused;
            r.text = text;
            return r;  // rolled back: nothing written
        };
        // Another counter may have deleted the member, reported the card lost,
        // used up its uses or deleted or recoded the goods since the dialog
        // showed them.
        const CardStateNow state = ReadCardStateNow(card);
        if (!state.memberFound)
            return refuse(MemberGoneText(card));
        if (state.accountUnusable())
            return refuse(kCountCardUnusable);
        if (!ReadFirstRow(QStringLiteral("SELECT 1 FROM sp WHERE id = ?"), {in.goodsId.trimmed()}, true))
            return refuse(GoodsGoneText(in.goodsId, in.goodsName));
        // The member row was found just above; value_or only covers the row vanishing between the
        // two reads.
        const Money remaining = RemainingUses(card).value_or(Money());
        if (uses > remaining)
            return refuse(kTooManyUses);
        // The number is taken only after every check has passed, so a refusal uses no number.
        const QString id = NewConsumptionId();
        DataModule5->Exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, fdid, bz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {id, card, uses.toDouble(), DateTimeText(now), OperatorName, StampText(now),
                           in.remark.trimmed()});
        // The new knje is worked out from the value read inside this transaction, not from what
        // the dialog showed.
        DataModule5->Exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {(remaining - uses).toDouble(), card});
        QSqlQuery account = ReadBound(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), {card});
        // A card without an hyczk row only has hyxx lowered; finish() releases the read before the
        // same table is updated.
        if (account.next()) {
            const Money dqje = Money::fromVariant(account.value(0)) - uses;
            account.finish();
            DataModule5->Exec(QStringLiteral("UPDATE hyczk SET dqje = ? WHERE hykh = ?"), {dqje.toDouble(), card});
        }
        const double rate = in.rateText.trimmed().toDouble();
        // LineTotal can throw MoneyRangeError, which the handler below turns into a refusal with
        // nothing written.
        const Money hjje = LineTotal(in.price, in.uses, rate);
        const Money zhje = DiscountedUnitPrice(hjje, in.uses);
        DataModule5->Exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, hjje, dzl, zhje) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {id, card, in.goodsId.trimmed(), in.price.toDouble(), in.uses, hjje.toDouble(), rate,
                           zhje.toDouble()});
        t.commit();
        r.consumptionId = id;
    } catch (const MoneyRangeError&) {
        // The line's total leaves the money range: refused, nothing written.
        r.status = CountCardResult::Status::Refused;
        r.text = MoneyRangeText();
        return r;
    } catch (const std::exception& e) {
        r.status = CountCardResult::Status::Failed;
        r.text = QString::fromUtf8(e.what());
        if (r.text.isEmpty())
            r.text = QStringLiteral("未知错误");
        return r;
    }
    // Reached only when the try block ran to its end, that is after t.commit().
    r.status = CountCardResult::Status::Done;
    ConsumeResultFlag = true;
    return r;
}
