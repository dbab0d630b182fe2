#pragma once
// Exchange goods (dhsp): the goods members obtain for points.
#include <QString>
#include <QVariantMap>

#include "data/catalogue_save.h"
#include "data/formats.h"

struct ExchangeGoodsEdit {
    bool modify = false;
    QString originalId;  // modify: the code the row had
    QString id;          // as typed
    QString name;        // as typed (add only; names do not change)
    QString stock;       // as typed (only tested for being empty here)
    QString points;      // as typed
    QVariantMap loaded;  // modify: the row as the dialog read it, by column name
};

// "<what>已不存在" of exchange goods, for a save or delete that finds the row
// deleted by another counter.
QString ExchangeGoodsGoneText(const QString& id);

namespace ExchangeGoods {

// The checks that come before the numbers are read: add mode in their fixed
// order (duplicate code, code, name, stock, points), modify mode the code only.
// The refusal text or "".
QString Check(const ExchangeGoodsEdit& e);
// Check again inside the transaction, then add: insert the row; modify: one
// update keyed by the original code of those of code, stock and points that
// differ from loaded (the stock only when the operator changed it: a points
// exchange at another counter lowers it meanwhile), refusing a changed code
// that another row has and a field another counter changed meanwhile too; a
// row gone fails. stock and points are the parsed fields.
SaveResult Save(const ExchangeGoodsEdit& e, Money stock, Money points);

}  // namespace ExchangeGoods
