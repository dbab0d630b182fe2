#pragma once
#include <QVariantList>

#include "settings/goods_catalogue.h"
#include "widgets/tmain_page.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableView;
class QueryGridModel;
class SqlListModel;

// Goods categories (lb), goods (sp with their category) and exchange goods
// (dhsp) on one page. No right of its own: the hub checks spsz.
class TFrmSPSZ : public Tmain {
    Q_OBJECT
public:
    TFrmSPSZ(QWidget* owner, QWidget* host);

    QTableView* DBGridEh1 = nullptr;  // categories
    QTableView* DBGridEh2 = nullptr;  // goods
    QTableView* DBGridEh3 = nullptr;  // exchange goods
    QueryGridModel* ADOQuery1 = nullptr;
    QueryGridModel* ADOQuery2 = nullptr;
    SqlListModel* ADOQuery3 = nullptr;
    QComboBox* bsSkinComboBox1 = nullptr;  // category filter
    QLineEdit* Edit1 = nullptr;            // code search
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* bsSkinXFormButton4 = nullptr;
    QPushButton* bsSkinXFormButton5 = nullptr;
    QPushButton* bsSkinXFormButton6 = nullptr;
    QPushButton* bsSkinXFormButton10 = nullptr;

    // Code of the selected goods row, empty when none is selected.
    QString CurrentGoodsId() const;
    // Code of the selected exchange goods row, empty when none is selected.
    QString CurrentExchangeGoodsId() const;
    void LoadGoods();          // all goods with their category
    void LoadExchangeGoods();  // "select * from dhsp"

public slots:
    void Button1Click();  // add category
    void Button2Click();  // modify category
    void Button3Click();  // delete category
    void Button4Click();  // add exchange goods
    void Button5Click();  // modify exchange goods
    void Button6Click();  // delete exchange goods
    void Button7Click();  // 退出
    void bsSkinXFormButton4Click();   // add goods
    void bsSkinXFormButton5Click();   // stock movement
    void bsSkinXFormButton6Click();   // modify goods
    void bsSkinXFormButton10Click();  // delete goods
    void bsSkinComboBox1Change(int index);
    void Edit1Change(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void loadCategories();
    void readGoods(const GoodsQuery& q);
    // A list chosen (a category, a code): its first row current.
    void showGoods(const GoodsQuery& q);
    GoodsQuery m_goodsShown;  // what the goods list shows
    bool m_shown = false;
};
