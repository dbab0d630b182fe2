/*
 * Builds the SQL behind the goods settings: inserts and field-wise updates of categories (lb) and
 * goods (sp), each run through SaveInTransaction, plus the category name maps and the statements
 * of the goods list. Each save first looks for a clashing code inside its transaction and returns
 * the duplicate-code text before writing anything; otherwise it writes and returns an empty
 * string. Modifies get the row as the dialog loaded it, so UpdateChangedFields is handed each
 * field with its loaded and new value.
 */
#include "settings/goods_catalogue.h"

#include <QSqlQuery>

#include "app/short_code.h"
#include "data/data_module.h"
#include "data/row_write.h"

SaveResult AddCategory(const CategoryRow& row)
{
    // The code is checked again here, in the same transaction as the insert, because the dialog's
    // own check runs before the transaction starts.
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("lb", "id", row.id))
            return kDuplicateCategoryCode;
        // jm is derived from the name by MakeShortCode; the discount is stored as a double taken
        // from its Money value.
        DataModule5->Exec(QStringLiteral("INSERT INTO lb (id, lbmc, lbzk, jm) VALUES (?, ?, ?, ?)"),
                          {row.id, row.lbmc, row.lbzk.toDouble(), MakeShortCode(row.lbmc)});
        return {};
    });
}

QString CategoryGoneText(const QString& id)
{
    return GoneText(QStringLiteral("商品类别“") + id.trimmed() + QStringLiteral("”"));
}

QString GoodsGoneText(const QString& id) { return GoneText(QStringLiteral("商品“") + id.trimmed() + QStringLiteral("”")); }

namespace {
// A field of a modify: written when its value differs from the loaded one.
FieldEdit field(const QVariantMap& loaded, const char* column, const char* caption, const QVariant& value)
{
    // The loaded value is looked up by the column name, so loaded must carry the same column names
    // as the SELECT that filled it.
    return EditedField(column, QString::fromUtf8(caption), loaded.value(QLatin1String(column)), value);
}
}  // namespace

SaveResult ModifyCategory(const QString& originalId, const QVariantMap& loaded, const CategoryRow& row)
{
    return SaveInTransaction([&]() -> QString {
        // OtherRowHasKey leaves out the row keyed by originalId, so saving with an unchanged code
        // is not treated as a duplicate.
        if (OtherRowHasKey("lb", "id", row.id, originalId))
            return kDuplicateCategoryCode;
        UpdateChangedFields(
            "lb", "id", originalId,
            {field(loaded, "id", "类别编号", row.id), field(loaded, "lbzk", "类别折扣", row.lbzk.toDouble())},
            CategoryGoneText(originalId));
        return QString();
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

SaveResult ModifyGoods(const QString& originalId, const QVariantMap& loaded, const GoodsRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (OtherRowHasKey("sp", "id", row.id, originalId))
            return kDuplicateGoodsCode;
        // tclb and tcje share one caption chosen by the new kind: with tclb 2 both are named 提成金额,
        // otherwise 提成比例.
        const char* commission = row.tclb == 2 ? "提成金额" : "提成比例";
        UpdateChangedFields(
            "sp", "id", originalId,
            {field(loaded, "id", "商品编号", row.id), field(loaded, "lbid", "所属类别", row.lbid),
             field(loaded, "dw", "单位", row.dw), field(loaded, "dj", "预设单价", row.dj.toDouble()),
             field(loaded, "jhdj", "进货单价", row.jhdj.toDouble()), field(loaded, "sl", "商品数量", row.sl.toDouble()),
             field(loaded, "dzl", "最低打折", row.dzl.toDouble()), field(loaded, "tclb", commission, row.tclb),
             field(loaded, "tcje", commission, row.tcje.toDouble())},
            GoodsGoneText(originalId));
        return QString();
    });
}

CategoryMaps LoadCategoryMaps()
{
    CategoryMaps maps;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT DISTINCT lbmc, id FROM lb ORDER BY id ASC"), {}, q);
    // An open that leaves the query inactive skips the loop and returns empty maps.
    while (q.isActive() && q.next()) {
        const QString name = q.value(0).toString().trimmed();
        const QString id = q.value(1).toString().trimmed();
        maps.nameToId.insert(name, id);  // a later code overwrites
        maps.idToName.insert(id, name);
        // names keeps the untrimmed text and one entry per row, so a name with two codes is listed
        // twice while nameToId keeps only the later code, e.g. 饮料 with codes 01 and 05 maps to 05.
        maps.names << q.value(0).toString();
    }
    return maps;
}

namespace {
// The inner join leaves out goods whose lbid matches no category; the aliases give the field names
// the list model reads.
const QString kGoodsSelect = QStringLiteral(
    "SELECT a.id AS id, a.spmc AS spmc, a.jm AS jm, a.lbid AS lbid, a.dw AS dw, a.dj AS dj, a.jhdj AS jhdj, "
    "a.sl AS sl, a.dzl AS dzl, a.tcje AS tcje, a.tclb AS tclb, b.lbmc AS lbmc FROM sp a JOIN lb b ON a.lbid = b.id");
}

GoodsQuery AllGoods() { return {kGoodsSelect, {}}; }

GoodsQuery GoodsOfCategory(const QString& lbmc) { return {kGoodsSelect + QStringLiteral(" WHERE b.lbmc = ?"), {lbmc}}; }

GoodsQuery GoodsByCodePrefix(const QString& prefix)
{
    // LikePrefix builds the pattern from the prefix, and the backslash is named as the escape
    // character for it.
    return {kGoodsSelect + QStringLiteral(" WHERE a.id LIKE ? ESCAPE '\\'"), {LikePrefix(prefix)}};
}
