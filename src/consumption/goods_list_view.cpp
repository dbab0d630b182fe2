#include "consumption/goods_list_view.h"

#include <QTableView>

#include "app/prompt.h"
#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "data/data_module.h"
#include "widgets/sql_list_model.h"

SqlListModel* MakeGoodsList(QTableView* view)
{
    auto* model = new SqlListModel({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                    QStringLiteral("单价"), QStringLiteral("库存数量"), QStringLiteral("最低折扣")},
                                   view);
    view->setModel(model);
    return model;
}

void LoadGoodsList(QTableView* view, SqlListModel* model, const QString& rawText, bool all)
{
    const QString select = QStringLiteral("SELECT id, spmc, dw, dj, sl, dzl FROM sp");
    if (all) {
        model->Load(select);
    } else {
        const GoodsSearchRule rule = NameOrCodeRule(rawText);
        model->Load(select + (rule.byName ? QStringLiteral(" WHERE spmc LIKE ? ESCAPE '\\'")
                                          : QStringLiteral(" WHERE id LIKE ? ESCAPE '\\'")),
                    {LikePrefix(rule.prefix)});
    }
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
    const GoodsItem goods = ReadGoods(id);
    if (goods.id.isEmpty())
        ShowMessage(parent, QStringLiteral("提示"), GoodsGoneText(id, model->Text(idx.row(), QStringLiteral("spmc"))));
    return goods;
}
