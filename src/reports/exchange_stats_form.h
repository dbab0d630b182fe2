/*
 * Declares the points-exchange statistics dialog. List() and Dates() expose its list and date
 * pair, and the slots query, print and quit.
 */
#pragma once
#include <QDialog>

class DateRangeBar;
class QLineEdit;
class ReportListView;

// "兑换商品统计": points exchanges with their members and goods.
class TFrmDHSPTJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDHSPTJ(QWidget* parent = nullptr);
    ReportListView* List() const { return m_list; }
    DateRangeBar* Dates() const { return m_dates; }

public slots:
    void dhsptj();
    void bsSkinXFormButton3Click();  // 打印
    void bsSkinXFormButton4Click();  // 退出

private:
    QLineEdit* Edit3;
    DateRangeBar* m_dates;
    ReportListView* m_list;
};
