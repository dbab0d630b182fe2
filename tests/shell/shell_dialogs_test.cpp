// Password change, log view, about box and the menu items that open them.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/clock.h"
#include "app/password.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "shell/about_dialog.h"
#include "shell/log_view_dialog.h"
#include "shell/main_window.h"
#include "shell/operator_login.h"
#include "shell/password_dialog.h"
#include "screenshot.h"

class PasswordChangeTest : public DbTest {
protected:
    // Fills the dialog and saves with F5.
    void save(TFrmXGMM& d, const QString& old, const QString& fresh, const QString& confirm)
    {
        // Edit5 takes the old password, Edit3 the new one and Edit4 the confirmation.
        Child<QLineEdit>(&d, "Edit5")->setText(old);
        Child<QLineEdit>(&d, "Edit3")->setText(fresh);
        Child<QLineEdit>(&d, "Edit4")->setText(confirm);
        // Pressing F5 in the old-password field is what saves.
        QTest::keyClick(Child<QLineEdit>(&d, "Edit5"), Qt::Key_F5);
    }
    QString stored(const QString& name)
    {
        // This reads the raw mm value, so a case can compare the stored value before and after a
        // save, or check it is a hash.
        return scalar(QStringLiteral("SELECT mm FROM gly WHERE glymc = ?"), {name}).toString();
    }
};

TEST_F(PasswordChangeTest, ChecksOldThenConfirmationAndStoresTheHash)
{
    struct Case {
        const char* what;
        const char* stored;  // hashed unless "plain:" is put first
        const char* old;
        const char* fresh;
        const char* confirm;
        const char* message;
        const char* loginWorks;  // nullptr: password unchanged
    } cases[] = {
        {"blanks around the old password", "abc", " abc ", "x", "x", "修改成功！", "x"},
        {"shipped plain empty password", "plain:", "", "new1", " new1", "修改成功！", "new1"},
        {"empty new password", "abc", "abc", "", "", "修改成功！", ""},
        {"wrong old password", "abc", "abd", "x", "x", "原始密码错误，不能修改！", nullptr},
        {"confirmation differs", "abc", "abc", "x", "y", "输入的新密码和确认密码不一致，不能修改！", nullptr},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.stored);
        // A "plain:" prefix stores the rest as raw text, so "plain:" alone stores an empty raw
        // password. Any other value is stored as its hash.
        const QString before = s.startsWith(QLatin1String("plain:")) ? s.mid(6) : HashPassword(s);
        // The row is deleted and inserted again each time, so each case starts from its own
        // password.
        exec(QStringLiteral("DELETE FROM gly WHERE id = '0009'"));
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0009', '小李', ?)"), {before});
        OperatorName = QStringLiteral("小李");
        prompt.clear();
        TFrmXGMM d;
        d.show();
        // Edit1 and Edit2 show the id and name of the gly row whose name matches OperatorName.
        EXPECT_EQ(Child<QLineEdit>(&d, "Edit1")->text(), QStringLiteral("0009")) << c.what;
        EXPECT_EQ(Child<QLineEdit>(&d, "Edit2")->text(), QStringLiteral("小李")) << c.what;
        // Blanks are ignored when comparing: " abc " matches the stored hash of abc, and a
        // confirmation of " new1" matches "new1".
        save(d, QString::fromUtf8(c.old), QString::fromUtf8(c.fresh), QString::fromUtf8(c.confirm));
        ASSERT_EQ(prompt.shown.size(), 1) << c.what;
        EXPECT_EQ(prompt.shown[0].text, QString::fromUtf8(c.message)) << c.what;
        // Success and refusal both use the Information icon. Only the title and the text differ.
        EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Information) << c.what;
        if (c.loginWorks) {
            EXPECT_EQ(prompt.shown[0].title, QStringLiteral("正确")) << c.what;
            EXPECT_FALSE(d.isVisible()) << c.what;
            // A successful change stores a hash even when the old value was raw text.
            EXPECT_TRUE(IsPasswordHash(stored(QStringLiteral("小李")))) << c.what;
            EXPECT_EQ(OperatorLogin(QStringLiteral("小李"), QString::fromUtf8(c.loginWorks)), LoginOutcome::Ok) << c.what;
            // After a change the old password no longer logs in. In the empty-new-password case,
            // "abc" is refused and "" works.
            EXPECT_EQ(OperatorLogin(QStringLiteral("小李"), QString::fromUtf8(c.old)), LoginOutcome::Refused) << c.what;
        } else {
            EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误")) << c.what;
            EXPECT_TRUE(d.isVisible()) << c.what;
            // A refused save leaves the stored value exactly as it was.
            EXPECT_EQ(stored(QStringLiteral("小李")), before) << c.what;
        }
    }
}

