#pragma once
// Exchanging a member's points for exchange goods (dhsp): the member's records
// (dhspjl), the picked lines of the picker (scratch table tempsp), and the three
// writes (save a pick, change a record's quantity, delete a record). Each write
// is one transaction that reads the member's points (hyxx.hyjf) and the goods'
// stock again inside it, and keeps hyxx.hyjf, the discount account's hyzkk.jf and
// dhsp.sl in step. No widgets.
#include <QList>
#include <QString>

#include "data/formats.h"

struct ExchangeRecord {
    qint64 id = 0;
    QString spbh, spmc, dhrq;  // spmc empty when the exchange goods are gone
    Money sl, dhjf;
};
// The card's records, oldest first.
QList<ExchangeRecord> ExchangeRecords(const QString& cardNo);

struct PickedExchangeLine {
    qint64 id = 0;
    QString spid, spmc;
    Money sl, hjje;  // quantity and its points
};
QList<PickedExchangeLine> PickedExchangeLines();
// Empties the picked lines (before the picker opens); throws DbError when it
// cannot. The picked lines are scratch work: no write lock on the file.
void ClearPickedExchange();
// Picks quantity of the exchange goods spid (listedName: the name the picker
// listed). Refused ("兑换数量大于库存数量，不能兑换！") when what is already
// picked of it plus quantity exceeds its stock read now, and with
// "兑换商品“<code> <name>”已不存在" when another counter deleted the goods.
// Returns the refusal text, empty when the line was added (goodsGone, when
// given, says whether the goods were found gone); throws
// MoneyRangeError, adding nothing, when the points of the picked lines would
// leave the money range, and DbError when the insert fails.
QString PickExchangeGoods(const QString& spid, int quantity, const QString& listedName = {}, bool* goodsGone = nullptr);
// Removes one picked line; throws DbError when it cannot.
void RemovePickedExchange(qint64 lineId);

// The refusal of every exchange write when the card was made unusable (reported
// lost, expired) meanwhile.
inline const QString kExchangeUnusable = QStringLiteral("该卡会员不可用，兑换商品！");

struct ExchangeOutcome {
    bool ok = false;
    QString refusal;  // a message (title "提示" or "错误", see refusalTitle): nothing written
    QString refusalTitle;
    QString error;    // the database error: nothing written
    Money points;     // the member's points after the write
    // What the refusal or error found deleted at another counter, for the
    // dialog to act on: its list read again, or closed with the member gone.
    enum Gone { NothingGone, MemberGone, RecordGone, GoodsGone };
    Gone gone = NothingGone;
};

// Every write below first reads the member and its card state inside its
// transaction: a member deleted meanwhile ("会员“…”已不存在") or an unusable card
// (kExchangeUnusable) refuses (title "提示") with nothing written.
//
// Saves the picked lines as records of cardNo: refused when the member's points
// now (not the points the dialog showed) are below the total
// ("兑换商品超出现有积分，不能兑换！"), when exchange goods were deleted or
// recoded since they were picked ("兑换商品“<code> <name>”已不存在"), or a goods'
// stock is below what was picked; otherwise each record, its stock, and the
// points less the total.
ExchangeOutcome SaveExchange(const QString& cardNo);
// Sets a record's quantity, taking or giving back the difference in points
// (at the record's points per piece) and in stock. A rise beyond the member's
// points now is refused ("修改后的积分大于所有积分,不能兑换！"). A record deleted
// at another counter meanwhile fails ("该兑换记录已不存在"), for this and for
// the delete below.
ExchangeOutcome ChangeExchangeQuantity(const QString& cardNo, qint64 recordId, int newQuantity);
// Deletes a record, giving back its points and its stock (when its goods exist).
ExchangeOutcome DeleteExchangeRecord(const QString& cardNo, qint64 recordId);
