#pragma once
#include <QDialog>

class QDateEdit;
class QSqlQueryModel;
class QTableView;

// "查看日志": the operation log between two dates, whole days.
class TFrmCKRZ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCKRZ(QWidget* parent = nullptr);

public slots:
    void FormShow();
    void cxrz();
    void bsSkinXFormButton1Click();  // 查询
    void bsSkinXFormButton4Click();  // 退出

protected:
    void showEvent(QShowEvent* e) override;

private:
    QDateEdit* bsSkinDateEdit1;
    QDateEdit* bsSkinDateEdit2;
    QTableView* DBGridEh1;
    QSqlQueryModel* ADOQueryCXRZ;
    bool m_shown = false;
};