TEST_F(PasswordChangeTest, OperatorGoneIsRefusedAndF4Closes)
{
    OperatorName = QStringLiteral("小王");  // logged in, then deleted
    TFrmXGMM d;
    d.show();
    // There is no gly row for 小王, so the id field stays empty.
    EXPECT_TRUE(Child<QLineEdit>(&d, "Edit1")->text().isEmpty());
    save(d, QString(), QString(), QString());
    // A missing operator gets the same wrong-old-password refusal rather than a separate message.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("原始密码错误，不能修改！")});
    EXPECT_TRUE(d.isVisible());

    // Deleted while the dialog is open: refused, nothing written.
    exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0010', '小赵', '')"));
    OperatorName = QStringLiteral("小赵");
    TFrmXGMM d2;
    d2.show();
    Shoot(&d2, "password_dialog");
    // The row is deleted after the dialog has read it, so the check at save time finds nothing and
    // refuses. The count below shows that no row was written back.
    exec(QStringLiteral("DELETE FROM gly WHERE id = '0010'"));
    prompt.clear();
    save(d2, QString(), QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("原始密码错误，不能修改！")});
    EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("glymc = '小赵'")), 0);

    // F4 in the old-password field closes the dialog without saving.
    QTest::keyClick(Child<QLineEdit>(&d2, "Edit5"), Qt::Key_F4);
    EXPECT_FALSE(d2.isVisible());
}

// Another counter changes the operator's password while the dialog is open:
// the old password typed here is checked against the hash stored now.
TEST_F(PasswordChangeTest, OldPasswordIsCheckedAgainstTheHashStoredAtTheSave)
{
    struct Case {
        const char* what;
        const char* typedOld;
        const char* message;
        const char* storedAfter;  // the password that logs in afterwards
    } cases[] = {
        {"the password read at the open", "abc", "原始密码错误，不能修改！", "other"},
        {"the one the other counter set", "other", "修改成功！", "new1"},
    };
    // The dialog opens while abc is stored, and then the value is changed to other. Typing abc is
    // refused and other still logs in. Typing other succeeds and new1 then logs in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM gly WHERE id = '0009'"));
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0009', '小李', ?)"), {HashPassword(QStringLiteral("abc"))});
        OperatorName = QStringLiteral("小李");
        prompt.clear();
        TFrmXGMM d;
        d.show();
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE gly SET mm = '%1' WHERE id = '0009'")
                                             .arg(HashPassword(QStringLiteral("other")))));
        save(d, QString::fromUtf8(c.typedOld), QStringLiteral("new1"), QStringLiteral("new1"));
        EXPECT_EQ(prompt.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(OperatorLogin(QStringLiteral("小李"), QString::fromUtf8(c.storedAfter)), LoginOutcome::Ok);
    }
}

