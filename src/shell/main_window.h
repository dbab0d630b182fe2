#pragma once
#include <QMainWindow>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

// The main window: login at first show, one embedded page in the work panel,
// tool buttons and menus to every subsystem, start-up timer, shift handover.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    int TimerTicks() const { return m_ticks; }
    QWidget* WorkPanel() const { return bsSkinPanel2; }

public slots:
    // Runs the login and fills the window; called once after the first show.
    void FormShow();
    void Timer1Timer();

    void bsSkinSpeedButton1Click();  // 会员消费
    void bsSkinSpeedButton2Click();  // 会员管理
    void bsSkinSpeedButton3Click();  // 提醒预约 / 事件提醒
    void bsSkinSpeedButton4Click();  // 统计报表
    void bsSkinSpeedButton5Click();  // 系统设置
    void oo1Click();                 // 交班统计
    void N12Click();                 // 开始交班
    void N2Click();                  // 数据库备份
    void N15Click();                 // 数据库恢复
    void N16Click();                 // 数据库整理
    void N4Click();                  // 查看日志
    void N6Click();                  // 修改密码
    void N10Click();                 // 每日提醒
    void N11Click();                 // 关于本软件
    void N19Click();                 // 相关硬件设备介绍 (hidden)

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void showOperator();
    // Opens the daily pop-up over the due list. When that list cannot be read
    // the pop-up stays shut; sayFailure tells the operator (the start-up
    // check stays silent).
    void openDailyPopup(bool sayFailure);
    QString brandTitle() const;

    QWidget* bsSkinPanel1 = nullptr;
    QWidget* bsSkinPanel2 = nullptr;
    QLabel* bsSkinStatusPanel1 = nullptr;
    QLabel* bsSkinStatusPanel2 = nullptr;
    QLabel* bsSkinStatusPanel3 = nullptr;
    QTimer* Timer1 = nullptr;
    int m_ticks = 0;
    bool m_shown = false;
    bool m_formShown = false;
};
