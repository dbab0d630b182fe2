/*
 * Declares the member consumption statistics dialog, with four tabs that each have filter widgets,
 * a report list, a query slot and a print slot. The public accessors expose the tab widget, the
 * five lists and the three date bars. The fields are grouped by tab in the order the tab builders
 * create them.
 */
#pragma once
#include <QDialog>

class DateRangeBar;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class ReportListView;

// "会员消费统计": consumptions with the goods lines of the clicked one, every
// goods line, per-member totals and the members not seen for a while.
class TFrmHYXFTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHYXFTJ(QWidget* parent = nullptr);
    QTabWidget* Tabs() const { return m_tabs; }
    ReportListView* Summary() const { return m_summary; }
    ReportListView* SummaryGoods() const { return m_summaryGoods; }
    ReportListView* GoodsLines() const { return m_goodsLines; }
    ReportListView* Totals() const { return m_totals; }
    ReportListView* LastConsumption() const { return m_last; }
    DateRangeBar* SummaryDates() const { return m_dates1; }
    DateRangeBar* GoodsLineDates() const { return m_dates2; }
    DateRangeBar* TotalsDates() const { return m_dates3; }

public slots:
    // A public slot, but each call appends the names again; showEvent calls it only on the first
    // show.
    void FormShow();
    void CXhyxx();
    void CXspxfxx();
    void CXspxfxxph();
    void CXhyzjxf();
    // A row index of the summary list; a row outside the current result is ignored.
    void DBGridEh1CellClick(int row);
    void bsSkinXFormButton3Click();   // 打印, consumptions
    void bsSkinXFormButton7Click();   // 打印, goods lines
    void bsSkinXFormButton6Click();   // 打印, per member
    void bsSkinXFormButton11Click();  // 打印, last consumption

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* summaryTab();
    QWidget* goodsLineTab();
    QWidget* totalsTab();
    QWidget* lastTab();

    QTabWidget* m_tabs;
    QComboBox* bsSkinComboBox1;
    QComboBox* bsSkinComboBox2;
    QLineEdit* Edit3;
    DateRangeBar* m_dates1;
    ReportListView* m_summary;
    ReportListView* m_summaryGoods;

    QComboBox* bsSkinComboBox5;
    QComboBox* bsSkinComboBox4;
    QComboBox* bsSkinComboBox6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    DateRangeBar* m_dates2;
    ReportListView* m_goodsLines;

    QComboBox* bsSkinComboBox3;
    QLineEdit* Edit4;
    DateRangeBar* m_dates3;
    ReportListView* m_totals;

    QSpinBox* bsSkinSpinEdit1;
    QLineEdit* Edit5;
    ReportListView* m_last;
    // Set on the first show so that FormShow runs only once.
    bool m_shown = false;
};
