#pragma once
#include <QDialog>

// "统计报表": one button per report, each behind its right.
class TFrmTJBB : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTJBB(QWidget* parent = nullptr);

public slots:
    void bsSkinXFormButton1Click();  // 会员情况统计
    void bsSkinXFormButton2Click();  // 会员消费统计
    void bsSkinXFormButton3Click();  // 兑换商品统计
    void bsSkinXFormButton4Click();  // 会员充值统计
    void bsSkinXFormButton5Click();  // 商品消费统计
    void bsSkinXFormButton6Click();  // 库存商品统计
    void bsSkinXFormButton7Click();  // 综合统计
    void bsSkinXFormButton8Click();  // 员工提成统计
};
