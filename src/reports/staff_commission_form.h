#pragma once
#include <QDialog>

class DateRangeBar;
class QComboBox;
class ReportListView;

// "员工提成统计": service amounts and commissions per staff member for a
// period; a click on a member shows that member's shares, which can be
// printed and exported to a workbook.
class TFrmYGTCTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmYGTCTJ(QWidget* parent = nullptr);

    ReportListView* summary() const { return m_summary; }
    ReportListView* detail() const { return m_detail; }
    DateRangeBar* Dates() const { return m_dates; }

public slots:
    void FormShow();
    void ygtchz();
    void ygtcmx(int row);
    void DBGridEh1CellClick(int row);
    void bsSkinXFormButton2Click();  // 导出
    void bsSkinXFormButton3Click();  // 打印
    void bsSkinXFormButton4Click();  // 退出

protected:
    void showEvent(QShowEvent* e) override;

private:
    DateRangeBar* m_dates;
    QComboBox* bsSkinComboBox2;
    ReportListView* m_summary;
    ReportListView* m_detail;
    bool m_shown = false;
};
