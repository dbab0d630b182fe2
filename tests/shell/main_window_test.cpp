// The main window: first login, pages, start-up timer, shift handover, closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/shared_values.h"
#include "consumption/consumption_window.h"
#include "db_fixture.h"
#include "members/member_page.h"
#include "modal.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/startup_tasks.h"
#include "widgets/tmain_page.h"

namespace {
// LoginAs fills the name combo and the password field and presses OK, the same path a user takes.
// WorkModal's callback passes it the dialog.
void LoginAs(QWidget* dialog, const QString& name, const QString& password)
{
    dialog->findChild<QComboBox*>(QStringLiteral("bsSkinComboBox1"))->setCurrentText(name);
    dialog->findChild<QLineEdit*>(QStringLiteral("bsSkinPasswordEdit1"))->setText(password);
    dialog->findChild<QPushButton*>(QStringLiteral("bsSkinXFormButton1"))->click();
}

// The status panels are found by the number in their object name, from 1 to 3.
QString PanelText(TForm1& w, int n)
{
    return w.findChild<QLabel*>(QStringLiteral("bsSkinStatusPanel%1").arg(n))->text();
}
}  // namespace

class MainWindowTest : public DbTest {
protected:
    // SoftInfo holds the key=value branding lines that the window title is built from after a
    // timer tick. The operator state is cleared so each test starts logged out.
    void SetUp() override
    {
        DbTest::SetUp();
        SoftInfo = {QStringLiteral("SoftName=会员管理系统"), QStringLiteral("Ver=V1.0")};
        OperatorName.clear();
        OperatorRights.clear();
    }
    void TearDown() override
    {
        // SoftInfo is global, so it is cleared to keep its branding out of later tests.
        SoftInfo.clear();
        DbTest::TearDown();
    }
    // Shows the window and logs in as admin through the real login dialog.
    void start(TForm1& w)
    {
        w.resize(1100, 700);
        // The callback must be registered before FormShow, because FormShow opens the login dialog
        // modally and the callback is what answers it.
        WorkModal([](QWidget* d) { LoginAs(d, QStringLiteral("admin"), QString()); });
        w.FormShow();
    }
};

TEST_F(MainWindowTest, FirstShowLogsInEmbedsConsumptionPageAndFillsStatusBar)
{
    TForm1 w;
    start(w);
    EXPECT_EQ(OperatorName, QStringLiteral("admin"));
    // After the first show, the consumption page is both the current page of the work panel and
    // the value held in CurrentEmbeddedForm.
    EXPECT_NE(qobject_cast<TFrmHYXF*>(CurrentPage(w.WorkPanel())), nullptr);
    EXPECT_EQ(CurrentEmbeddedForm, CurrentPage(w.WorkPanel()));
    EXPECT_EQ(PanelText(w, 1), QStringLiteral("出品"));
    EXPECT_EQ(PanelText(w, 2), QStringLiteral("操作员：admin"));
    EXPECT_EQ(PanelText(w, 3), QStringLiteral("QQ在线支持：   联系电话："));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("会员消费管理系统"));
    // The title changes only on a tick. Before it the fixed caption shows, and after it SoftName
    // and Ver are joined with two spaces.
    w.Timer1Timer();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("会员管理系统  V1.0"));
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = ?"), {QStringLiteral("操作员：admin登录系统")}), 1);

    // The picture of the window after login.
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    // mkpath creates the screenshot directory if it does not exist yet, so the save further down
    // can write the file.
    QDir().mkpath(dir);
    w.show();
    // The short wait lets the window paint before it is grabbed.
    QTest::qWait(50);
    const QImage shot = w.grab().toImage();
    EXPECT_GT(shot.width(), 0);
    shot.save(dir + QStringLiteral("/main_window.png"));
}

