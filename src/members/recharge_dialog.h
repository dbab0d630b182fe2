#pragma once
// "会员卡充值": adds money to a stored-value card or uses to a count card. The
// member list opens it for its current member (after refusing lost and
// discount cards); ResultFlag is true afterwards when a recharge was saved.
#include <QDialog>

#include "members/recharge_engine.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmHYKCZ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHYKCZ(QWidget* owner = nullptr, const QString& cardNo = {});

    // Puts the member's card, name, balance and tier into the labels.
    void LoadMember(const QString& cardNo);
    const RechargeAccount& Account() const { return m_account; }

    QLabel* lblCardNo = nullptr;        // 会员卡号：
    QLabel* lblName = nullptr;          // 会员姓名：
    QLabel* lblTier = nullptr;          // 优惠方式：
    QLabel* lblBalance = nullptr;       // 卡内余额：
    QLineEdit* bsSkinNumericEdit3 = nullptr;  // 充值金额：
    QLabel* lblCreditCaption = nullptr; // 实际充值： / 充值次数:
    QLineEdit* bsSkinNumericEdit4 = nullptr;  // the credit
    QLineEdit* edtRemark = nullptr;     // 备注信息：
    QLabel* lblHint = nullptr;          // count cards only
    QPushButton* bsSkinXFormButton2 = nullptr;  // 确定(F5)
    QPushButton* bsSkinXFormButton3 = nullptr;  // 取消(F4)

public slots:
    void FormShow();
    void bsSkinNumericEdit3Change();
    void Action2Execute();  // save
    void Action1Execute();  // cancel
    void bsSkinXFormButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RechargeAccount m_account;
    bool m_saving = false;
};
