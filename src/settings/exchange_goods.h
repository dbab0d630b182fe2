#pragma once
// Exchange goods (dhsp): the goods members obtain for points.
#include <QString>

#include "data/catalogue_save.h"
#include "data/formats.h"

struct ExchangeGoodsEdit {
    bool modify = false;
    QString originalId;  // modify: the code the row had
    QString id;          // as typed
    QString name;        // as typed (add only; names do not change)
    QString stock;       // as typed (only tested for being empty here)
    QString points;      // as typed
};

namespace ExchangeGoods {

// The checks that come before the numbers are read: add mode in their fixed
// order (duplicate code, code, name, stock, points), modify mode the code only.
// The refusal text or "".
QString Check(const ExchangeGoodsEdit& e);
// Check again inside the transaction, then add: insert the row; modify: one
// update of code, stock and points keyed by the original code, refusing a
// changed code that another row has. stock and points are the parsed fields.
SaveResult Save(const ExchangeGoodsEdit& e, Money stock, Money points);

}  // namespace ExchangeGoods
