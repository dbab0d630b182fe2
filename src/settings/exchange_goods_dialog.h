#pragma once
// Exchange goods: adds one, or (after BeginModify with its code) modifies one
// through the bound fields laid over the plain ones; the name cannot change.
// ResultFlag is true after a save.
#include "widgets/catalogue_dialog.h"

class TFrmDHSPSZ : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TFrmDHSPSZ(QWidget* owner = nullptr);

    QLineEdit* Edit1 = nullptr;  // 商品编号
    QLineEdit* Edit2 = nullptr;  // 商品名称
    QLineEdit* Edit3 = nullptr;  // 库存数量
    QLineEdit* Edit4 = nullptr;  // 兑换积分
    QLineEdit* DBEdit1 = nullptr;  // id
    QLineEdit* DBEdit2 = nullptr;  // spmc, read-only
    QLineEdit* DBEdit3 = nullptr;  // sl
    QLineEdit* DBEdit4 = nullptr;  // dhjf

public slots:
    void Action2Execute() override;  // add save
    void Action3Execute() override;  // modify save

protected:
    void LoadRow() override;

private:
    void save(QLineEdit* id, QLineEdit* name, QLineEdit* stock, QLineEdit* points);
};
