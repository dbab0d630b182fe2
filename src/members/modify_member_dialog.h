#pragma once
// Modifying a member from the member list: the card-password check
// "会员修改密码" (TFrmHYXGMM) for stored-value and count cards, then "修改会员"
// (TFrmXGHY), the add-member form in its modify mode.
#include <QDialog>
#include <QHash>

#include "members/add_member_dialog.h"
#include "members/member_modification.h"

class QCheckBox;

class TFrmHYXGMM : public QDialog {
    Q_OBJECT
public:
    TFrmHYXGMM(QWidget* owner, const QString& cardNo, const QString& name);

    QLabel* bsSkinStdLabel3 = nullptr;        // card number
    QLabel* bsSkinStdLabel4 = nullptr;        // name
    QLineEdit* bsSkinEdit1 = nullptr;         // 会员密码：
    QCheckBox* bsSkinCheckRadioBox1 = nullptr;  // 使用admin登录
    QPushButton* bsSkinXFormButton2 = nullptr;  // 确定
    QPushButton* bsSkinXFormButton3 = nullptr;  // 取消

public slots:
    void bsSkinXFormButton2Click();
    void bsSkinXFormButton3Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TFrmXGHY : public TFormTJHY {
    Q_OBJECT
public:
    // Reads the member with this card number; MemberLevelName names its level.
    TFrmXGHY(QWidget* owner, const QString& cardNo);

    QPushButton* bsSkinXFormButton1 = nullptr;  // 打印会员信息 (hidden)

public slots:
    void Button1Click() override;  // 确定: save

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillAfterShow();
    // The form's values as filled: a save writes only what differs from them.
    void noteShownValues();
    MemberForModification m_member;
    MemberModificationInput m_shownValues;
    QHash<QString, QString> m_levelIds;  // trimmed name -> id (the later row of a name)
    bool m_filled = false;
    bool m_saving = false;
    bool m_listStale = false;

public:
    // Whether a save was turned down because another counter changed or
    // deleted the member: the list that opened the dialog shows it stale.
    bool ListStale() const { return m_listStale; }
};

// The whole flow for the member list's current member: ResultFlag true and
// LastCardNo set when the member was saved. Returns whether the list shows
// the member stale (a save turned down because another counter changed or
// deleted it), so that the list is read again.
bool ModifyMemberFlow(QWidget* parent, const QString& cardNo);
