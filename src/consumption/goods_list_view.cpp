/*
 * Builds and fills the goods grid that the pickers share. MakeGoodsList attaches a six-caption
 * list model to a view. LoadGoodsList builds a SELECT on sp, either for every row or filtered by a
 * name or code prefix. It stores that statement and its bound values as properties on the model
 * and then loads it. ReadCurrentGoods reads the current row's goods from the database rather than
 * from the grid. When that goods item is gone, it reloads the list from those stored properties,
 * so it can only refresh a model that LoadGoodsList has filled at least once.
 */
#include "consumption/goods_list_view.h"

#include <QTableView>

#include "app/prompt.h"
#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "data/data_module.h"
#include "widgets/list_place.h"
#include "widgets/sql_list_model.h"

SqlListModel* MakeGoodsList(QTableView* view)
{
    auto* model = new SqlListModel({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                    QStringLiteral("单价"), QStringLiteral("库存数量"), QStringLiteral("最低折扣")},
                                   view);
    view->setModel(model);
    return model;
}

namespace {
// The statement a goods list was last loaded with, kept on its model so that
// the same list can be read again.
const char* const kSql = "goodsListSql";
const char* const kValues = "goodsListValues";
}  // namespace

void LoadGoodsList(QTableView* view, SqlListModel* model, const QString& rawText, bool all)
{
    // The column order here must match the six captions given in MakeGoodsList.
    QString sql = QStringLiteral("SELECT id, spmc, dw, dj, sl, dzl FROM sp");
    QVariantList values;
    if (!all) {
        const GoodsSearchRule rule = NameOrCodeRule(rawText);
        // The search rule decides whether rawText is matched against the name (spmc) or the code
        // (id). The backslash is declared as the LIKE escape so that LikePrefix can escape
        // wildcard characters typed by the operator.
        sql += rule.byName ? QStringLiteral(" WHERE spmc LIKE ? ESCAPE '\\'")
                           : QStringLiteral(" WHERE id LIKE ? ESCAPE '\\'");
        values = {LikePrefix(rule.prefix)};
    }
    // The statement and values are kept on the model so that ReadCurrentGoods can repeat exactly
    // this query later without knowing the search text.
    model->setProperty(kSql, sql);
    model->setProperty(kValues, values);
    model->Load(sql, values);
    // The first row is made current only when the query returned rows. An empty result leaves no
    // current index, so ReadCurrentGoods returns an empty item.
    if (model->rowCount() > 0)
        view->selectRow(0);
}

GoodsItem ReadCurrentGoods(QWidget* parent, QTableView* view, SqlListModel* model)
{
    const QModelIndex idx = view->currentIndex();
    if (!idx.isValid())
        return {};
    const QString id = model->Text(idx.row(), QStringLiteral("id"));
    if (id.isEmpty())
        return {};
    // The stored row is read again, so the price and stock come from now rather than from when the
    // grid was loaded.
    const GoodsItem goods = ReadGoods(id);
    if (goods.id.isEmpty()) {
        ShowMessage(parent, QStringLiteral("提示"), GoodsGoneText(id, model->Text(idx.row(), QStringLiteral("spmc"))));
        // Said gone: the list is read again without it, the place kept.
        const QString sql = model->property(kSql).toString();
        // The stored statement is empty only if this model was never loaded through LoadGoodsList;
        // in that case nothing is reloaded.
        if (!sql.isEmpty()) {
            // The place is remembered by id before the reload so that the selection returns to the
            // same goods, or to a nearby row, once the deleted row has dropped out.
            const ListPlace place(view, QStringLiteral("id"));
            model->Load(sql, model->property(kValues).toList());
            place.Restore();
        }
    }
    return goods;
}
