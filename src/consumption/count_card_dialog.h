#pragma once
// The count-card checkout "消费次数": one goods item (the service) and a number
// of uses taken from the card's remaining uses, then the staff commission shares.
#include <QDialog>

#include "data/formats.h"

class SqlListModel;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

class TFrmADDHYXF_CS : public QDialog {
    Q_OBJECT
public:
    explicit TFrmADDHYXF_CS(QWidget* owner = nullptr);

    // Member values, filled by the opener.
    QLabel* bsSkinStdLabel29 = nullptr;  // card number
    QLabel* bsSkinStdLabel4 = nullptr;   // name
    QLabel* bsSkinStdLabel6 = nullptr;   // remaining uses
    QLabel* bsSkinStdLabel7 = nullptr;   // number of consumptions

    QLineEdit* Edit3 = nullptr;                 // goods search
    QPushButton* bsSkinXFormButton1 = nullptr;  // 查询(&F)
    QTableView* DBGridEh2 = nullptr;            // goods list
    QPushButton* bsSkinXFormButton4 = nullptr;  // 选择(&S)
    QLabel* bsSkinStdLabel13 = nullptr;         // selected goods id
    QLabel* bsSkinStdLabel14 = nullptr;         // selected goods name
    QSpinBox* bsSkinSpinEdit2 = nullptr;        // uses
    QLineEdit* Edit1 = nullptr;                 // remark
    QAction* Action1 = nullptr;                 // 取消(F4)
    QAction* Action2 = nullptr;                 // 确定(F5)

public slots:
    void FormShow();
    void Edit3Change();
    void bsSkinXFormButton1Click();
    void DBGridEh2CellClick();
    void bsSkinXFormButton4Click();
    void Action1Execute();
    void Action2Execute();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void search();
    SqlListModel* m_goods = nullptr;
    QString m_selectedId, m_selectedName, m_selectedRate;
    Money m_selectedPrice;
    bool m_shown = false;
    bool m_busy = false;
};
