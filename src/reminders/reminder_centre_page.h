#pragma once
// Reminder centre: lists today's, all, one card's or filtered reminders, and
// adds, modifies and deletes them through the reminder dialogs.
#include <functional>

#include "reminders/reminder_store.h"
#include "widgets/tmain_page.h"

class QLineEdit;
class QPushButton;
class SqlListModel;
class QTableView;
class TFrmXGTXNR;

class TFrmSJTX : public Tmain {
    Q_OBJECT
public:
    TFrmSJTX(QWidget* owner, QWidget* host);

    QTableView* DBGridEh2 = nullptr;
    QLineEdit* bsSkinEdit1 = nullptr;  // 请输入会员编号
    int RowCount() const;
    // The reminder number of the current row, 0 when there is none.
    qint64 CurrentReminderId() const;
    void SelectRow(int row);

    // Opens the SMS outbox; tests may put a stand-in here.
    std::function<void(QWidget* parent)> openOutbox;

public slots:
    void bsSkinXFormButton1Click();   // 当日提醒
    void bsSkinXFormButton2Click();   // 全部提醒
    void bsSkinXFormButton3Click();   // 发送短信
    void bsSkinXFormButton4Click();   // 查询
    void bsSkinXFormButton5Click();   // 提醒内容过滤
    void bsSkinXFormButton9Click();   // 增加提醒内容
    void bsSkinXFormButton10Click();  // 修改提醒内容
    void bsSkinXFormButton11Click();  // 删除提醒内容

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void load(const SqlCondition& cond);
    // A list chosen by a button: its first row current.
    void showList(const SqlCondition& cond);
    // The list read again after a dialog or a delete, with cond: the reminder
    // that was current stays current when listed; else, cond being the list's
    // own, the row at its position, or, cond being another, the first row.
    void readAgain(const SqlCondition& cond);
    QPushButton* m_search = nullptr;
    SqlListModel* m_model = nullptr;
    SqlCondition m_listed;  // what the list shows, to read it again
    bool m_shown = false;
};
