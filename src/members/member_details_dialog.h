#pragma once
// "查看会员信息": the current member's card, name, card type and level,
// balance, spending and remark as labels, nothing editable.
#include <QDialog>

class QSqlRecord;

class TFrmCKHHXX : public QDialog {
    Q_OBJECT
public:
    // member: a row of hyxx holding at least hykh, hyxm, klxmc, kmc, knje, hyje, qtxx.
    explicit TFrmCKHHXX(const QSqlRecord& member, QWidget* parent = nullptr);

public slots:
    void Action1Execute();  // F4, "取消(F4)"
    void Action2Execute();  // F5 and "取消返回(F5)"
};
