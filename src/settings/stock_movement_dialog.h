#pragma once
// "商品进退货": a stock-in or a return of the goods row selected on the goods
// page. ResultFlag is true after a movement was recorded.
#include <QDialog>

#include "data/formats.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The goods row as the goods page shows it.
struct ShownGoods {
    QString id;
    QString name;
    QString purchasePrice;  // jhdj
    QString price;          // dj
    Money stock;            // sl
};

class TFrmSPJTH : public QDialog {
    Q_OBJECT
public:
    TFrmSPJTH(QWidget* owner, const ShownGoods& goods);

    QRadioButton* bsSkinRadioButton1 = nullptr;  // 商品进货
    QRadioButton* bsSkinRadioButton2 = nullptr;  // 商品退货
    QLabel* lblId = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblPurchasePrice = nullptr;
    QLabel* lblPrice = nullptr;
    QLabel* lblStock = nullptr;
    QLineEdit* Edit1 = nullptr;  // 进货数量
    QLineEdit* Edit2 = nullptr;  // 备注
    QPushButton* bsSkinXFormButton1 = nullptr;  // 保存(F5)
    QPushButton* bsSkinXFormButton2 = nullptr;  // 关闭(F4)

public slots:
    void Action1Execute();  // close
    void Action2Execute();  // save

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShownGoods m_goods;
};
