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

// Frees the list's open statement while this connection writes, then reloads
// the list at the same row. A list that fetches as it scrolls keeps a read
// open, and that read pins the connection to the database as it was: once
// another counter has written, no write transaction could start here.
class GoodsListRelease {
public:
    GoodsListRelease(QTableView* view, SqlListModel* model, QString rawText, bool all);
    ~GoodsListRelease();
    GoodsListRelease(const GoodsListRelease&) = delete;
    GoodsListRelease& operator=(const GoodsListRelease&) = delete;

private:
    QTableView* m_view;
    SqlListModel* m_model;
    QString m_text;
    bool m_all;
    int m_row;
};
