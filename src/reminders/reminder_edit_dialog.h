#pragma once
// The reminder dialogs of the reminder centre: add (TFrmTJTXNR), modify
// (TFrmXGTXNR) and filter (TFrmTXNRGL). Add and modify share the timing mode
// list and its panels.
#include <QDialog>
#include <array>

#include "reminders/reminder_store.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlListModel;
class QStackedWidget;
class QTableView;

class ReminderEditBase : public QDialog {
    Q_OBJECT
public:
    // modes: 4 for the add dialog, 5 (with the birthday panel) for modify.
    ReminderEditBase(QWidget* owner, int modes);

    QLabel* lblCardNo = nullptr;        // 会员卡号：
    QLabel* lblName = nullptr;          // 会员姓名：
    QLineEdit* bsSkinEdit2 = nullptr;   // 提醒内容：
    QComboBox* bsSkinComboBox8 = nullptr;  // 提醒方式：
    QStackedWidget* modePanels = nullptr;
    QDateEdit* bsSkinDateEdit1 = nullptr;  // once: the date
    std::array<QCheckBox*, 7> weekBoxes{};  // 星期一 .. 星期天
    QComboBox* bsSkinComboBox1 = nullptr;  // monthly: day 1-31
    QComboBox* bsSkinComboBox2 = nullptr;  // yearly: month 1-12
    QComboBox* bsSkinComboBox3 = nullptr;  // yearly: day 1-31
    QDateEdit* bsSkinDateEdit2 = nullptr;  // birthday (read-only, modify only)
    QPushButton* btnSave = nullptr;        // 保存(F5)
    QPushButton* btnClose = nullptr;       // 关闭（F4）

    // The timing and text as chosen now.
    ReminderInput input() const;

public slots:
    void bsSkinComboBox8Change();
    virtual void Action1Execute() = 0;  // save
    virtual void Action2Execute() = 0;  // close

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The form's main layout: subclasses add their rows above the mode panel.
    class QGridLayout* m_fields = nullptr;
    class QVBoxLayout* m_root = nullptr;
    bool m_saving = false;
};

class TFrmTJTXNR : public ReminderEditBase {
    Q_OBJECT
public:
    explicit TFrmTJTXNR(QWidget* owner = nullptr);

    QLineEdit* bsSkinEdit1 = nullptr;    // 请输入会员编号或姓名
    QFrame* bsSkinPanel5 = nullptr;      // member search panel
    QTableView* DBGridEh1 = nullptr;     // members found
    QPushButton* bsSkinXFormButton7 = nullptr;  // 确定
    QPushButton* bsSkinXFormButton8 = nullptr;  // 关闭

public slots:
    void Action1Execute() override;
    void Action2Execute() override;
    void Action3Execute();  // 查询(Ctrl+F)
    void bsSkinXFormButton7Click();
    void bsSkinXFormButton8Click();

private:
    SqlListModel* m_members = nullptr;
};

class TFrmXGTXNR : public ReminderEditBase {
    Q_OBJECT
public:
    explicit TFrmXGTXNR(QWidget* owner = nullptr);

    QLabel* lblId = nullptr;              // reminder number (hidden)
    QComboBox* bsSkinComboBox7 = nullptr; // 提醒状态：
    QLineEdit* bsSkinEdit3 = nullptr;     // 联系结果：

    // Fills the fields from the reminder id as stored now. When it is gone
    // the fields stay empty and the save says so.
    void LoadReminder(qint64 id);
    // Whether the reminder turned out changed or deleted at another counter
    // (gone when the dialog opened, or a save refused or failed for it): the
    // list it was chosen from no longer shows what is stored.
    bool ListStale() const { return m_listStale; }

    // Fills the fields with a reminder's number, card, name, state, text,
    // result, mode, timing code and birthday.
    void Prefill(qint64 id, const QString& cardNo, const QString& name, int lxzt, const QString& txnr,
                 const QString& lxjg, int txfs, const QString& txsj, const QString& csrq);

public slots:
    void Action1Execute() override;
    void Action2Execute() override;

private:
    ShownReminder m_shown;  // what Prefill filled in: only changed fields are written
    bool m_listStale = false;
};

class TFrmTXNRGL : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTXNRGL(QWidget* owner = nullptr);

    QComboBox* bsSkinComboBox1 = nullptr;  // 提醒方式：
    QComboBox* bsSkinComboBox2 = nullptr;  // 提醒状态：
    QDateEdit* bsSkinDateEdit1 = nullptr;  // 起始日期：
    QDateEdit* bsSkinDateEdit2 = nullptr;  // 截止日期：

public slots:
    void Action1Execute();  // apply
    void Action2Execute();  // close

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
