#pragma once
// Corrections to a past consumption of discount and stored-value cards: its
// remark and date, its reprint, and its deletion, which takes back exactly what
// the checkout put on the member's account. Stock, the points remainder, the
// cash reward and the level stay as they are. No widgets.
#include <QDate>
#include <QList>
#include <QString>

#include "consumption/receipt.h"
#include "data/catalogue_save.h"

// A consumption as stored, numbers in the general form.
struct StoredConsumption {
    QString id, hykh, xfje, xfrq, czy, bz;
};
// The row of this consumption number; false when there is none.
bool ReadConsumption(const QString& id, StoredConsumption* out);

// A goods line of a consumption with its goods name (lines whose goods no
// longer exist are left out), as the modify dialog's grid shows it.
struct ConsumptionLine {
    QString spid, spmc, dj, dzl, sl, zhje, hjje;
};
QList<ConsumptionLine> ConsumptionLines(const QString& id);

// Sets the remark and moves the consumption to date, keeping its time of day,
// each only when it differs from what the dialog loaded (loadedRemark, and
// loadedTime, the stored date and time). Nothing is written unless it is
// Saved: a consumption deleted meanwhile at another counter (Gone,
// "消费记录“<id>”已不存在"), a field that another counter changed meanwhile
// too (ChangedMeanwhile), a failing statement (Failed).
SaveResult ModifyConsumption(const QString& id, const QString& loadedRemark, const QString& remark,
                             const QString& loadedTime, const QDate& date);
// "消费记录“<id>”已不存在".
QString ConsumptionGoneText(const QString& id);

// The card was made unusable (reported lost, expired) since the window showed it.
inline const QString kDeleteUnusable = QStringLiteral("该卡会员不可用，不能删除消费！");

// Deletes the consumption with its goods lines and commission shares and takes
// back what its checkout credited: the points (rzjf) and the cumulative amount
// (rzje) from the member and the account mirror, and for a stored-value card
// the part paid from the card (czk) back onto the balance. Read and written in
// one transaction; a count card's consumption is left alone. The member and its
// card state are read again inside it: a member deleted meanwhile fails with
// "会员“…”已不存在", an unusable card with kDeleteUnusable (Refused), a
// consumption deleted meanwhile with ConsumptionGoneText (both Gone). Nothing is
// written unless it is Saved.
SaveResult DeleteConsumption(const QString& id, const QString& cardNo);

// The receipt of a stored consumption for a reprint: its number, amount,
// operator and time, the goods lines, and the member values the dialog shows.
ReceiptData ReprintReceiptData(const QString& id, const QString& cardNo, const QString& memberName,
                               const QString& points, const QString& amount, const QString& operatorName,
                               const QString& storedTime);
