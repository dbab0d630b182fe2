#pragma once
#include "widgets/tmain_page.h"

class QPushButton;
class QShowEvent;

// Settings hub: a column of five buttons on the left and, on the right,
// SettingsHostPanel, which hosts one settings page at a time. Every click
// builds a fresh page; the card-types page is hosted when the hub is shown.
class TFrmXTSZ : public Tmain {
    Q_OBJECT
public:
    TFrmXTSZ(QWidget* owner, QWidget* host);
    ~TFrmXTSZ() override;

    QWidget* bsSkinPanel3 = nullptr;  // left column
    QWidget* bsSkinPanel4 = nullptr;  // host of the settings pages
    QPushButton* bsSkinXFormButton1 = nullptr;  // 会员卡设置
    QPushButton* bsSkinXFormButton2 = nullptr;  // 商品设置
    QPushButton* bsSkinXFormButton4 = nullptr;  // 积分设置
    QPushButton* bsSkinXFormButton3 = nullptr;  // 其他设置
    QPushButton* bsSkinXFormButton5 = nullptr;  // 员工设置

public slots:
    void bsSkinXFormButton1Click();
    void bsSkinXFormButton2Click();
    void bsSkinXFormButton3Click();
    void bsSkinXFormButton4Click();
    void bsSkinXFormButton5Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    bool m_shown = false;
};
