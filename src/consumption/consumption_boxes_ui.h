#pragma once
// The "会员信息" and "消费及打折" boxes that the checkout and the modify
// consumption dialogs both show: one builder keeps their names, captions and
// layout the same. Each dialog then sets what differs (colours it alone uses,
// the amount field's editing, the date). Also the gate that empties a
// dialog's scratch list before it opens.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

// A dialog over a scratch list (basket, picked lines) that empties the list
// before it appears; empty() throws when it cannot. Then the failure is shown
// over the owner (title "错误") and the dialog stays closed (exec() returns
// Rejected): opened anyway it would show, and could settle, the last
// customer's lines.
class ScratchListDialog : public QDialog {
    Q_OBJECT
public:
    int exec() override;
    void setVisible(bool visible) override;

protected:
    ScratchListDialog(QWidget* owner, std::function<void()> empty);

private:
    bool emptied();
    std::function<void()> m_empty;
    bool m_emptied = false;
};

// The dialog's own label pointers, filled by MakeMemberValuesBox.
struct MemberValueLabels {
    QLabel*& cardNo;      // bsSkinStdLabel12, red
    QLabel*& name;        // bsSkinStdLabel17, red
    QLabel*& level;       // bsSkinStdLabel21
    QLabel*& caption22;   // caption set by the opener: 会员积分： / 卡内余额：
    QLabel*& value23;     // points or balance
    QLabel*& caption25;   // caption set by the opener: 会员折扣： / 消费次数：
    QLabel*& value26;     // rate or consumption count
    QLabel*& cumulative;  // bsSkinStdLabel27
};
// "会员信息": two rows of captioned member values. Hidden values a dialog
// keeps may be added to the returned box.
QGroupBox* MakeMemberValuesBox(QWidget* parent, const MemberValueLabels& out);

// The dialog's own pointers, filled by MakeConsumptionEntryBox.
struct ConsumptionEntryWidgets {
    QStackedWidget*& stack;         // the controls, or the remark editor over them
    QLineEdit*& amount;             // bsSkinCalcCurrencyEdit1
    QComboBox*& pointsRule;         // bsSkinComboBox1
    QDateEdit*& date;               // bsSkinDateEdit2
    QLineEdit*& remark;             // Edit1
    QPushButton*& editRemark;       // bsSkinButton1 编辑
    QCheckBox*& printReceipt;       // bsSkinCheckRadioBox4 打印小票
    QWidget*& remarkPanel;          // bsSkinExPanel1
    QPlainTextEdit*& remarkEditor;  // Memo1
    QPushButton*& remarkOk;         // bsSkinButton2 确定
    QPushButton*& remarkClose;      // bsSkinButton3 关闭
};
// "消费及打折": amount, points rule, date, remark and receipt choice, with the
// remark editor as the stack's second page.
QGroupBox* MakeConsumptionEntryBox(QWidget* parent, const ConsumptionEntryWidgets& out);
