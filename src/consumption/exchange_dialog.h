#pragma once
// "兑换商品" (TFrmDHSP): a member's exchange records, with add through the picker
// "选择兑换商品" (TFrmXZDHSP), a quantity change panel and delete. Every change
// is written at once and keeps the member's points and the exchange stock in step.
#include <QDialog>

#include "consumption/consumption_boxes_ui.h"

struct ExchangeOutcome;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

class TFrmDHSP : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDHSP(QWidget* owner = nullptr);

    QLabel* bsSkinStdLabel3 = nullptr;   // 会员积分： (points handed in)
    QLabel* bsSkinStdLabel15 = nullptr;  // card number
    QLabel* bsSkinStdLabel19 = nullptr;  // name
    QLabel* bsSkinStdLabel20 = nullptr;  // cumulative amount
    QLabel* bsSkinStdLabel23 = nullptr;  // consumption count
    QLabel* bsSkinStdLabel24 = nullptr;  // level
    QTableView* DBGridEh1 = nullptr;     // records
    QFrame* bsSkinPanel1 = nullptr;      // modify panel
    QLabel* lblName = nullptr;           // 商品名称：
    QLabel* lblPoints = nullptr;         // 兑换积分：
    QLabel* lblQuantity = nullptr;       // 原始数量：
    QSpinBox* bsSkinSpinEdit1 = nullptr; // 修改数量：
    QPushButton* bsSkinButton1 = nullptr;  // 确定 (panel)
    QPushButton* bsSkinButton2 = nullptr;  // 关闭 (panel)

    // The member's points while the dialog is open, as text.
    QString ExchangePoints;

public slots:
    void FormShow();
    void Action1Execute();  // 增加商品(F3)
    void Action2Execute();  // 修改商品(F4)
    void Action3Execute();  // 删除商品(F5)
    void Action4Execute();  // 确定返回(F6)
    void bsSkinButton1Click();
    void bsSkinButton2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadRecords();
    // The records read again after a write or a refusal: the operator's
    // record stays current (a gone one leaves the list), the scroll place too.
    void reloadRecords();
    // Says a failed write; what it found gone leaves the dialog.
    void refused(const ExchangeOutcome& o);
    void showPoints();
    qint64 currentRecord() const;
    bool m_shown = false;
    QStandardItemModel* m_records = nullptr;
};

class TFrmXZDHSP : public ScratchListDialog {
    Q_OBJECT
public:
    explicit TFrmXZDHSP(QWidget* owner = nullptr);

    QLabel* bsSkinStdLabel13 = nullptr;  // card number (hidden)
    QLabel* Labelzkl = nullptr;          // the member's points (hidden)
    QLineEdit* bsSkinEdit1 = nullptr;    // 商品名称或编号：
    QSpinBox* bsSkinSpinEdit1 = nullptr; // 兑换数目：
    QTableView* DBGridEh1 = nullptr;     // exchange goods
    QTableView* DBGridEh2 = nullptr;     // picked lines
    QLabel* lblFooter = nullptr;         // 合计：

    // The save found the member deleted at another counter: the picker closed.
    bool MemberGone() const { return m_memberGone; }

public slots:
    void FormShow();
    void bsSkinEdit1Change();
    void Action1Execute();  // 增加商品(F3)
    void Action2Execute();  // 删除(Ctrl+D)
    void Action3Execute();  // 保存(F5)
    void Action4Execute();  // 关闭返回(F4)

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillGoods(class QSqlQuery& q);
    // The goods list read again (goods deleted at another counter leave it),
    // the operator's goods staying current.
    void readGoodsAgain();
    void loadPicked();
    bool m_shown = false;
    bool m_searched = false;  // the goods list shows a search, not every goods
    bool m_memberGone = false;
    QStandardItemModel* m_goods = nullptr;
    QStandardItemModel* m_picked = nullptr;
};
