#pragma once
// "修改会员消费": the remark and the date of a past consumption, and its receipt
// again. The consumption window fills the member labels and the hidden values
// (number, time, operator, points) before showing it.
#include <QDialog>

#include "consumption/receipt.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

class TFrmXGHYXF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmXGHYXF(QWidget* owner = nullptr);

    QLabel* bsSkinStdLabel12 = nullptr;  // card number
    QLabel* bsSkinStdLabel17 = nullptr;  // name
    QLabel* bsSkinStdLabel27 = nullptr;  // cumulative amount
    QLabel* bsSkinStdLabel22 = nullptr;  // caption: 会员积分： / 卡内余额：
    QLabel* bsSkinStdLabel23 = nullptr;
    QLabel* bsSkinStdLabel25 = nullptr;  // caption: 会员折扣： / 消费次数：
    QLabel* bsSkinStdLabel26 = nullptr;
    QLabel* bsSkinStdLabel21 = nullptr;  // level
    QLabel* bsSkinStdLabel9 = nullptr;   // consumption number (hidden)
    QLabel* bsSkinStdLabel5 = nullptr;   // stored time (hidden)
    QLabel* bsSkinStdLabel11 = nullptr;  // operator (hidden)
    QLabel* bsSkinStdLabel15 = nullptr;  // member points (hidden)

    QTableView* DBGridEh1 = nullptr;
    QLineEdit* bsSkinCalcCurrencyEdit1 = nullptr;
    QComboBox* bsSkinComboBox1 = nullptr;
    QDateEdit* bsSkinDateEdit2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;  // 编辑
    QCheckBox* bsSkinCheckRadioBox4 = nullptr;
    QWidget* bsSkinExPanel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* bsSkinButton2 = nullptr;  // 确定 (remark)
    QPushButton* bsSkinButton3 = nullptr;  // 关闭 (remark)
    QPushButton* SaveButton = nullptr;     // 收费确定(F5)
    QPushButton* CloseButton = nullptr;    // 关闭返回(F4)

    // Where a reprint goes; by default the receipt printer, or the preview for
    // the report kind (shown once per copy).
    ReceiptOutputs Outputs;
    // Whether the consumption turned out changed or deleted at another
    // counter (gone when the dialog opened, or a save refused or failed for
    // it): the history behind no longer shows it as stored.
    bool ListStale() const { return m_listStale; }

public slots:
    void FormShow();
    void Action2Execute();  // 收费确定(F5)
    void Action1Execute();  // 关闭返回(F4)
    void EditRemarkClick();
    void RemarkOkClick();
    void RemarkCloseClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
    QStandardItemModel* m_lines = nullptr;
    QStackedWidget* m_remarkStack = nullptr;
    QString m_loadedRemark;  // the remark as stored when the dialog opened
    bool m_listStale = false;
};
