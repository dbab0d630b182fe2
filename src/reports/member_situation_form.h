#pragma once
#include <QDialog>

class DateRangeBar;
class QChartView;
class QComboBox;
class QLineEdit;
class QTabWidget;
class ReportListView;

// "会员情况统计": the members with their cards, balances and points, and a bar
// chart of member counts.
class TFrmHYQKTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHYQKTJ(QWidget* parent = nullptr);
    QTabWidget* Tabs() const { return m_tabs; }
    ReportListView* List() const { return m_list; }
    DateRangeBar* Dates() const { return m_dates; }
    QChartView* Chart() const { return DBChart1; }

public slots:
    void FormShow();
    void CXhyxx();
    void bsSkinXFormButton2Click();  // 高级查询
    void bsSkinXFormButton3Click();  // 打印
    void bsSkinXFormButton6Click();  // 统计

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* m_tabs;
    QComboBox* bsSkinComboBox1;
    QComboBox* bsSkinComboBox2;
    QComboBox* bsSkinComboBox3;
    QLineEdit* Edit3;
    DateRangeBar* m_dates;
    ReportListView* m_list;
    QChartView* DBChart1;
    bool m_shown = false;
};
