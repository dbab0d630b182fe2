#pragma once
// The member list: search, add, modify, delete, recharge, loss report and
// the member view, each on the list's current row.
#include <QSqlRecord>
#include <functional>

#include "members/member_store.h"
#include "widgets/tmain_page.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class SqlListModel;

class TFrmHYGL_XG : public Tmain {
    Q_OBJECT
public:
    TFrmHYGL_XG(QWidget* owner, QWidget* host);

    // The dialogs the list opens. Each sets ResultFlag (and LastCardNo after
    // add or modify) the way its dialog does; tests put stand-ins here.
    struct Dialogs {
        std::function<void(QWidget* parent)> addMember;
        // Returns whether the list shows the member stale (see ModifyMemberFlow).
        std::function<bool(QWidget* parent, const QString& cardNo)> modifyMember;
        std::function<void(QWidget* parent, const QString& cardNo)> recharge;
        std::function<void(QWidget* parent, const QString& cardNo)> reportLost;
        std::function<void(QWidget* parent, const QString& cardNo)> cancelLoss;
    };
    Dialogs& dialogs() { return m_dialogs; }

    // Runs q into the list; the first row becomes current. A failing statement
    // leaves the list empty.
    void ShowMembers(const MemberQuery& q);
    int RowCount() const;
    // The current member's row, empty when the list holds none.
    QSqlRecord CurrentMember() const;
    // Makes row the current one.
    void SelectRow(int row);

public slots:
    void Button5Click();  // 查询(&F)
    void Button1Click();  // 添加会员(&A)
    void Button2Click();  // 修改信息(&E)
    void Button3Click();  // 删除会员(&D)
    void Button4Click();  // 会员充值(&Z)
    void QWE1Click();     // 会员卡挂失
    void QWE2Click();     // 取消挂失
    void N2Click();       // 查看会员信息
    void N1Click();       // 会员换卡 (hidden)

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    // Refreshes the list after a dialog reported a change.
    void ReloadAfter(bool changed, const MemberQuery& q);
    // After a dialog that changed nothing: when the member is gone (another
    // counter deleted it, and the dialog said so), the same search again drops
    // its row.
    void ReloadIfGone(const QString& cardNo);

    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    SqlListModel* m_model = nullptr;
    MemberQuery m_last;
    bool m_hasQuery = false;
    bool m_shown = false;
    Dialogs m_dialogs;
};
