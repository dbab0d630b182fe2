#pragma once
// "添加会员": registers a member and opens the card account in one step. The
// opener checks the right `zjhy`, creates the dialog and calls exec(); after
// it ResultFlag is true when a member was saved and LastCardNo holds the card.
#include <QHash>
#include <QList>

#include "members/account_opening.h"
#include "widgets/tmain_page.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlListModel;
class QStackedWidget;
class QTableView;
class QTabWidget;
class QEventLoop;

class TFormTJHY : public Tmain {
    Q_OBJECT
public:
    explicit TFormTJHY(QWidget* owner = nullptr);
    ~TFormTJHY() override;

    // Shows the dialog modally and returns when it has closed: 1 saved, 0 not.
    int exec();

    // upper group
    QLineEdit* edtCardNo = nullptr;         // 会员卡号：
    QLineEdit* edtName = nullptr;           // 会员姓名：
    QComboBox* bsSkinComboBox6 = nullptr;   // 会员卡类型：
    QStackedWidget* panels = nullptr;       // discount panel / stored-value panel

    // discount panel
    QComboBox* bsSkinComboBox7 = nullptr;   // level
    QLabel* lblRate7 = nullptr;
    QLineEdit* edtPoints1 = nullptr;
    QComboBox* cmbState1 = nullptr;
    QCheckBox* chkUpgrade1 = nullptr;
    QCheckBox* bsSkinCheckRadioBox2 = nullptr;  // expiry tick
    QDateEdit* bsSkinDateEdit1 = nullptr;       // expiry date
    QLineEdit* edtRemark1 = nullptr;

    // stored-value panel (also count cards)
    QComboBox* bsSkinComboBox8 = nullptr;   // level
    QLabel* lblRate8 = nullptr;
    QLineEdit* edtPoints2 = nullptr;
    QComboBox* cmbState2 = nullptr;
    QCheckBox* chkUpgrade2 = nullptr;
    QCheckBox* bsSkinCheckRadioBox4 = nullptr;  // expiry tick
    QDateEdit* bsSkinDateEdit2 = nullptr;       // expiry date
    QLineEdit* edtRemark2 = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtPassword2 = nullptr;
    QLabel* lblTierCaption = nullptr;       // 优惠方式： / 计次模式：
    QComboBox* bsSkinComboBox2 = nullptr;   // tier
    QLabel* lblTierDescription = nullptr;
    QLineEdit* edtDeposit = nullptr;        // 储值金额：

    // details
    QTabWidget* pages = nullptr;
    QComboBox* cmbSex = nullptr;
    QLineEdit* bsSkinDateEdit3 = nullptr;   // birthday, yyyy-MM-dd mask, blank = none
    QLineEdit* edtEmployer = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtLandline = nullptr;
    QLineEdit* edtEmail = nullptr;
    QComboBox* cmbIdType = nullptr;
    QLineEdit* edtIdNumber = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtOther = nullptr;
    QLineEdit* edtPhoto = nullptr;          // shown, never stored
    QDateEdit* dteJoin = nullptr;           // 加入日期：
    QLineEdit* edtReferrer = nullptr;       // 介绍人：
    QPushButton* btnFindReferrer = nullptr; // 查找
    QLineEdit* edtIdCard = nullptr;         // ID卡卡内号：

    // referrer search panel
    QWidget* pnlReferrer = nullptr;
    QTableView* grdReferrer = nullptr;
    QLineEdit* edtReferrerSearch = nullptr;
    QPushButton* btnReferrerQuery = nullptr;
    QPushButton* btnReferrerOk = nullptr;
    QPushButton* btnReferrerClose = nullptr;

    QPushButton* Button1 = nullptr;  // 确定(&O)
    QPushButton* Button2 = nullptr;  // 取消(&C)

public slots:
    void FormShow();
    void bsSkinComboBox6Change();
    void bsSkinComboBox2Change();
    void bsSkinComboBox7Change();
    void bsSkinComboBox8Change();
    void bsSkinCheckRadioBox2Click();
    void bsSkinCheckRadioBox4Click();
    void bsSkinDateEdit3Change();
    void ReferrerFindClick();
    void ReferrerQueryClick();
    void ReferrerOkClick();
    void ReferrerCloseClick();
    virtual void Button1Click();  // the modify form saves its own way
    void Button2Click();

protected:
    bool PreviewKey(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The fields the add and the modify forms both save: card number, name,
    // the card type's panel (the discount panel when discount) and the
    // details. The level id, tier, deposit and referrer are each form's own.
    template <class Input>
    void gatherShared(Input& in, bool discount) const;

private:
    AccountOpeningInput gather() const;
    bool handleKey(QKeyEvent* event);

    // lookups by name; a repeated name uses the later row
    QHash<QString, MemberLevel> m_levels;
    QHash<QString, StoredValueTier> m_tiers;
    QStringList m_storedTierNames;
    QStringList m_countTierNames;
    bool m_birthdayMark = false;
    bool m_shown = false;
    bool m_saving = false;
    int m_result = 0;
    QEventLoop* m_loop = nullptr;
    SqlListModel* m_referrerModel = nullptr;
};
