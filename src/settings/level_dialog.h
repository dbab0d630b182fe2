#pragma once
#include "widgets/catalogue_dialog.h"

class QLineEdit;

// "折扣卡设置": adds or modifies a card level (zkk).
class TFrmZKKSZ : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TFrmZKKSZ(QWidget* owner);

    QLineEdit* Edit1 = nullptr;  // id
    QLineEdit* Edit2 = nullptr;  // kmc
    QLineEdit* Edit3 = nullptr;  // zkl
    QLineEdit* Edit4 = nullptr;  // sx
    QLineEdit* Edit5 = nullptr;  // xx
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QLineEdit* DBEdit4 = nullptr;
    QLineEdit* DBEdit5 = nullptr;

public slots:
    void Action2Execute() override;
    void Action3Execute() override;

protected:
    void LoadRow() override;
};
