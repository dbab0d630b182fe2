#pragma once
// The goods list of the pickers: a query model that fetches as the grid scrolls,
// numbers in the general form and texts trimmed, showing the columns
// 编号, 商品名称, 单位, 单价, 库存数量, 最低折扣 of a "SELECT * FROM sp" query.
#include <QSqlQueryModel>

class QSqlQuery;
class QTableView;

class GoodsQueryModel : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Shows q (all columns of sp) in view through model: the goods columns with their
// captions, the rest hidden, the first row current.
void ShowGoodsQuery(QTableView* view, GoodsQueryModel* model, QSqlQuery&& q);
// The goods id of the view's current row, empty when there is none.
QString CurrentGoodsId(QTableView* view);
