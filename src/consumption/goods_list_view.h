#pragma once
// The goods lists of the pickers: 编号, 商品名称, 单位, 单价, 库存数量, 最低折扣 of sp,
// fetched as the grid scrolls.
#include <QString>

#include "consumption/basket.h"

class QTableView;
class QWidget;
class SqlListModel;

// A list model with the goods captions, attached to view.
SqlListModel* MakeGoodsList(QTableView* view);
// Loads every goods item (rawText blank and all set) or those the goods search
// rule finds for rawText; the first row becomes current.
void LoadGoodsList(QTableView* view, SqlListModel* model, const QString& rawText, bool all = false);
// The goods of the view's current row as stored now. Empty when there is no
// row, and when another counter deleted the goods since the list showed them:
// then it says so ("商品“<code> <name>”已不存在", title "提示").
GoodsItem ReadCurrentGoods(QWidget* parent, QTableView* view, SqlListModel* model);