TEST_F(MainWindowTest, SwitchingPagesDestroysTheOldOne)
{
    TForm1 w;
    start(w);
    QPointer<Tmain> first = CurrentPage(w.WorkPanel());
    // The toolbar button and the N7 menu item both open the member page. Each opening builds a new
    // instance and destroys the previous one.
    w.findChild<QToolButton*>(QStringLiteral("bsSkinSpeedButton2"))->click();
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(qobject_cast<TFrmHYGL*>(CurrentPage(w.WorkPanel())), nullptr);
    QPointer<Tmain> member = CurrentPage(w.WorkPanel());
    w.findChild<QAction*>(QStringLiteral("N7"))->trigger();  // the same page again: a fresh instance
    EXPECT_TRUE(member.isNull());
    EXPECT_NE(qobject_cast<TFrmHYGL*>(CurrentPage(w.WorkPanel())), nullptr);
    EXPECT_EQ(w.WorkPanel()->findChildren<Tmain*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(MainWindowTest, ExpiryOnTickTen)
{
    // card, table, jzzt, jzrq, expected state
    struct Card {
        const char* hykh;
        const char* table;
        // A jzzt of 1 makes jzrq apply. With 0 the card stays usable however old the date is.
        int jzzt;
        const char* jzrq;
        const char* expected;
    } cards[] = {
        {"A1", "hyczk", 1, "2026-12-14", "可用"},           // expires today: still usable
        {"A2", "hyczk", 1, "2026-12-13", "不可用"},         // yesterday
        {"A3", "hyczk", 0, "2020-01-01", "可用"},           // no expiry date
        {"A4", "hyzkk", 1, "2026-12-13 23:59:59", "不可用"},
        {"A5", "hyzkk", 1, "2026-12-14 00:00:00", "可用"},
        {"A6", "hyzkk", 0, "2026-01-01", "可用"},
    };
    // Every card starts as '可用'. hyzkk dates may carry a time: a time before midnight of the
    // current day expires the card, while midnight of the current day still counts as that day.
    for (const Card& c : cards)
        exec(QStringLiteral("INSERT INTO %1 (hykh, kzt, jzzt, jzrq) VALUES (?, '可用', ?, ?)").arg(c.table),
             {c.hykh, c.jzzt, c.jzrq});

    TForm1 w;
    start(w);
    // Nine ticks change nothing, because the expiry pass runs on the tenth.
    for (int i = 0; i < 9; ++i)
        w.Timer1Timer();
    EXPECT_EQ(count(QStringLiteral("hyczk"), QStringLiteral("kzt = '不可用'")), 0);  // not before tick 10
    w.Timer1Timer();
    for (const Card& c : cards)
        EXPECT_EQ(scalar(QStringLiteral("SELECT kzt FROM %1 WHERE hykh = ?").arg(c.table), {c.hykh}).toString(),
                  QString::fromUtf8(c.expected))
            << c.hykh;
    // Three more ticks bring the count to 13, and by then the timer has stopped.
    for (int i = 0; i < 3; ++i)
        w.Timer1Timer();
    EXPECT_EQ(w.TimerTicks(), 13);
    EXPECT_FALSE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST_F(MainWindowTest, ShiftHandoverReplacesOperator)
{
    // 小李 is stored with an empty password, so LoginAs with an empty string logs in.
    exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0002', '小李', '')"));
    TForm1 w;
    start(w);
    // The prompt recorder answers the next question with Cancel, so the handover is dropped.
    prompt.answers = {PromptAnswer::Cancel};
    w.N12Click();  // "是否要交班？" answered Cancel: nothing happens
    EXPECT_EQ(prompt.shown.last().text, QStringLiteral("是否要交班？"));
    EXPECT_EQ(OperatorName, QStringLiteral("admin"));

    // As at start-up, the callback is set before N14 opens the login dialog modally.
    WorkModal([](QWidget* d) { LoginAs(d, QStringLiteral("小李"), QString()); });
    w.findChild<QAction*>(QStringLiteral("N14"))->trigger();
    EXPECT_EQ(OperatorName, QStringLiteral("小李"));
    EXPECT_EQ(PanelText(w, 2), QStringLiteral("操作员：小李"));
    // There are two rz rows: the admin login from start-up and 小李's login.
    EXPECT_EQ(count(QStringLiteral("rz")), 2);
}

TEST_F(MainWindowTest, BackupNeedsItsRightAndClosingAsksFirst)
{
    TForm1 w;
    start(w);
    // Setting the backup key to "0" withdraws that right from the logged-in operator.
    SetListValue(OperatorRights, QStringLiteral("sjbfhf"), QStringLiteral("0"));
    prompt.clear();
    w.findChild<QAction*>(QStringLiteral("N2"))->trigger();
    w.findChild<QAction*>(QStringLiteral("N15"))->trigger();
    // N2 and N15 together record two prompts, and the second is the no-right message.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("对不起，您没有该权限！"));

    prompt.clear();
    prompt.answers = {PromptAnswer::Cancel};
    QCloseEvent cancel;
    // The close event is sent directly so the test can read whether it was accepted. With Cancel
    // it is left unaccepted and no exit row is written.
    QCoreApplication::sendEvent(&w, &cancel);
    EXPECT_FALSE(cancel.isAccepted());
    EXPECT_EQ(prompt.shown.last().text, QStringLiteral("是否关闭本系统？"));
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr LIKE '%退出系统'")), 0);

    QCloseEvent ok;
    // No Cancel is queued this time. The close is accepted, the exit is logged and the rights are
    // cleared.
    QCoreApplication::sendEvent(&w, &ok);
    EXPECT_TRUE(ok.isAccepted());
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = ?"), {QStringLiteral("操作员：admin退出系统")}), 1);
    EXPECT_TRUE(OperatorRights.isEmpty());
}

TEST_F(MainWindowTest, ShiftStatisticsOpenFromBothShiftMenusNamingTheOperator)
{
    TForm1 w;
    start(w);
    // The two shift menus are expected to open the same dialog, with a title that names the
    // current operator.
    for (const char* item : {"oo1", "N13"}) {
        QString name, title;
        // The callback records the dialog's object name and title, then closes it so that trigger
        // returns.
        WorkModal([&](QWidget* d) {
            name = d->objectName();
            title = d->windowTitle();
            d->close();
        });
        w.findChild<QAction*>(QLatin1String(item))->trigger();
        EXPECT_EQ(name, QStringLiteral("TFrmJBTJ")) << item;
        EXPECT_EQ(title, QStringLiteral("交班统计(当前操作员admin)")) << item;
    }
}
