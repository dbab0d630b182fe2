#include "settings/exchange_goods.h"

#include "app/short_code.h"
#include "data/data_module.h"
#include "data/formats.h"

namespace ExchangeGoods {

QString Check(const ExchangeGoodsEdit& e)
{
    const QString id = e.id.trimmed();
    if (e.modify)
        return id.isEmpty() ? QStringLiteral("商品编号不能为空") : QString();
    if (DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM dhsp WHERE id = ?"), {id}).toLongLong() > 0)
        return QStringLiteral("商品编号重复请重新输入");
    if (id.isEmpty())
        return QStringLiteral("商品编号不能为空");
    if (e.name.trimmed().isEmpty())
        return QStringLiteral("商品名称不能为空");
    if (e.stock.trimmed().isEmpty())
        return QStringLiteral("库存数量不能为空");
    if (e.points.trimmed().isEmpty())
        return QStringLiteral("兑换积分不能为空");
    return {};
}

ExchangeGoodsResult Save(const ExchangeGoodsEdit& e, Money stock, Money points)
{
    ExchangeGoodsResult r;
    const QString id = e.id.trimmed();
    const QString name = e.name.trimmed();
    auto refuse = [&r](const QString& text) {
        r.refusal = text;
        return r;
    };
    try {
        Transaction t;
        // Checked again inside the transaction: another counter may have added the code.
        const QString refusal = Check(e);
        if (!refusal.isEmpty())
            return refuse(refusal);
        if (!e.modify) {
            DataModule5->Exec(QStringLiteral("INSERT INTO dhsp (id, spmc, sl, dhjf, jm) VALUES (?, ?, ?, ?, ?)"),
                              {id, name, stock.toDouble(), points.toDouble(), MakeShortCode(name)});
        } else {
            const QString original = e.originalId.trimmed();
            if (DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM dhsp WHERE id = ? AND NOT (id = ?)"),
                                    {id, original})
                    .toLongLong() > 0)
                return refuse(QStringLiteral("商品编号重复请重新输入"));
            DataModule5->Exec(QStringLiteral("UPDATE dhsp SET id = ?, sl = ?, dhjf = ? WHERE id = ?"),
                              {id, stock.toDouble(), points.toDouble(), original});
        }
        t.commit();
    } catch (const std::exception& ex) {
        r.error = QString::fromStdString(ex.what());
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace ExchangeGoods
