#pragma once
// The checkout basket (scratch table tempxf) and the goods search rule shared by
// every goods list. No widgets.
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "data/formats.h"
#include "data/goods_search.h"

// Opens q with every column of the goods of table ("sp", or "dhsp" for the
// exchange goods) matching the rule: id or spmc beginning with the trimmed text.
void NameOrCodeSearch(const QString& rawText, QSqlQuery& q, const QString& table = QStringLiteral("sp"));
// A column of a goods or basket query as the grids show it: numbers in the
// general form, texts trimmed, NULL as empty.
QString ColumnText(const QSqlQuery& q, const char* field);
// Opens q with all goods of table.
void AllGoods(QSqlQuery& q, const QString& table = QStringLiteral("sp"));

// The line rate: the larger of the goods' lowest rate and the member rate (both
// multipliers, 1 = no discount), so the goods' rate limits the member's discount.
// Equal: the goods' text. An empty member rate (level without a rate) counts as 1.
QString LineRateText(const QString& goodsRateText, const QString& memberRateText);

// Line total dj x q x rate and the discounted unit price total / q, each
// rounded once to four places; zhje comes from the rounded total. A total
// out of the money range throws MoneyRangeError.
Money LineTotal(Money dj, int q, double rate);
Money DiscountedUnitPrice(Money lineTotal, int q);

// The goods as the goods list shows them.
struct GoodsItem {
    QString id, spmc, dw;
    Money dj;
    Money sl;          // stock
    QString dzlText;   // lowest rate as text
};
// One goods row of sp by id; nullopt-like empty id when missing.
GoodsItem ReadGoods(const QString& id);

// Appends a basket line for card cardNo and returns its id. Throws
// MoneyRangeError, with nothing written, when the line's total or the basket's
// total with it would leave the money range, and DbError when the insert fails.
// The scratch edits here and below take no write lock on the database file
// (ScratchTransaction): another counter's long write never holds them up.
qint64 AddBasketLine(const GoodsItem& goods, const QString& cardNo, int q, const QString& memberRateText);
// Removes a line with its scratch commission shares, all or nothing.
void DeleteBasketLine(qint64 id);
// Empties tempxf and tempygtc (before the dialog opens); throws DbError, with
// both left as they were, when it cannot.
void ClearBasket();

// A line as the basket grid shows it.
struct BasketRow {
    qint64 id = 0;
    QString spid, spmc, dj, dzl, sl, zhje, hjje;  // texts in the general form
};
// The lines of the basket (tempxf) or of the goods picker (tempsp), in order.
enum class LineTable { Basket, Picker };
QList<BasketRow> ReadLineRows(LineTable table);
QList<BasketRow> BasketRows();
// The sum of hjje over the basket (tempxf) or the goods picker (tempsp),
// exact: the lines are checked to keep it in the money range as they are
// added, and a sum that is not (lines written otherwise) is shown, not thrown.
ExactSum LinesTotal(LineTable table);
ExactSum BasketTotal();

// The points rules for the checkout's list: the first default rule, then the
// other rules in their order, each in the general form ("10").
QStringList PointsRuleList();
// Njfsz.yxxgxfje: the operator may type the amount.
bool AmountMayBeTyped();
