#pragma once
// "管理员设置": adds an operator or modifies one, with the 36 rights. The
// operator list gives the number to modify, whose row is read as stored;
// without one the dialog adds an operator. ResultFlag is true after a save.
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

    // Modify mode: fills the number and name of the operator numbered id as
    // stored now (empty when it is gone: the save then says so); admin keeps
    // its number, name and rights.
    void LoadOperator(const QString& id);
    // Whether the operator turned out changed or deleted at another counter
    // (a save refused or failed for it): the list no longer shows what is stored.
    bool ListStale() const { return m_listStale; }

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
    bool m_modify = false;  // LoadOperator was given a number
    bool m_gone = false;    // its row was gone when the dialog opened
    bool m_listStale = false;
};
