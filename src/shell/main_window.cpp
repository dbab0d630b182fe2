/*
 * Main window with a tool panel on top and a work panel below that hosts one embedded page at a
 * time; menus and tool buttons open pages there or run modal dialogs. The first show queues
 * FormShow, which runs the modal login, and on success it shows the consumption page, fills the
 * status bar and starts a 500 ms timer. The timer counts ticks and runs the start-up steps in turn
 * before it stops. State is shared through globals: MainHostPanel, Form1, FormLogin, FrmMRTX,
 * OperatorName, OperatorRights, BackupMode and SoftInfo.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "consumption/consumption_window.h"
#include "members/member_page.h"
#include "reminders/daily_reminder_dialog.h"
#include "reminders/due_today.h"
#include "reminders/reminder_centre_page.h"
#include "reminders/reminder_store.h"
#include "reports/reports_hub_dialog.h"
#include "reports/shift_handover_form.h"
#include "settings/goods_dialog.h"
#include "settings/settings_hub_page.h"
#include "shell/about_dialog.h"
#include "shell/backup_dialog.h"
#include "shell/database_maintenance.h"
#include "shell/log_view_dialog.h"
#include "shell/password_dialog.h"
#include "shell/login_dialog.h"
#include "shell/operator_login.h"
#include "shell/startup_tasks.h"
#include "widgets/tmain_page.h"

namespace {
// Gives each action an object name so it can be found by name, as the panel and button names can.
QAction* addItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}
}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("会员消费管理系统"));
    RegisterGoodsDialogHooks();

    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    bsSkinPanel1 = new QWidget(central);
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    bsSkinPanel2 = new QWidget(central);
    bsSkinPanel2->setObjectName(QStringLiteral("bsSkinPanel2"));
    auto* hostLayout = new QVBoxLayout(bsSkinPanel2);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bsSkinPanel1);
    // Stretch 1 gives the work panel all the height left under the tool panel.
    lay->addWidget(bsSkinPanel2, 1);
    setCentralWidget(central);

    buildMenus();
    buildToolBar();

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("bsSkinStatusBar1"));
    bar->setSizeGripEnabled(false);
    // Each label pointer is filled in array order, and n names them bsSkinStatusPanel1, 2 and 3 in
    // that same order, with fixed widths of 217, 176 and 472.
    const std::pair<QLabel**, int> panels[] = {
        {&bsSkinStatusPanel1, 217}, {&bsSkinStatusPanel2, 176}, {&bsSkinStatusPanel3, 472}};
    int n = 1;
    for (const auto& [label, width] : panels) {
        *label = new QLabel(bar);
        (*label)->setObjectName(QStringLiteral("bsSkinStatusPanel%1").arg(n++));
        (*label)->setFixedWidth(width);
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(*label);
    }
    setStatusBar(bar);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // At 500 ms a tick, tick 8 falls about 4 s after the login, tick 10 about 5 s after, and the
    // timer stops on tick 13, about 6.5 s after.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // FormCreate
    MainHostPanel = bsSkinPanel2;
    // The window opens maximised; MainHostPanel has pointed at the work panel since the line
    // above.
    setWindowState(windowState() | Qt::WindowMaximized);
}

TForm1::~TForm1()
{
    // Each global is cleared only when it still points at this window or its panel, so a value set
    // by another window is kept and none is left pointing at freed memory.
    if (MainHostPanel == bsSkinPanel2)
        MainHostPanel = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

// The shift items here and in the tool menu are connected to the same two slots.
void TForm1::buildMenus()
{
    QMenu* sys = menuBar()->addMenu(QStringLiteral("系统维护"));
    QMenu* shift = sys->addMenu(QStringLiteral("交班管理"));
    connect(addItem(shift, "N13", QStringLiteral("交班统计")), &QAction::triggered, this, &TForm1::oo1Click);
    connect(addItem(shift, "N14", QStringLiteral("开始交班")), &QAction::triggered, this, &TForm1::N12Click);
    connect(addItem(sys, "N3", QStringLiteral("系统设置")), &QAction::triggered, this,
            &TForm1::bsSkinSpeedButton5Click);
    // Hidden and connected to nothing, so it never runs anything.
    addItem(sys, "N5", QStringLiteral("分店设置"))->setVisible(false);
    connect(addItem(sys, "N4", QStringLiteral("查看日志")), &QAction::triggered, this, &TForm1::N4Click);
    connect(addItem(sys, "N6", QStringLiteral("修改密码")), &QAction::triggered, this, &TForm1::N6Click);
    sys->addSeparator();
    connect(addItem(sys, "N2", QStringLiteral("数据库备份")), &QAction::triggered, this, &TForm1::N2Click);
    connect(addItem(sys, "N15", QStringLiteral("数据库恢复")), &QAction::triggered, this, &TForm1::N15Click);
    connect(addItem(sys, "N16", QStringLiteral("数据库整理")), &QAction::triggered, this, &TForm1::N16Click);

    QMenu* daily = menuBar()->addMenu(QStringLiteral("日常操作"));
    connect(addItem(daily, "N7891", QStringLiteral("会员消费")), &QAction::triggered, this,
            &TForm1::bsSkinSpeedButton1Click);
    connect(addItem(daily, "N7", QStringLiteral("会员管理")), &QAction::triggered, this,
            &TForm1::bsSkinSpeedButton2Click);
    connect(addItem(daily, "N8", QStringLiteral("事件提醒")), &QAction::triggered, this,
            &TForm1::bsSkinSpeedButton3Click);
    connect(addItem(daily, "N9", QStringLiteral("统计报表")), &QAction::triggered, this,
            &TForm1::bsSkinSpeedButton4Click);

    QMenu* help = menuBar()->addMenu(QStringLiteral("软件帮助"));
    connect(addItem(help, "N10", QStringLiteral("每日提醒")), &QAction::triggered, this, &TForm1::N10Click);
    QAction* hw = addItem(help, "N19", QStringLiteral("相关硬件设备介绍"));
    hw->setVisible(false);
    connect(hw, &QAction::triggered, this, &TForm1::N19Click);
    connect(addItem(help, "N11", QStringLiteral("关于本软件")), &QAction::triggered, this, &TForm1::N11Click);
    // Like the exit tool button, this goes through close(), and so through the confirmation in
    // closeEvent.
    connect(addItem(help, "N22", QStringLiteral("退出软件")), &QAction::triggered, this, &QWidget::close);
}

void TForm1::buildToolBar()
{
    auto* row = new QHBoxLayout(bsSkinPanel1);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    bsSkinPanel1->setAutoFillBackground(true);
    // The #bsSkinPanel1 selectors limit these styles to this panel and the tool buttons inside it.
    bsSkinPanel1->setStyleSheet(QStringLiteral(
        "#bsSkinPanel1{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #3a7bc8,stop:1 #1f4f8f);}"
        "#bsSkinPanel1 QToolButton{color:white;font-size:15px;font-weight:bold;padding:8px 14px;"
        "border:1px solid rgba(255,255,255,60);border-radius:4px;background:rgba(255,255,255,25);}"
        "#bsSkinPanel1 QToolButton:hover{background:rgba(255,255,255,70);}"));
    // Each call adds its button at the end of the row, so the order of the calls below is the
    // order on screen.
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QToolButton(bsSkinPanel1);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
        return b;
    };
    connect(button("bsSkinSpeedButton1", QStringLiteral("会员消费")), &QToolButton::clicked, this,
            &TForm1::bsSkinSpeedButton1Click);
    connect(button("bsSkinSpeedButton2", QStringLiteral("会员管理")), &QToolButton::clicked, this,
            &TForm1::bsSkinSpeedButton2Click);
    connect(button("bsSkinSpeedButton3", QStringLiteral("提醒预约")), &QToolButton::clicked, this,
            &TForm1::bsSkinSpeedButton3Click);
    connect(button("bsSkinSpeedButton4", QStringLiteral("统计报表")), &QToolButton::clicked, this,
            &TForm1::bsSkinSpeedButton4Click);
    connect(button("bsSkinSpeedButton5", QStringLiteral("系统设置")), &QToolButton::clicked, this,
            &TForm1::bsSkinSpeedButton5Click);
    QToolButton* shift = button("bsSkinMenuSpeedButton1", QStringLiteral("交班管理"));
    auto* shiftMenu = new QMenu(shift);
    connect(addItem(shiftMenu, "oo1", QStringLiteral("交班统计")), &QAction::triggered, this, &TForm1::oo1Click);
    connect(addItem(shiftMenu, "N12", QStringLiteral("开始交班")), &QAction::triggered, this, &TForm1::N12Click);
    shift->setMenu(shiftMenu);
    // InstantPopup opens the menu on a click, so this button needs no clicked handler.
    shift->setPopupMode(QToolButton::InstantPopup);
    connect(button("bsSkinSpeedButton7", QStringLiteral("退出系统")), &QToolButton::clicked, this, &QWidget::close);
    row->addStretch();
}

QString TForm1::brandTitle() const
{
    // Joins the SoftName and Ver entries of SoftInfo with two spaces; it is used for the window
    // title and the application name.
    return ListValue(SoftInfo, QStringLiteral("SoftName")) + QStringLiteral("  ") +
           ListValue(SoftInfo, QStringLiteral("Ver"));
}

void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        // The zero delay runs FormShow after this show event has returned, so the login's modal
        // loop does not start inside the event.
        QTimer::singleShot(0, this, &TForm1::FormShow);
    }
}

void TForm1::FormShow()
{
    // m_formShown also guards direct calls to the public slot, so the login runs at most once per
    // window.
    if (m_formShown)
        return;
    m_formShown = true;
    // A login built beforehand in FormLogin is used if there is one. The global is cleared before
    // exec so nothing keeps pointing at the dialog deleted below.
    TFormLogin* login = FormLogin ? FormLogin : new TFormLogin(this);
    FormLogin = nullptr;
    login->exec();
    // LoginOk is read before the delete. exec only returns through accept, which follows a
    // successful login, or reject, which has already asked the application to end.
    const bool ok = login->LoginOk();
    delete login;
    if (!ok)
        return;  // the login asked the application to end
    ShowEmbeddedPage<TFrmHYXF>(bsSkinPanel2);
    // The count restarts here so the start-up schedule is timed from the login, not from when the
    // window was built.
    m_ticks = 0;
    Timer1->start();
    showOperator();
    QCoreApplication::setApplicationName(brandTitle());
    bsSkinStatusPanel1->setText(ListValue(SoftInfo, QStringLiteral("CompanyName")) + QStringLiteral("出品"));
    bsSkinStatusPanel3->setText(QStringLiteral("QQ在线支持：") + ListValue(SoftInfo, QStringLiteral("QQ")) +
                                QStringLiteral("   联系电话：") + ListValue(SoftInfo, QStringLiteral("Tel")));
}

void TForm1::showOperator() { bsSkinStatusPanel2->setText(QStringLiteral("操作员：") + OperatorName); }

// Tick schedule: ticks 1 to 6 refresh the title, 8 checks for a daily pop-up, 10 marks expired
// cards, 7, 9, 11 and 12 do nothing, and 13 stops the timer. The pop-up's exec runs a nested event
// loop that still delivers ticks, so later steps can run while it is open.
void TForm1::Timer1Timer()
{
    ++m_ticks;
    if (m_ticks >= 1 && m_ticks <= 6) {
        setWindowTitle(brandTitle());
    } else if (m_ticks == 8) {
        // At start-up the pop-up is opened only when the setting allows it and something is due,
        // and an unreadable list is not reported.
        if (DailyPopupEnabled() && ComputeDueToday())
            openDailyPopup(false);
    } else if (m_ticks == 10) {
        MarkExpiredCards(Today());
    } else if (m_ticks > 12) {
        Timer1->stop();
    }
}

void TForm1::openDailyPopup(bool sayFailure)
{
    // A non-null FrmMRTX means a pop-up is already open, so a second one is never stacked on it.
    if (FrmMRTX)
        return;  // already showing
    // The pop-up lives on the stack and is destroyed on return; when it has no list it is never
    // shown.
    TFrmMRTX popup(this);
    if (!popup.Listed()) {
        if (sayFailure)
            ShowMessage(this, QStringLiteral("错误"), kListNotReadText, PromptIcon::Information);
        return;
    }
    popup.exec();
}

// Each page button replaces the embedded page in the work panel through ShowEmbeddedPage.
void TForm1::bsSkinSpeedButton1Click() { ShowEmbeddedPage<TFrmHYXF>(bsSkinPanel2); }
void TForm1::bsSkinSpeedButton2Click() { ShowEmbeddedPage<TFrmHYGL>(bsSkinPanel2); }
void TForm1::bsSkinSpeedButton3Click() { ShowEmbeddedPage<TFrmSJTX>(bsSkinPanel2); }
void TForm1::bsSkinSpeedButton5Click() { ShowEmbeddedPage<TFrmXTSZ>(bsSkinPanel2); }

void TForm1::bsSkinSpeedButton4Click()
{
    TFrmTJBB hub(this);
    hub.exec();
}

void TForm1::oo1Click()
{
    TFrmJBTJ form(this);
    // The title names the current operator, so it always shows whose shift is being counted.
    form.setWindowTitle(QStringLiteral("交班统计(当前操作员") + OperatorName + QStringLiteral(")"));
    form.exec();
}

void TForm1::N12Click()
{
    if (!ConfirmOkCancel(this, QStringLiteral("提示"), QStringLiteral("是否要交班？")))
        return;
    // Cancelling this login also runs TerminateApplication, because the dialog's reject ends the
    // program without a successful login. On success OperatorLogin has already replaced
    // OperatorName and the rights, so only the status label needs refreshing.
    auto* login = new TFormLogin(this);
    login->exec();
    const bool ok = login->LoginOk();
    delete login;
    if (ok)
        showOperator();
}

void TForm1::N2Click()
{
    // Backup and restore both need the sjbfhf right; without it nothing else happens.
    if (!CheckRight(QStringLiteral("sjbfhf"), this))
        return;
    // BackupMode is set before the dialog is built: "0" for backup here, "1" for restore in
    // N15Click.
    BackupMode = QStringLiteral("0");
    TFrmDataBackUp dialog(this);
    dialog.setWindowTitle(QStringLiteral("数据库备份"));
    dialog.exec();
}

void TForm1::N15Click()
{
    if (!CheckRight(QStringLiteral("sjbfhf"), this))
        return;
    BackupMode = QStringLiteral("1");
    TFrmDataBackUp dialog(this);
    dialog.setWindowTitle(QStringLiteral("数据库恢复"));
    dialog.exec();
}

void TForm1::N16Click()
{
    // Compacts the data file under AppDir. Compacted and InUse each show a message and return.
    // Failed, or any other value, reaches the error message and asks the program to end.
    switch (CompactDatabase(AppDir + QStringLiteral("data/dalvin.db"))) {
    case CompactResult::Compacted:
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("数据整理完毕!"));
        return;
    case CompactResult::InUse:
        // Nothing was done: the program goes on.
        ShowMessage(this, QStringLiteral("提示"), kCompactionInUseText);
        return;
    case CompactResult::Failed:
        break;
    }
    ShowMessage(this, QStringLiteral("提示"), QStringLiteral("数据整理出现异常,请重新启动软件!"));
    TerminateApplication();
}

void TForm1::N4Click()
{
    TFrmCKRZ dialog(this);
    dialog.exec();
}

void TForm1::N6Click()
{
    TFrmXGMM dialog(this);
    dialog.exec();
}

void TForm1::N11Click()
{
    TVex_About dialog(this);
    dialog.exec();
}

void TForm1::N10Click()
{
    bool listFailed = false;
    // listFailed tells an unreadable due list apart from an empty one; when something is due,
    // openDailyPopup(true) reports its own failure.
    if (ComputeDueToday(&listFailed))
        openDailyPopup(true);
    else if (listFailed)  // not "nothing due": the list is not there
        ShowMessage(this, QStringLiteral("错误"), kListNotReadText, PromptIcon::Information);
}

void TForm1::N19Click()
{
    // Opens the hardware page under AppDir with the system's handler for local files.
    QDesktopServices::openUrl(QUrl::fromLocalFile(AppDir + QStringLiteral("yjsb/sb.htm")));
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Cancel ignores the event and the window stays open. On OK the logout is logged and the
    // rights are cleared before the window closes.
    if (!ConfirmOkCancel(this, QStringLiteral("提示"), QStringLiteral("是否关闭本系统？"))) {
        e->ignore();
        return;
    }
    WriteLog(QStringLiteral("操作员：") + OperatorName + QStringLiteral("退出系统"));
    OperatorRights.clear();
    e->accept();
}
