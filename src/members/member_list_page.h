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
        // These return whether the list shows the member stale (see
        // ModifyMemberFlow, ReportCardLost).
        std::function<bool(QWidget* parent, const QString& cardNo)> modifyMember;
        std::function<void(QWidget* parent, const QString& cardNo)> recharge;
        std::function<bool(QWidget* parent, const QString& cardNo)> reportLost;
        std::function<bool(QWidget* parent, const QString& cardNo)> cancelLoss;
    };
    Dialogs& dialogs() { return m_dialogs; }

    // Runs q into the list (a search); the first row becomes current. A
    // failing statement leaves the list empty.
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
    void load(const MemberQuery& q);
    // Reads the list again after a dialog or a delete, with q: the member that
    // was current stays current when listed; else, q being the list's own
    // search, the row at its position, or, q being another (the member just
    // saved), the first row. The scroll place stays.
    void ReadAgain(const MemberQuery& q);

    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    SqlListModel* m_model = nullptr;
    MemberQuery m_last;
    bool m_hasQuery = false;
    bool m_shown = false;
    Dialogs m_dialogs;
};
