#include "settings/goods_catalogue.h"

#include <QSqlQuery>

#include "app/short_code.h"
#include "data/data_module.h"

SaveResult AddCategory(const CategoryRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("lb", "id", row.id))
            return kDuplicateCategoryCode;
        DataModule5->Exec(QStringLiteral("INSERT INTO lb (id, lbmc, lbzk, jm) VALUES (?, ?, ?, ?)"),
                          {row.id, row.lbmc, row.lbzk.toDouble(), MakeShortCode(row.lbmc)});
        return {};
    });
}

SaveResult ModifyCategory(const QString& originalId, const CategoryRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (OtherRowHasKey("lb", "id", row.id, originalId))
            return kDuplicateCategoryCode;
        DataModule5->Exec(QStringLiteral("UPDATE lb SET id = ?, lbzk = ? WHERE id = ?"),
                          {row.id, row.lbzk.toDouble(), originalId});
        return {};
    });
}

SaveResult AddGoods(const GoodsRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("sp", "id", row.id))
            return kDuplicateGoodsCode;
        DataModule5->Exec(QStringLiteral("INSERT INTO sp (id, spmc, jm, lbid, dw, dj, jhdj, sl, dzl, tcje, tclb) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {row.id, row.spmc, MakeShortCode(row.spmc), row.lbid, row.dw, row.dj.toDouble(),
                           row.jhdj.toDouble(), row.sl.toDouble(), row.dzl.toDouble(), row.tcje.toDouble(), row.tclb});
        return {};
    });
}

SaveResult ModifyGoods(const QString& originalId, const GoodsRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (OtherRowHasKey("sp", "id", row.id, originalId))
            return kDuplicateGoodsCode;
        DataModule5->Exec(QStringLiteral("UPDATE sp SET id = ?, lbid = ?, dw = ?, dj = ?, jhdj = ?, sl = ?, dzl = ?, "
                                         "tclb = ?, tcje = ? WHERE id = ?"),
                          {row.id, row.lbid, row.dw, row.dj.toDouble(), row.jhdj.toDouble(), row.sl.toDouble(),
                           row.dzl.toDouble(), row.tclb, row.tcje.toDouble(), originalId});
        return {};
    });
}

CategoryMaps LoadCategoryMaps()
{
    CategoryMaps maps;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT DISTINCT lbmc, id FROM lb ORDER BY id ASC"), {}, q);
    while (q.isActive() && q.next()) {
        const QString name = q.value(0).toString().trimmed();
        const QString id = q.value(1).toString().trimmed();
        maps.nameToId.insert(name, id);  // a later code overwrites
        maps.idToName.insert(id, name);
        maps.names << q.value(0).toString();
    }
    return maps;
}

namespace {
const QString kGoodsSelect = QStringLiteral(
    "SELECT a.id AS id, a.spmc AS spmc, a.jm AS jm, a.lbid AS lbid, a.dw AS dw, a.dj AS dj, a.jhdj AS jhdj, "
    "a.sl AS sl, a.dzl AS dzl, a.tcje AS tcje, a.tclb AS tclb, b.lbmc AS lbmc FROM sp a JOIN lb b ON a.lbid = b.id");
}

GoodsQuery AllGoods() { return {kGoodsSelect, {}}; }

GoodsQuery GoodsOfCategory(const QString& lbmc) { return {kGoodsSelect + QStringLiteral(" WHERE b.lbmc = ?"), {lbmc}}; }

GoodsQuery GoodsByCodePrefix(const QString& prefix)
{
    return {kGoodsSelect + QStringLiteral(" WHERE a.id LIKE ? ESCAPE '\\'"), {LikePrefix(prefix)}};
}
