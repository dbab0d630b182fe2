#pragma once
#include "settings/goods_catalogue.h"
#include "widgets/catalogue_dialog.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "商品设置": adds or modifies goods (sp); goods keep their name. Opened in add
// mode by the goods page and by the checkout's "新增商品".
class TFrmPMCSZ_ADD : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TFrmPMCSZ_ADD(QWidget* owner);

    QComboBox* ComboBox1 = nullptr;  // category, by name
    QLineEdit* Edit1 = nullptr;      // id
    QLineEdit* Edit2 = nullptr;      // spmc
    QLineEdit* Edit3 = nullptr;      // dw
    QLineEdit* Edit4 = nullptr;      // dj
    QLineEdit* Edit5 = nullptr;      // jhdj
    QLineEdit* Edit6 = nullptr;      // sl
    QLineEdit* Edit7 = nullptr;      // dzl
    QRadioButton* bsSkinCheckRadioBox1 = nullptr;  // 提成按比例
    QRadioButton* bsSkinCheckRadioBox2 = nullptr;  // 提成按金额
    QLineEdit* bsSkinCurrencyEdit1 = nullptr;      // tcje
    QLabel* CommissionLabel = nullptr;             // "提成比例：" / "提成金额："
    QLabel* PercentLabel = nullptr;                // "%"
    QLineEdit* DBEdit1 = nullptr;  // lbid, out of view
    QLineEdit* DBEdit2 = nullptr;  // id
    QLineEdit* DBEdit3 = nullptr;  // spmc, read-only
    QLineEdit* DBEdit4 = nullptr;  // dw
    QLineEdit* DBEdit5 = nullptr;  // dj
    QLineEdit* DBEdit6 = nullptr;  // jhdj
    QLineEdit* DBEdit7 = nullptr;  // sl
    QLineEdit* DBEdit8 = nullptr;  // dzl

    // The category maps built when the dialog was made.
    const CategoryMaps& Categories() const { return m_maps; }

public slots:
    void Action2Execute() override;
    void Action3Execute() override;
    void ComboBox1Change(const QString& text);
    void CommissionKindClick();

protected:
    void LoadRow() override;

private:
    bool readCommission(GoodsRow& row);
    CategoryMaps m_maps;
    QButtonGroup* m_kinds = nullptr;
};

// Sets the hooks through which forms outside the settings open these dialogs.
void RegisterGoodsDialogHooks();
