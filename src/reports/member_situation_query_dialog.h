#pragma once
#include <QDialog>

#include "reports/report_list.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

// "高级查询" of the member situation statistics: each ticked criterion adds
// its condition, with its value bound, to the filter handed in.
class TFrmHYQKTJ_GJCX : public QDialog {
    Q_OBJECT
public:
    // filter: empty on entry; filled by "查询(F5)", which also sets ResultFlag.
    TFrmHYQKTJ_GJCX(KeptFilter* filter, QWidget* parent = nullptr);

public slots:
    void FormShow();
    void Action2Execute();  // 查询(F5)
    void Action1Execute();  // 关闭(F4)

private:
    KeptFilter* ReportWhere;
    QCheckBox* box[19] = {};
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QComboBox *bsSkinComboBox1, *bsSkinComboBox2, *bsSkinComboBox3, *bsSkinComboBox4, *bsSkinComboBox5,
        *bsSkinComboBox6, *bsSkinComboBox7;
    QSpinBox* bsSkinSpinEdit2;
    QLineEdit* bsSkinNumericEdit1;
    QLineEdit* bsSkinCalcCurrencyEdit2;
    QDateEdit *bsSkinDateEdit1, *bsSkinDateEdit2, *bsSkinDateEdit3, *bsSkinDateEdit4;
};
