#pragma once
#include <QDialog>

class DateRangeBar;
class QComboBox;
class QLineEdit;
class QTabWidget;
class ReportListView;

// "库存商品统计": the goods with their stock and its value, and the purchases
// and returns of a period. Each list checks a right of its own.
class TFrmKCSPTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmKCSPTJ(QWidget* parent = nullptr);

    ReportListView* stock() const { return m_stock; }
    ReportListView* movements() const { return m_movements; }
    DateRangeBar* Dates() const { return m_dates; }

public slots:
    void FormShow();
    void spkctj();
    void spjthtj();
    void bsSkinXFormButton1Click();  // stock 查询
    void bsSkinXFormButton2Click();  // movements 查询 and the shortcut items
    void bsSkinXFormButton3Click();  // print stock
    void bsSkinXFormButton6Click();  // print movements

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* m_tabs;
    QLineEdit* Edit3;
    QComboBox* bsSkinComboBox1;
    QLineEdit* Edit1;
    QComboBox* bsSkinComboBox2;
    DateRangeBar* m_dates;
    ReportListView* m_stock;
    ReportListView* m_movements;
    bool m_shown = false;
};
