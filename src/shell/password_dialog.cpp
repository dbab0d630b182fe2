/*
 * Builds the dialog in which the logged-in operator changes the own password, with number and name
 * shown read-only and the old, new and confirmation passwords typed into masked fields. The
 * account is read into m_account on the first show only. Saving hands that record and the three
 * typed texts to ChangeOperatorPassword, then turns its outcome, or a DbError, into a message. F5
 * and the save button run Action1Execute; F4 and the quit button run Action2Execute, which
 * rejects.
 */
#include "shell/password_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

namespace {
QLineEdit* field(const char* name, QWidget* parent, bool masked)
{
    // Masked fields take typed passwords; the others only display loaded values, and NoFocus keeps
    // them out of the tab chain.
    QLineEdit* e = NamedLineEdit(name, parent);
    if (masked) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    } else {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}
}  // namespace

TFrmXGMM::TFrmXGMM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmXGMM"));
    setWindowTitle(QStringLiteral("修改密码"));
    PrepareModalForm(this);
    setModal(true);

    auto* group = new QGroupBox(QStringLiteral("用户信息"), this);
    Edit1 = field("Edit1", group, false);
    Edit2 = field("Edit2", group, false);
    Edit5 = field("Edit5", group, true);
    Edit3 = field("Edit3", group, true);
    Edit4 = field("Edit4", group, true);
    auto* grid = new QGridLayout(group);
    AddCaptioned(grid, QStringLiteral("编        号："), Edit1, 0, 0);
    AddCaptioned(grid, QStringLiteral("用  户  名："), Edit2, 1, 0);
    AddCaptioned(grid, QStringLiteral("原始密码："), Edit5, 2, 0);
    AddCaptioned(grid, QStringLiteral("新  密  码："), Edit3, 3, 0);
    AddCaptioned(grid, QStringLiteral("确认密码："), Edit4, 4, 0);

    Action1 = AddKeyAction(this, "Action1", QStringLiteral("保存(F5)"), Qt::Key_F5, [this] { Action1Execute(); });
    Action2 = AddKeyAction(this, "Action2", QStringLiteral("退出(F4)"), Qt::Key_F4, [this] { Action2Execute(); });

    auto* save = PlainButton(Action1->text(), "bsSkinXFormButton1", this);
    auto* quit = PlainButton(Action2->text(), "bsSkinXFormButton2", this);
    connect(save, &QPushButton::clicked, Action1, &QAction::trigger);
    connect(quit, &QPushButton::clicked, Action2, &QAction::trigger);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(quit);
    auto* root = new QVBoxLayout(this);
    root->addWidget(group);
    root->addLayout(buttons);

    // Only the three password fields and the two buttons take focus, so Tab walks old, new,
    // confirmation, save, quit.
    setTabOrder(Edit5, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, save);
    setTabOrder(save, quit);
    Edit5->setFocus();
    setFixedWidth(340);
}

void TFrmXGMM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The flag limits the account read to the first show, so a later show, such as after a
    // restore, keeps m_account as first read.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        Edit5->setFocus();
    }
}

void TFrmXGMM::FormShow()
{
    m_account = LoadOperatorAccount(OperatorName);
    // When no row matches the operator's name, number and name stay blank and m_account keeps
    // found false; the save still hands that record on.
    if (!m_account.found)
        return;
    Edit1->setText(m_account.id);
    Edit2->setText(m_account.name);
    OldPassword = m_account.password;
}

void TFrmXGMM::Action1Execute()
{
    // outcome is read only after the call has returned; a DbError leaves the dialog open with the
    // typed passwords in place.
    PasswordChange outcome;
    try {
        outcome = ChangeOperatorPassword(m_account, Edit5->text(), Edit3->text(), Edit4->text());
    } catch (const DbError& e) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
        return;
    }
    // Only a completed change closes the dialog, as accepted; both refusals leave it open for
    // another try.
    switch (outcome) {
    case PasswordChange::WrongOldPassword:
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("原始密码错误，不能修改！"));
        return;
    case PasswordChange::Mismatch:
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("输入的新密码和确认密码不一致，不能修改！"));
        return;
    case PasswordChange::Changed:
        ShowMessage(this, QStringLiteral("正确"), QStringLiteral("修改成功！"));
        accept();
        return;
    }
}

void TFrmXGMM::keyPressEvent(QKeyEvent* e)
{
    // F5 and F4 arrive here only when the window's shortcuts did not fire; any other key, Escape
    // included, gets QDialog's handling.
    if (!SaveOrCloseKey(e, [this] { Action1Execute(); }, [this] { Action2Execute(); }))
        QDialog::keyPressEvent(e);
}

void TFrmXGMM::Action2Execute() { reject(); }
