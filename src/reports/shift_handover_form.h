#pragma once
#include <QDialog>

class QDateEdit;
class QTabWidget;
class QTimeEdit;
class ReportListView;
class TotalsPageWidget;

// "交班统计": what was taken during a shift, every operator's consumptions and
// payments from a date and time to a date and time, both included.
class TFrmJBTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmJBTJ(QWidget* parent = nullptr);

    ReportListView* consumptions() const { return m_consumptions; }
    ReportListView* recharges() const { return m_recharges; }
    TotalsPageWidget* totalsPage() const { return m_totals; }

public slots:
    void FormShow();
    void bsSkinXFormButton2Click();  // 统计
    void bsSkinXFormButton6Click();  // 打印
    void bsSkinXFormButton5Click();  // 退出
    void spxfmx();
    void hycztj();
    void zhtj();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QDateTime start() const;
    QDateTime end() const;

    QDateEdit* bsSkinDateEdit1;
    QTimeEdit* bsSkinTimeEdit1;
    QDateEdit* bsSkinDateEdit2;
    QTimeEdit* bsSkinTimeEdit2;
    QTabWidget* m_tabs;
    ReportListView* m_consumptions;
    ReportListView* m_recharges;
    TotalsPageWidget* m_totals;
    QString m_printText;  // the window of the last computation
    bool m_shown = false;
};
