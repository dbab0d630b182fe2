#pragma once
#include <QDialog>
#include <QVariant>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QueryGridModel;

// "消费积分": every points rule, with an add box and a modify box on one spot.
class TFrmXFJF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmXFJF(QWidget* owner);

    QTableView* DBGridEh1 = nullptr;
    QueryGridModel* ADOQuery1 = nullptr;
    QAction* Action1 = nullptr;  // 增加(F2)
    QAction* Action2 = nullptr;  // 修改(F3)
    QAction* Action3 = nullptr;  // 删除(F4)
    QAction* Action4 = nullptr;  // 退出(F5)
    QGroupBox* bsSkinGroupBox1 = nullptr;  // add box
    QLineEdit* Edit1 = nullptr;
    QCheckBox* bsSkinCheckRadioBox1 = nullptr;
    QPushButton* bsSkinXFormButton5 = nullptr;
    QPushButton* bsSkinXFormButton6 = nullptr;
    QGroupBox* bsSkinGroupBox2 = nullptr;  // modify box
    QLineEdit* DBEdit1 = nullptr;
    QCheckBox* DBCheckBox1 = nullptr;
    QPushButton* bsSkinXFormButton7 = nullptr;
    QPushButton* bsSkinXFormButton8 = nullptr;

public slots:
    void Action1Execute();
    void Action2Execute();
    void Action3Execute();
    void Action4Execute();
    void bsSkinXFormButton5Click();
    void bsSkinXFormButton7Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void load();
    qint64 m_editedId = -1;
    QVariant m_loadedJf;           // the rule as the modify box showed it, as stored when it opened
    bool m_loadedDefault = false;
    bool m_editedGone = false;     // the rule was gone when the box opened
    QString m_goneText;            // names the rule as the list showed it
};
