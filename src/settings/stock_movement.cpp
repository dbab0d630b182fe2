#include "settings/stock_movement.h"

#include "app/clock.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "settings/goods_catalogue.h"

namespace StockMovements {

Money SignedQuantity(const StockMovement& m) { return m.isReturn ? -m.quantity : m.quantity; }

Money NewStock(const StockMovement& m) { return m.shownStock + SignedQuantity(m); }

SaveResult Record(const StockMovement& m)
{
    const QString id = m.goodsId.trimmed();
    return SaveInTransaction([&]() -> QString {
        DataModule5->Exec(QStringLiteral("INSERT INTO spjh (rq, spid, sl, czy, bz) VALUES (?, ?, ?, ?, ?)"),
                          {DateText(Today()), id, SignedQuantity(m).toDouble(), m.operatorName, m.remark});
        // The stock is read again here: another counter may have sold this goods
        // since the dialog showed it, and that sale must not be overwritten.
        const QVariant current = DataModule5->Scalar(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {id});
        if (!current.isValid())
            throw RowGone(GoodsGoneText(id).toStdString());
        StockMovement now = m;
        now.shownStock = Money::fromVariant(current);
        // Returns may take the stock below zero.
        ExecOnRow(QStringLiteral("UPDATE sp SET sl = ? WHERE id = ?"), {NewStock(now).toDouble(), id}, GoodsGoneText(id));
        return {};
    });
}

}  // namespace StockMovements
