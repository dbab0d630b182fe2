#pragma once
// The checkout dialog "增加会员消费" for discount/points and stored-value cards:
// the basket in tempxf, the goods search, and F5 to settle.
#include <QDialog>

#include "consumption/consumption_boxes_ui.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QWidget;
class SqlListModel;


class TFrmADDHYXF : public ScratchListDialog {
    Q_OBJECT
public:
    explicit TFrmADDHYXF(QWidget* owner = nullptr);

    // Card type of the member: "0" discount/points card, "1" stored-value card.
    QString CardType;

    // Member values, filled by the opener.
    QLabel* bsSkinStdLabel12 = nullptr;  // card number
    QLabel* bsSkinStdLabel17 = nullptr;  // name
    QLabel* bsSkinStdLabel21 = nullptr;  // level
    QLabel* bsSkinStdLabel22 = nullptr;  // caption: 会员积分： / 卡内余额：
    QLabel* bsSkinStdLabel23 = nullptr;  // points or balance
    QLabel* bsSkinStdLabel25 = nullptr;  // caption: 会员折扣： / 消费次数：
    QLabel* bsSkinStdLabel26 = nullptr;  // rate or consumption count
    QLabel* bsSkinStdLabel27 = nullptr;  // cumulative amount
    QLabel* bsSkinStdLabel11 = nullptr;  // level name (hidden)
    QLabel* Labelzkl = nullptr;          // level rate (hidden)

    QLineEdit* bsSkinCalcCurrencyEdit1 = nullptr;  // amount
    QComboBox* bsSkinComboBox1 = nullptr;          // points rule
    QDateEdit* bsSkinDateEdit2 = nullptr;
    QLineEdit* Edit1 = nullptr;                    // remark
    QPushButton* bsSkinButton1 = nullptr;          // 编辑
    QCheckBox* bsSkinCheckRadioBox4 = nullptr;     // 打印小票
    QWidget* bsSkinExPanel1 = nullptr;             // remark editor
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* bsSkinButton2 = nullptr;          // 确定 (remark)
    QPushButton* bsSkinButton3 = nullptr;          // 关闭 (remark)
    QPlainTextEdit* Memo2 = nullptr;               // receipt lines (hidden)

    QLineEdit* bsSkinEdit1 = nullptr;              // goods search
    QTableView* DBGridEh1 = nullptr;               // basket
    QLabel* bsSkinStdLabel6 = nullptr;             // total
    QWidget* bsSkinPanel3 = nullptr;               // goods panel
    QTableView* DBGridEh2 = nullptr;               // goods list
    QSpinBox* bsSkinSpinEdit1 = nullptr;           // quantity
    QPushButton* bsSkinButton4 = nullptr;          // 新增商品
    QPushButton* bsSkinButton5 = nullptr;          // 确定 (add line)
    QPushButton* bsSkinButton6 = nullptr;          // 退出

    QAction* Action1 = nullptr;  // 关闭返回(F4)
    QAction* Action2 = nullptr;  // 收费确定(F5)
    QAction* Action3 = nullptr;  // 查找(Ctrl+F)
    QAction* Action4 = nullptr;  // 浏览(Ctrl+L)
    QAction* Action5 = nullptr;  // 删除(Ctrl+D)

public slots:
    void FormShow();
    void Action1Execute();
    void Action2Execute();
    void Action3Execute();
    void Action4Execute();
    void Action5Execute();
    void bsSkinEdit1Change();
    void bsSkinEdit1KeyDown();
    void bsSkinButton5Click();
    void bsSkinButton4Click();
    void bsSkinButton6Click();
    void EditRemarkClick();
    void RemarkOkClick();
    void RemarkCloseClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadBasket();
    void setBusy(bool busy);
    bool m_shown = false;
    bool m_busy = false;
    QStandardItemModel* m_basket = nullptr;
    SqlListModel* m_goods = nullptr;
    QStackedWidget* m_consumptionStack = nullptr;
    QList<QWidget*> m_actionButtons;
};
