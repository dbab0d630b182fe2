#pragma once
// The payment dialog "收费窗体": amount due, five ways of paying, change, and
// the shared payment values (PayConfirmed, PayMethod, PayCash, ...).
#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QButtonGroup;
class QPushButton;
class QStackedWidget;

class TFrmSFCT : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSFCT(QWidget* owner = nullptr);

    // Filled by the opener before the dialog is shown.
    QLabel* bsSkinStdLabel2 = nullptr;      // amount due
    QLineEdit* bsSkinNumericEdit3 = nullptr;  // amount tendered
    QLabel* czkje = nullptr;                // stored-value balance (hidden)
    QRadioButton* bsSkinCheckRadioBox1 = nullptr;  // 现金付款
    QRadioButton* bsSkinCheckRadioBox2 = nullptr;  // 信用卡付款
    QRadioButton* bsSkinCheckRadioBox3 = nullptr;  // 代金券付款
    QRadioButton* bsSkinCheckRadioBox4 = nullptr;  // 储值卡付款
    QRadioButton* bsSkinCheckRadioBox5 = nullptr;  // 联合付款
    QLabel* bsSkinStdLabel6 = nullptr;      // change
    QLabel* bsSkinStdLabel8 = nullptr;      // method name
    QWidget* bsSkinPanel1 = nullptr;        // parts of a combined payment
    QLineEdit* bsSkinCurrencyEdit1 = nullptr;  // cash part
    QLineEdit* bsSkinCurrencyEdit2 = nullptr;  // stored-value part
    QLineEdit* bsSkinCurrencyEdit3 = nullptr;  // credit-card part
    QLineEdit* bsSkinCurrencyEdit4 = nullptr;  // voucher part
    QPushButton* bsSkinButton1 = nullptr;   // 确定(F5)
    QPushButton* bsSkinButton2 = nullptr;   // 取消(F4)

    // The stored-value card that pays (checkout only): "确定(F5)" checks the
    // stored-value part against its balance as stored then, not czkje.
    QString StoredCardNo;

public slots:
    void FormShow();
    void bsSkinButton1Click();  // confirm
    void bsSkinButton2Click();  // cancel
    void PaymentChanged();      // recomputes the change

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void selectMethod(const QString& code);
    QString selectedCode() const;
    bool storedEnabled() const;
    bool storedBalanceNow(QString* balanceText) const;

    QButtonGroup* m_group = nullptr;
    QStackedWidget* m_stack = nullptr;
    bool m_shown = false;
};

// What an opener does: resets PayConfirmed, opens the dialog with the amount
// due (and, for a stored-value member at checkout, the card's balance, which
// enables "储值卡付款" and the stored-value part, and the card whose stored
// balance the confirmation checks), and returns PayConfirmed.
// When true, PayMethod, PayCash, PayStoredCard, PayCreditCard, PayVoucher,
// TenderedAmount and ChangeAmount hold the payment.
bool RunPaymentDialog(QWidget* parent, const QString& amountDue, const QString& storedBalance = {},
                      const QString& storedCardNo = {});
