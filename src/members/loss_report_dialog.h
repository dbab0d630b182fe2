#pragma once
// Reporting a member card lost and cancelling the report, from the member list.
// Stored-value and count cards need the card password (TFrmHYKGS); a discount
// card needs a confirmation. Both leave ResultFlag true when the state changed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmHYKGS : public QDialog {
    Q_OBJECT
public:
    // caption: "会员卡挂失" or "会员卡解除挂失".
    TFrmHYKGS(QWidget* owner, const QString& caption, const QString& cardNo, const QString& name);

    QLabel* bsSkinStdLabel3 = nullptr;  // card number
    QLabel* bsSkinStdLabel4 = nullptr;  // name
    QLineEdit* bsSkinEdit1 = nullptr;   // 会员密码：
    QPushButton* bsSkinButton1 = nullptr;  // 确定(F5)
    QPushButton* bsSkinButton2 = nullptr;  // 取消(F4)

public slots:
    void Action2Execute();  // 确定(F5)
    void Action1Execute();  // 取消(F4)

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// "会员卡挂失" and "取消挂失" for the member with this card number. Return
// whether the list that offered the member shows it stale: the member was
// deleted, or its card found already in the state chosen, at another counter.
bool ReportCardLost(QWidget* parent, const QString& cardNo);
bool CancelCardLoss(QWidget* parent, const QString& cardNo);
