#include "settings/stock_movement.h"

#include "app/clock.h"
#include "data/data_module.h"

namespace StockMovements {

Money SignedQuantity(const StockMovement& m) { return m.isReturn ? -m.quantity : m.quantity; }

Money NewStock(const StockMovement& m) { return m.shownStock + SignedQuantity(m); }

SaveResult Record(const StockMovement& m)
{
    const QString id = m.goodsId.trimmed();
    return SaveInTransaction([&]() -> QString {
        DataModule5->Exec(QStringLiteral("INSERT INTO spjh (rq, spid, sl, czy, bz) VALUES (?, ?, ?, ?, ?)"),
                          {DateText(Today()), id, SignedQuantity(m).toDouble(), m.operatorName, m.remark});
        // Returns may take the stock below zero.
        if (DataModule5->Exec(QStringLiteral("UPDATE sp SET sl = ? WHERE id = ?"), {NewStock(m).toDouble(), id}) == 0)
            throw DbError((QStringLiteral("商品") + id + QStringLiteral("已不存在")).toStdString());
        return {};
    });
}

}  // namespace StockMovements
