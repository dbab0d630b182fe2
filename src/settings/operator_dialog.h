#pragma once
// "管理员设置": adds an operator or modifies one, with the 36 rights. The
// operator list fills the number and name to modify; an empty name on show
// means a new operator. ResultFlag is true after a save.
#include <QDialog>
#include <QVector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFrmGLYSZ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGLYSZ(QWidget* owner = nullptr);

    // Modify mode: the number and name of the operator shown; admin keeps its
    // number, name and rights.
    void LoadOperator(const QString& id, const QString& name);

    QLineEdit* Edit1 = nullptr;  // 编号
    QLineEdit* Edit2 = nullptr;  // 用户名
    QLineEdit* Edit3 = nullptr;  // 密码
    QLineEdit* Edit4 = nullptr;  // 确认密码
    QListWidget* bsSkinCheckListBox1 = nullptr;
    QCheckBox* bsSkinCheckRadioBox1 = nullptr;  // 全选
    QPushButton* bsSkinXFormButton2 = nullptr;  // 保存(F5)
    QPushButton* bsSkinXFormButton8 = nullptr;  // 退出(F4)

    QString EditMode;         // "0" add, "1" modify
    QString LoadedOperatorId; // modify: the number shown on opening
    QString LoadedOperatorName;  // modify: the name shown on opening
    QVector<bool> LoadedRights;  // modify: the rights shown on opening

public slots:
    void FormShow();
    void Action1Execute();  // save
    void Action2Execute();  // close without saving
    void bsSkinCheckRadioBox1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};
