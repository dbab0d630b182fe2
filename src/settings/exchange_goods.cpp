/*
 * Validates and saves exchange goods rows (dhsp). Check holds the refusals that come before any
 * number is parsed: the full list in add mode, the code alone in modify mode. Save runs Check
 * again inside SaveInTransaction. It then inserts, or compares id, sl and dhjf against the loaded
 * row and writes only the changed fields, keyed by the trimmed original code. The name is never
 * part of a modify.
 */
#include "settings/exchange_goods.h"

#include "app/short_code.h"
#include "data/data_module.h"
#include "data/row_write.h"

QString ExchangeGoodsGoneText(const QString& id)
{
    return GoneText(QStringLiteral("兑换商品“") + id.trimmed() + QStringLiteral("”"));
}

namespace ExchangeGoods {

QString Check(const ExchangeGoodsEdit& e)
{
    const QString id = e.id.trimmed();
    // In modify mode only an empty code is refused here; a duplicate code is caught later in Save
    // through OtherRowHasKey.
    if (e.modify)
        return id.isEmpty() ? QStringLiteral("商品编号不能为空") : QString();
    // A duplicate code is reported before an empty one.
    if (KeyExists("dhsp", "id", id))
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

SaveResult Save(const ExchangeGoodsEdit& e, Money stock, Money points)
{
    const QString id = e.id.trimmed();
    const QString name = e.name.trimmed();
    return SaveInTransaction([&]() -> QString {
        // Again inside the transaction: another counter may have added the code.
        const QString refusal = Check(e);
        if (!refusal.isEmpty())
            return refusal;
        if (!e.modify) {
            // jm is derived from the name once, on insert; since a modify never changes the name,
            // jm is not updated.
            DataModule5->Exec(QStringLiteral("INSERT INTO dhsp (id, spmc, sl, dhjf, jm) VALUES (?, ?, ?, ?, ?)"),
                              {id, name, stock.toDouble(), points.toDouble(), MakeShortCode(name)});
            return {};
        }
        const QString original = e.originalId.trimmed();
        if (OtherRowHasKey("dhsp", "id", id, original))
            return QStringLiteral("商品编号重复请重新输入");
        const QVariantMap& loaded = e.loaded;
        auto field = [&](const char* column, const QString& caption, const QVariant& value) {
            return EditedField(column, caption, loaded.value(QLatin1String(column)), value);
        };
        // spmc is left out, so a modify keeps the name.
        UpdateChangedFields("dhsp", "id", original,
                                   {field("id", QStringLiteral("商品编号"), id),
                                    field("sl", QStringLiteral("库存数量"), stock.toDouble()),
                                    field("dhjf", QStringLiteral("兑换积分"), points.toDouble())},
                            ExchangeGoodsGoneText(original));
        return QString();
    });
}

}  // namespace ExchangeGoods
