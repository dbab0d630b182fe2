#pragma once
// "员工设置" dialog: adds a staff member, or modifies the one whose number the
// page put into the hidden label. ResultFlag is true after a save.
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmYGSZ_TJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmYGSZ_TJ(QWidget* owner = nullptr);

    // Modify mode: fills the fields and the hidden number, and makes the save
    // button and F5 run the modify save.
    void LoadStaff(qint64 id, const QString& name, const QString& position, const QString& phone,
                   const QString& address, const QString& remark);

    QLineEdit* Edit1 = nullptr;   // 员工姓名
    QLineEdit* Edit2 = nullptr;   // 所任职务
    QLineEdit* Edit41 = nullptr;  // 联系电话
    QLineEdit* Edit6 = nullptr;   // 联系地址
    QLineEdit* Edit7 = nullptr;   // 备注
    QLabel* bsSkinStdLabel1 = nullptr;  // the number, hidden
    QPushButton* bsSkinXFormButton1 = nullptr;  // 保存(F5)
    QPushButton* bsSkinXFormButton2 = nullptr;  // 关闭(F4)
    QAction* Action1 = nullptr;
    QAction* Action2 = nullptr;
    QAction* Action3 = nullptr;

public slots:
    void Action1Execute();  // close
    void Action2Execute();  // add save
    void Action3Execute();  // modify save

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showOutcome(const QString& refusal, const QString& error, const QString& success);
};
