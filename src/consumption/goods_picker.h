#pragma once
// The goods picker's lines: several goods picked into the scratch table tempsp,
// each with its commission shares in tempygtc (linked by tempspid), then either
// moved into the checkout basket (tempxf, shares relinked by tempxfid) or
// discarded. No widgets. Every edit here touches the scratch tables alone and
// takes no write lock on the database file (ScratchTransaction).
#include <QList>
#include <QString>

#include "consumption/basket.h"

// Empties tempsp with the shares of its lines (the picker holds lines only
// while it is open); throws DbError, with nothing changed, when it cannot.
void ClearPickedLines();

// Picks q of goods for card at the line rate of goods and member rate.
// Refused (returns 0, nothing written) when selling beyond stock is off and what
// the basket and the picker already hold of these goods plus q exceeds the stock
// read now. Throws MoneyRangeError, with nothing written, when the line's total
// or the total of the basket and the picked lines with it would leave the
// money range; DbError when the insert fails.
qint64 AddPickedLine(const GoodsItem& goods, const QString& cardNo, int q, const QString& memberRateText);

// Removes one picked line with its shares, all or nothing.
void DeletePickedLine(qint64 id);

// Copies every picked line into the basket in their order, relinks their shares
// to the new basket lines and empties tempsp, all or nothing. Returns the lines
// copied. Throws MoneyRangeError, moving nothing, when the basket's total with
// them would leave the money range.
int MovePickedLinesToBasket();

// Removes every picked line with its shares, all or nothing.
void DiscardPickedLines();

// The picked lines as their grid shows them (hjje / zhje in the general form).
QList<BasketRow> PickedRows();
