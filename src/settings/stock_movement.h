#pragma once
// Stock-in and return of one goods row: the movement row (spjh) and the new
// stock (sp.sl) are written together or not at all.
#include <QString>

#include "data/catalogue_save.h"
#include "data/formats.h"

struct StockMovement {
    QString goodsId;      // the goods code shown (trimmed before use)
    Money shownStock;     // the stock shown in the dialog (the save reads it again)
    Money quantity;       // as typed, not negative
    bool isReturn = false;
    QString remark;       // written as typed
    QString operatorName;
};

namespace StockMovements {

// The signed quantity: negative for a return.
Money SignedQuantity(const StockMovement& m);
// The stock after the movement: the shown stock plus the signed quantity.
Money NewStock(const StockMovement& m);
// Writes both rows in one transaction, dated today; the new stock is the
// stock stored at that moment plus the signed quantity.
SaveResult Record(const StockMovement& m);

}  // namespace StockMovements
