// Operator login: refusals, the shipped admin, rights loading and the log rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/password.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "shell/login_dialog.h"
#include "shell/operator_login.h"

// The fixture first clears the global operator name and rights, so earlier tests leave nothing
// behind. It then adds two operators, one with a hashed password and one whose stored value is raw
// text, and one rights row for the first.
class LoginTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        OperatorName.clear();
        OperatorRights.clear();
        // 小李's password is stored through HashPassword and 小王's as the raw text 'plain', so login
        // must accept both forms, as the outcome table checks.
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0002', '小李', ?)"),
             {HashPassword(QStringLiteral("li123"))});
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0003', '小王', 'plain')"));
        QStringList cols, marks;
        QVariantList values;
        // The qx insert is built from RightKeyList, so its columns follow whatever keys exist.
        // Every key gets "1" except zjxf, which gets "0", and xgxf, which gets "yes", a value that
        // is neither "0" nor "1".
        for (const QString& k : RightKeyList()) {
            cols << k;
            marks << QStringLiteral("?");
            values << (k == QLatin1String("zjxf") ? QStringLiteral("0")
                                                 : k == QLatin1String("xgxf") ? QStringLiteral("yes")
                                                                             : QStringLiteral("1"));
        }
        // Columns and placeholders are joined in the same order as the values list, so each value
        // binds to its column by position.
        exec(QStringLiteral("INSERT INTO qx (glyid, %1) VALUES ('0002', %2)").arg(cols.join(','), marks.join(',')),
             values);
    }
};

TEST_F(LoginTest, OutcomesByNameAndPassword)
{
    struct Case {
        const char* name;
        const char* password;
        LoginOutcome outcome;
    } cases[] = {
        {"", "", LoginOutcome::EmptyName},
        {"   ", "x", LoginOutcome::EmptyName},
        {"nobody", "", LoginOutcome::Refused},
        {"小李", "wrong", LoginOutcome::Refused},
        {"小李", "li123", LoginOutcome::Ok},
        {"小李", " li123 ", LoginOutcome::Ok},
        {"小王", "plain", LoginOutcome::Ok},
        {"admin", "", LoginOutcome::Ok},
        {"admin", "x", LoginOutcome::Refused},
    };
    // A name of only blanks counts as empty, and blanks around a password are ignored, so " li123
    // " logs in. admin logs in with an empty password and is refused with "x", although this
    // fixture inserts no gly row for admin.
    for (const Case& c : cases)
        EXPECT_EQ(OperatorLogin(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.outcome)
            << c.name << "/" << c.password;
}

// The name is matched without regard to case, and the operator is then known by
// the name the operator list holds: every row and log line written carries it.
TEST_F(LoginTest, OperatorIsKnownByTheStoredName)
{
    const std::pair<const char*, const char*> cases[] = {{"ADMIN", "admin"}, {"Admin", "admin"}, {"admin", "admin"}};
    for (const auto& [typed, stored] : cases) {
        // rz is emptied on each pass so the single-row SELECT reads only this login's log line.
        exec(QStringLiteral("DELETE FROM rz"));
        // Whatever case is typed, OperatorName takes the stored lowercase "admin", and the log row
        // uses that name as well.
        ASSERT_EQ(OperatorLogin(QString::fromLatin1(typed), QString()), LoginOutcome::Ok) << typed;
        EXPECT_EQ(OperatorName, QString::fromLatin1(stored)) << typed;
        EXPECT_EQ(scalar(QStringLiteral("SELECT rznr FROM rz")).toString(),
                  QStringLiteral("操作员：admin登录系统")) << typed;
    }
}

TEST_F(LoginTest, RightsFromQxRowOrAllRefusedWithoutOne)
{
    ASSERT_EQ(OperatorLogin(QStringLiteral("小李"), QStringLiteral("li123")), LoginOutcome::Ok);
    // The rights list holds 36 entries here, and it also holds 36 for an operator with no qx row.
    EXPECT_EQ(OperatorRights.size(), 36);
    EXPECT_FALSE(HasRight(QStringLiteral("zjxf")));
    EXPECT_FALSE(HasRight(QStringLiteral("xgxf")));  // anything but "1" refuses
    EXPECT_TRUE(HasRight(QStringLiteral("ygtctj")));

    // Second login (shift handover): the new operator's rights only, two log rows.
    ASSERT_EQ(OperatorLogin(QStringLiteral("小王"), QStringLiteral("plain")), LoginOutcome::Ok);
    EXPECT_EQ(OperatorName, QStringLiteral("小王"));
    EXPECT_EQ(OperatorRights.size(), 36);
    // 小王 has no qx row, so after the handover every key refuses. None of 小李's rights carry over.
    for (const QString& k : RightKeyList())
        EXPECT_FALSE(HasRight(k)) << k.toStdString();
    EXPECT_EQ(count(QStringLiteral("rz")), 2);
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = ?"), {QStringLiteral("操作员：小李登录系统")}), 1);
    EXPECT_EQ(count(QStringLiteral("rz"), QStringLiteral("rznr = ?"), {QStringLiteral("操作员：小王登录系统")}), 1);
    // The log time is compared with a fixed value, so this check holds only while the fixture pins
    // the clock.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sj FROM rz LIMIT 1")).toString(), QStringLiteral("2026-12-14 10:30:00"));
}

TEST_F(LoginTest, DialogRefusesThenLogsInByEnter)
{
    TFormLogin dlg;
    // The widgets are found by object name, so renaming them in the dialog breaks these lookups.
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("bsSkinComboBox1"));
    auto* pass = dlg.findChild<QLineEdit*>(QStringLiteral("bsSkinPasswordEdit1"));
    ASSERT_TRUE(combo && pass);
    // The combo lists admin first, then the two operators inserted by the fixture.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("admin"));
    dlg.show();

    combo->setCurrentText(QStringLiteral("小李"));
    QTest::keyClicks(pass, QStringLiteral("bad"));
    // Return in the password field starts the login. A refusal keeps the dialog open and records
    // exactly one error prompt.
    QTest::keyClick(pass, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("用户名或者密码错误"));

    // With an empty name the OK button gives the name prompt instead of the password error.
    combo->setCurrentText(QString());
    dlg.findChild<QPushButton*>(QStringLiteral("bsSkinXFormButton1"))->click();
    EXPECT_EQ(prompt.shown.last().text, QStringLiteral("请输入用户名"));

    combo->setCurrentText(QStringLiteral("小李"));
    pass->setText(QStringLiteral("li123"));
    QTest::keyClick(pass, Qt::Key_Return);
    // A successful login hides the dialog and sets OperatorName.
    EXPECT_TRUE(dlg.LoginOk());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(OperatorName, QStringLiteral("小李"));
}

TEST_F(LoginTest, CancelEndsTheProgram)
{
    TFormLogin dlg;
    dlg.show();
    // TerminationRequests is compared with its value before the click, since earlier tests may
    // already have raised it.
    const int before = TerminationRequests;
    dlg.findChild<QPushButton*>(QStringLiteral("bsSkinXFormButton2"))->click();
    EXPECT_FALSE(dlg.LoginOk());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(TerminationRequests, before + 1);
    // Cancelling writes no log row.
    EXPECT_EQ(count(QStringLiteral("rz")), 0);

    TFormLogin closed;
    closed.show();
    closed.close();  // the close box ends the program the same way
    EXPECT_EQ(TerminationRequests, before + 2);
}
