#pragma once
// The goods picker "选择消费商品": several goods lines picked at once, each with
// its staff commission shares, then saved into the checkout basket or discarded.
#include <QDialog>

#include "consumption/consumption_boxes_ui.h"

class SqlListModel;
class QAction;
class QLineEdit;
class QSpinBox;
class QStandardItemModel;
class QTableView;

class TFrmXZXFSP : public ScratchListDialog {
    Q_OBJECT
public:
    explicit TFrmXZXFSP(QWidget* owner = nullptr);

    // Set by the checkout before showing: the member's card number and level rate.
    QString MemberCardNo;
    QString MemberRate;

    QLineEdit* bsSkinEdit1 = nullptr;     // 商品名称或编号：
    QSpinBox* bsSkinSpinEdit1 = nullptr;  // 消费数目：
    QTableView* DBGridEh1 = nullptr;      // goods
    QTableView* DBGridEh2 = nullptr;      // 已选商品
    QAction* Action1 = nullptr;           // 增加商品(F3)
    QAction* Action2 = nullptr;           // 删除(Ctrl+D)
    QAction* Action3 = nullptr;           // 保存(F5)
    QAction* Action4 = nullptr;           // 关闭返回(F4)

public slots:
    void FormShow();
    void bsSkinEdit1Change();
    void Action1Execute();
    void Action2Execute();
    void Action3Execute();
    void Action4Execute();

    // Every close but the save discards the picked lines and their shares.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reloadPicked();
    SqlListModel* m_goods = nullptr;
    QStandardItemModel* m_picked = nullptr;
    bool m_shown = false;
};
