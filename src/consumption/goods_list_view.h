#pragma once
// The goods lists of the pickers: 编号, 商品名称, 单位, 单价, 库存数量, 最低折扣 of sp,
// fetched as the grid scrolls.
#include <QString>

class QTableView;
class SqlListModel;

// A list model with the goods captions, attached to view.
SqlListModel* MakeGoodsList(QTableView* view);
// Loads every goods item (rawText blank and all set) or those the goods search
// rule finds for rawText; the first row becomes current.
void LoadGoodsList(QTableView* view, SqlListModel* model, const QString& rawText, bool all = false);
// The goods id of the view's current row, empty when there is none.
QString CurrentGoodsId(QTableView* view, SqlListModel* model);
