#pragma once
#include "widgets/catalogue_dialog.h"

class QLineEdit;

// "商品类别设置": adds or modifies a goods category (lb); a category keeps its name.
class TFrmSPLBSZ : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TFrmSPLBSZ(QWidget* owner);

    QLineEdit* Edit1 = nullptr;  // id
    QLineEdit* Edit2 = nullptr;  // lbmc
    QLineEdit* Edit3 = nullptr;  // lbzk
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;  // read-only
    QLineEdit* DBEdit3 = nullptr;

public slots:
    void Action2Execute() override;
    void Action3Execute() override;

protected:
    void LoadRow() override;
};
