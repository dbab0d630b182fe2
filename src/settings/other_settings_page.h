#pragma once
// "其他设置": reminder, checkout and SMS account settings, clearing chosen data,
// the operator list and the receipt settings (printer.ini). Every button saves
// only its own part.
#include "app/receipt_settings.h"
#include "settings/other_settings.h"
#include "widgets/tmain_page.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QueryGridModel;
class QTabWidget;
class QTableView;

class TFrmQTSZ : public Tmain {
    Q_OBJECT
public:
    TFrmQTSZ(QWidget* owner, QWidget* host);

    QTabWidget* bsSkinPageControl1 = nullptr;
    // 提醒设置
    QCheckBox* bsSkinCheckRadioBox5 = nullptr;  // 启动生日提前提醒
    QSpinBox* bsSkinSpinEdit2 = nullptr;        // lead in days
    QCheckBox* bsSkinCheckRadioBox6 = nullptr;  // 系统运行时显示每日提醒窗口
    QPushButton* bsSkinXFormButton1 = nullptr;
    // 会员消费设置
    QCheckBox* bsSkinCheckRadioBox1 = nullptr;  // xssfct
    QCheckBox* bsSkinCheckRadioBox2 = nullptr;  // lijf
    QCheckBox* bsSkinCheckRadioBox3 = nullptr;  // sfyxxs
    QCheckBox* bsSkinCheckRadioBox4 = nullptr;  // yxxgxfje
    QPushButton* bsSkinXFormButton5 = nullptr;
    // 短信账户设置
    QLineEdit* Edit2 = nullptr;  // username
    QLineEdit* Edit6 = nullptr;  // userpas, masked
    QLineEdit* Edit7 = nullptr;  // ywdm
    QPushButton* bsSkinXFormButton4 = nullptr;
    // 清除数据库设置
    QCheckBox* bsSkinCheckRadioBox8 = nullptr;   // consumptions
    QDateEdit* bsSkinDateEdit3 = nullptr;
    QDateEdit* bsSkinDateEdit4 = nullptr;
    QCheckBox* bsSkinCheckRadioBox10 = nullptr;  // exchange records
    QDateEdit* bsSkinDateEdit1 = nullptr;
    QDateEdit* bsSkinDateEdit2 = nullptr;
    QCheckBox* bsSkinCheckRadioBox11 = nullptr;  // points and cumulative amounts
    QCheckBox* bsSkinCheckRadioBox9 = nullptr;   // all goods
    QCheckBox* bsSkinCheckRadioBox12 = nullptr;  // all exchange goods
    QPushButton* bsSkinXFormButton3 = nullptr;
    // 管理员设置
    QTableView* DBGridEh3 = nullptr;
    QPushButton* bsSkinXFormButton2 = nullptr;  // 添加
    QPushButton* bsSkinXFormButton8 = nullptr;  // 修改
    QPushButton* bsSkinXFormButton9 = nullptr;  // 删除
    // 小票打印设置
    QCheckBox* bsSkinCheckRadioBox7 = nullptr;  // 是否打印小票
    QComboBox* cboPrintMode = nullptr;          // 打印方式
    QLineEdit* edtTitle1 = nullptr;
    QLineEdit* edtTitle2 = nullptr;
    QLineEdit* edtFooter1 = nullptr;
    QLineEdit* edtFooter2 = nullptr;
    QSpinBox* spnCopies = nullptr;
    QPushButton* bsSkinXFormButton7 = nullptr;

    // The operator list's rows (id, glymc).
    int OperatorCount() const;
    void SelectOperator(int row);

public slots:
    void FormShow();
    void bsSkinXFormButton1Click();  // reminder settings
    void bsSkinXFormButton5Click();  // checkout switches
    void bsSkinXFormButton4Click();  // SMS account
    void bsSkinXFormButton3Click();  // clearing
    void bsSkinXFormButton7Click();  // receipt settings
    void bsSkinXFormButton2Click();  // add operator
    void bsSkinXFormButton8Click();  // modify operator
    void bsSkinXFormButton9Click();  // delete operator
    void LoadOperators();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildReminderTab(QWidget* tab);
    void buildSwitchesTab(QWidget* tab);
    void buildSmsTab(QWidget* tab);
    void buildClearTab(QWidget* tab);
    QWidget* buildOperators();
    QWidget* buildReceipt();
    void LoadReceiptSettings();
    // The selected operator's trimmed id and name; false when no row is selected.
    bool currentOperator(QString* id, QString* name) const;
    // Shows what a save came to; true when it was committed.
    bool showSaved(const QString& error);
    // The settings as the page shows them now.
    ReminderSettings shownReminders() const;
    CheckoutSwitches shownSwitches() const;
    SmsAccount shownSms() const;
    ReceiptSettings shownReceipt() const;

    QueryGridModel* m_operators = nullptr;
    bool m_shown = false;
    // The settings as the page showed them after loading or its last save.
    ReminderSettings m_shownReminders;
    CheckoutSwitches m_shownSwitches;
    SmsAccount m_shownSms;
    ReceiptSettings m_shownReceipt;
};
