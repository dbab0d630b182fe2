#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTabWidget;
class ReportListView;
class TotalsPageWidget;

// "综合统计": the goods lines, the deposits and recharges and the totals page of
// a day, this month or a range, for every operator or one.
class TFrmZHTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmZHTJ(QWidget* parent = nullptr);

    ReportListView* goodsLines() const { return m_lines; }
    ReportListView* recharges() const { return m_recharges; }
    TotalsPageWidget* totalsPage() const { return m_totals; }

public slots:
    void FormShow();
    void bsSkinCheckRadioBox1Click();  // 单日数据
    void bsSkinCheckRadioBox2Click();  // 当月数据
    void bsSkinCheckRadioBox3Click();  // 从
    void bsSkinXFormButton2Click();    // 统计
    void bsSkinXFormButton6Click();    // 打印
    void bsSkinXFormButton5Click();    // 退出
    void spxfmx();
    void hycztj();
    void zhtj();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QRadioButton* bsSkinCheckRadioBox1;
    QRadioButton* bsSkinCheckRadioBox2;
    QRadioButton* bsSkinCheckRadioBox3;
    QDateEdit* bsSkinDateEdit1;
    QDateEdit* bsSkinDateEdit2;
    QComboBox* bsSkinComboBox3;
    QTabWidget* m_tabs;
    ReportListView* m_lines;
    ReportListView* m_recharges;
    TotalsPageWidget* m_totals;
    bool m_shown = false;
};
