/*
 * A modal dialog in which the logged-in operator replaces the own password, reporting the save's
 * outcome in a message.
 */
#pragma once
#include <QDialog>

#include "shell/operator_password.h"

class QAction;
class QLineEdit;
class QPushButton;

// "修改密码": the logged-in operator changes the own password.
class TFrmXGMM : public QDialog {
    Q_OBJECT
public:
    explicit TFrmXGMM(QWidget* parent = nullptr);

    QString OldPassword;

public slots:
    void FormShow();
    void Action1Execute();  // 保存(F5)
    void Action2Execute();  // 退出(F4)

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QAction* Action1;
    QAction* Action2;
    // The account as read on first show, passed unchanged to the save.
    OperatorAccount m_account;
    bool m_shown = false;
};
