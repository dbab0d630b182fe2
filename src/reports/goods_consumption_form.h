#pragma once
#include <QDialog>

class DateRangeBar;
class QComboBox;
class QLineEdit;
class QTabWidget;
class ReportListView;

// "商品消费统计": quantities and amounts per goods, the goods lines, and
// amounts per goods category of a period.
class TFrmSPXFTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSPXFTJ(QWidget* parent = nullptr);

    ReportListView* perGoods() const { return m_perGoods; }
    ReportListView* lines() const { return m_lines; }
    ReportListView* perCategory() const { return m_perCategory; }
    DateRangeBar* Dates(int tab) const { return m_dates[tab]; }

public slots:
    void FormShow();
    void spxfhz();
    void spxfmx();
    void splbhz();
    void bsSkinXFormButton3Click();  // print per goods
    void bsSkinXFormButton6Click();  // print goods lines
    void bsSkinXFormButton8Click();  // print per category

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* m_tabs;
    QComboBox* bsSkinComboBox1;
    QComboBox* bsSkinComboBox2;
    QComboBox* bsSkinComboBox3;
    QComboBox* bsSkinComboBox4;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    DateRangeBar* m_dates[3];
    ReportListView* m_perGoods;
    ReportListView* m_lines;
    ReportListView* m_perCategory;
    bool m_shown = false;
};