TEST_F(DbTest, LogViewListsWholeDays)
{
    const char* rows[][2] = {
        {"2010-02-28 23:59:59", "a"},
        {"2010-03-01 00:00:00", "b"},
        {"2010-03-01 08:00:00", "c"},
        {"2010-03-02 00:00:00", "d"},
    };
    for (const auto& r : rows)
        exec(QStringLiteral("INSERT INTO rz (sj, rznr) VALUES (?, ?)"), {r[0], r[1]});
    // The clock is pinned to noon, and the dialog sets both date edits to that day.
    SetFixedNow(QDateTime(QDate(2010, 3, 1), QTime(12, 0)));

    TFrmCKRZ d;
    d.show();
    auto* grid = Child<QTableView>(&d, "DBGridEh1");
    auto* from = Child<QDateEdit>(&d, "bsSkinDateEdit1");
    auto* to = Child<QDateEdit>(&d, "bsSkinDateEdit2");
    EXPECT_EQ(from->date(), QDate(2010, 3, 1));
    EXPECT_EQ(to->date(), QDate(2010, 3, 1));
    // listed sorts the texts of column 1 and joins them with commas, so the order of the grid rows
    // does not matter.
    const auto listed = [&] {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, 1).data().toString();
        texts.sort();
        return texts.join(QLatin1Char(','));
    };
    // On show only the current day's rows appear. The row one second before midnight and the row
    // at the next midnight are both left out.
    EXPECT_EQ(listed(), QStringLiteral("b,c"));  // today, on show
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("时间"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("日志内容"));
    Shoot(&d, "log_view_dialog");

    struct Case {
        QDate from, to;
        const char* expected;
    } cases[] = {
        {QDate(2010, 2, 28), QDate(2010, 3, 1), "a,b,c"},
        {QDate(2010, 3, 2), QDate(2010, 3, 2), "d"},
        {QDate(2010, 2, 1), QDate(2010, 3, 31), "a,b,c,d"},
        {QDate(2010, 3, 2), QDate(2010, 3, 1), ""},  // from after to: nothing, not swapped
    };
    // Each range covers whole days, from the start of the from day to the end of the to day. A
    // from date later than the to date lists nothing.
    for (const Case& c : cases) {
        from->setDate(c.from);
        to->setDate(c.to);
        Child<QPushButton>(&d, "bsSkinXFormButton1")->click();
        EXPECT_EQ(listed(), QString::fromUtf8(c.expected)) << c.from.toString().toStdString();
    }
    // bsSkinXFormButton4 closes the dialog.
    Child<QPushButton>(&d, "bsSkinXFormButton4")->click();
    EXPECT_FALSE(d.isVisible());
}

TEST(AboutBox, ShowsBrandingAndClosesOnEsc)
{
    // Each SoftInfo line is a key=value pair that the about box reads into its labels.
    SoftInfo = {QStringLiteral("SoftName=会员管理系统"), QStringLiteral("Ver=V2.1"), QStringLiteral("Tel=0571-1234"),
                QStringLiteral("QQ=10001"), QStringLiteral("Addr=杭州"), QStringLiteral("Web=www.example.com"),
                QStringLiteral("CompanyName=某公司")};
    {
        TVex_About d;
        d.show();
        const std::pair<const char*, const char*> labels[] = {
            {"Label3", "会员管理系统"},       {"Label4", "最新版本：V2.1"},  {"Label1", "  联系电话：0571-1234"},
            {"Label2", "QQ在线支持：10001"}, {"Label7", "      地址：杭州"}, {"Label8", "  官方网站：www.example.com"},
        };
        // Each label shows a fixed caption followed by the value, and the leading blanks belong to
        // the caption.
        for (const auto& [name, text] : labels)
            EXPECT_EQ(Child<QLabel>(&d, name)->text(), QString::fromUtf8(text)) << name;
        Shoot(&d, "about_dialog");
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
    SoftInfo.clear();  // an empty branding file: captions only
    TVex_About empty;
    // With no SoftName the name label is empty, and the version label keeps only its caption.
    EXPECT_TRUE(Child<QLabel>(&empty, "Label3")->text().isEmpty());
    EXPECT_EQ(Child<QLabel>(&empty, "Label4")->text(), QStringLiteral("最新版本："));
}

TEST_F(DbTest, MaintenanceMenuItemsOpenTheirDialogs)
{
    // The window is never shown or logged in here, yet its menu actions still open their dialogs.
    TForm1 w;
    struct Case {
        const char* action;
        const char* dialog;
        const char* title;
    } cases[] = {
        {"N2", "TFrmDataBackUp", "数据库备份"}, {"N15", "TFrmDataBackUp", "数据库恢复"},
        {"N4", "TFrmCKRZ", "查看日志"},         {"N6", "TFrmXGMM", "修改密码"},
        {"N11", "Vex_About", "关于本软件"},
    };
    for (const Case& c : cases) {
        QString name, title;
        // The callback records the object name and title of the modal dialog opened next, then
        // closes it so trigger returns.
        WorkModal([&](QWidget* d) {
            name = d->objectName();
            title = d->windowTitle();
            d->close();
        });
        w.findChild<QAction*>(QLatin1String(c.action))->trigger();
        EXPECT_EQ(name, QLatin1String(c.dialog)) << c.action;
        // N2 and N15 open the same dialog class, and only the window title differs.
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.action;
    }
    // No prompt is recorded, so none of these items showed a refusal or a question before its
    // dialog opened.
    EXPECT_TRUE(prompt.shown.isEmpty());
}
