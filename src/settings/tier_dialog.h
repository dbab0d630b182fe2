#pragma once
#include "widgets/catalogue_dialog.h"

class QComboBox;
class QLineEdit;
class QStackedWidget;

// "储值卡设置": adds or modifies a stored-value tier (czk) of one of three kinds.
class TFrmJCKSZ : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TFrmJCKSZ(QWidget* owner);

    QLineEdit* Edit1 = nullptr;  // id
    QLineEdit* Edit2 = nullptr;  // kmc
    QComboBox* bsSkinComboBox1 = nullptr;  // kind
    QStackedWidget* Panels = nullptr;      // the kind panels on one spot
    QLineEdit* Edit3 = nullptr;  // kind 1: credited per 100 paid
    QLineEdit* Edit4 = nullptr;  // kind 2: ljxf
    QLineEdit* Edit5 = nullptr;  // kind 2: zhje
    QLineEdit* Edit6 = nullptr;  // kind 3: ljxf
    QLineEdit* Edit7 = nullptr;  // kind 3: zhje
    QLineEdit* DBEdit1 = nullptr;  // id
    QLineEdit* DBEdit2 = nullptr;  // kmc
    QLineEdit* DBEdit3 = nullptr;  // yhzl, out of view
    QLineEdit* DBEdit4 = nullptr;  // yhl, out of view
    QLineEdit* DBEdit5 = nullptr;  // kind 2: ljxf
    QLineEdit* DBEdit6 = nullptr;  // kind 2: zhje
    QLineEdit* DBEdit7 = nullptr;  // kind 3: ljxf
    QLineEdit* DBEdit8 = nullptr;  // kind 3: zhje

public slots:
    void Action2Execute() override;
    void Action3Execute() override;
    void bsSkinComboBox1Change(int index);

protected:
    void LoadRow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the chosen kind's fields into row; false after a refusal.
    bool readKindFields(struct TierRow& row, QLineEdit* ljxf, QLineEdit* zhje);
};
