/*
 * Declares the recharge statistics dialog. It exposes its list and date bar to callers, and its
 * showEvent runs FormShow once.
 */
#pragma once
#include <QDialog>

class DateRangeBar;
class QComboBox;
class QLineEdit;
class ReportListView;

// "会员充值统计": deposits and recharges with their members.
class TFrmHYCZTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHYCZTJ(QWidget* parent = nullptr);
    ReportListView* List() const { return m_list; }
    DateRangeBar* Dates() const { return m_dates; }

public slots:
    void FormShow();
    void hycztj();
    void bsSkinXFormButton3Click();  // 打印
    void bsSkinXFormButton4Click();  // 退出

protected:
    void showEvent(QShowEvent* e) override;

private:
    QComboBox* bsSkinComboBox1;
    QComboBox* bsSkinComboBox2;
    QLineEdit* Edit3;
    DateRangeBar* m_dates;
    ReportListView* m_list;
    // Set on the first showEvent so that FormShow runs only once.
    bool m_shown = false;
};
