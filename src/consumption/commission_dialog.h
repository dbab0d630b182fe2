#pragma once
// The staff commission dialog "员工提成" of one goods line: shares of the goods'
// commission given to staff members, each written as soon as it is saved.
#include <QDialog>
#include <memory>

#include "consumption/commission.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;
class QWidget;

class TFrmYGTC : public QDialog {
    Q_OBJECT
public:
    explicit TFrmYGTC(QWidget* owner = nullptr);
    ~TFrmYGTC() override;

    // Inputs the opener sets before showing the dialog.
    QLabel* bsSkinStdLabel2 = nullptr;   // goods id
    QLabel* bsSkinStdLabel13 = nullptr;  // goods name
    QLabel* bsSkinStdLabel11 = nullptr;  // unit price
    QLabel* bsSkinStdLabel14 = nullptr;  // quantity
    QLabel* bsSkinStdLabel9 = nullptr;   // card number (hidden)
    QLabel* bsSkinStdLabel15 = nullptr;  // line rate (hidden)
    QLabel* bsSkinStdLabel17 = nullptr;  // consumption id (hidden), save mode 1
    qint64 LineId = 0;
    QString LineTable;
    int SaveMode = 0;

    QListWidget* bsSkinListBox1 = nullptr;     // 所有员工
    QTableWidget* ValueListEditor1 = nullptr;  // 该商品提成的员工
    QPushButton* bsSkinButton1 = nullptr;      // 添加
    QPushButton* bsSkinButton2 = nullptr;      // 删除
    QPushButton* bsSkinButton3 = nullptr;      // 确定
    QWidget* bsSkinPanel1 = nullptr;           // 多员工提成设置
    QLabel* bsSkinStdLabel1 = nullptr;         // remaining value
    QLabel* bsSkinStdLabel3 = nullptr;         // 提成比例： / 提成金额：
    QLabel* bsSkinStdLabel4 = nullptr;         // staff name
    QLineEdit* bsSkinEdit1 = nullptr;          // share value
    QLabel* bsSkinStdLabel5 = nullptr;         // % / 元
    QPushButton* bsSkinButton4 = nullptr;      // 保存
    QPushButton* bsSkinButton5 = nullptr;      // 取消

    // Fills the inputs from line.
    void SetLine(const CommissionLine& line);

public slots:
    void FormShow();
    void bsSkinButton1Click();  // 添加
    void bsSkinButton2Click();  // 删除
    void bsSkinButton3Click();  // 确定
    void bsSkinButton4Click();  // 保存
    void bsSkinButton5Click();  // 取消

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommissionLine line() const;
    std::unique_ptr<CommissionModel> m_model;
    int m_staffCount = 0;
    QListWidgetItem* m_panelStaff = nullptr;
    bool m_shown = false;
};

// Opens the commission dialog for line over owner, modally, and frees it.
void RunCommissionDialog(QWidget* owner, const CommissionLine& line);
