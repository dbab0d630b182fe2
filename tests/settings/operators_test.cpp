// Operators and their rights: the list on the other-settings page and the
// operator editor. gly and qx rows move together or not at all.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/password.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "settings_helpers.h"
#include "settings/operator_dialog.h"
#include "settings/other_settings_page.h"
#include "shell/operator_login.h"

namespace {

// Each test builds a fresh host and TFrmQTSZ page over a database that already holds the admin
// 0001. SetUp adds the clerk 0002 with the rights zjxf and ygsz, which later tests count from.
class OperatorsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // 0002 clerk with the password "old" and two rights; 0001 admin is seeded.
        exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES ('0002', 'clerk', ?)"), {HashPassword("old")});
        exec(QStringLiteral("INSERT INTO qx (glyid, zjxf, ygsz) VALUES ('0002', '1', '1')"));
        host = std::make_unique<QWidget>();
        host->resize(900, 640);
        page = new TFrmQTSZ(nullptr, host.get());
        host->show();
    }
    void TearDown() override
    {
        // The host goes before DbTest::TearDown, so the page given to it is gone before the
        // database is torn down.
        host.reset();
        DbTest::TearDown();
    }

    // Selects the list row of an operator number.
    void select(const QString& id)
    {
        // SelectOperator takes a list row number, so the id is first looked up in column 0.
        auto* model = page->DBGridEh3->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == id) {
                page->SelectOperator(r);
                return;
            }
        // ADD_FAILURE marks the test as failed but lets it go on.
        ADD_FAILURE() << "no operator " << id.toStdString();
    }

    // Opens the editor with button, lets fn work it, closes it if still open.
    void withEditor(QPushButton* button, const std::function<void(TFrmGLYSZ*)>& fn)
    {
        // opened stays false if the click showed no modal dialog.
        bool opened = false;
        WorkModal([&](QWidget* w) {
            opened = true;
            auto* d = qobject_cast<TFrmGLYSZ*>(w);
            ASSERT_NE(d, nullptr);
            fn(d);
            // A dialog left open by a refused save is rejected so that the click below returns.
            if (d->isVisible())
                d->reject();
        });
        button->click();
        EXPECT_TRUE(opened);
    }

    static void fill(TFrmGLYSZ* d, const QString& id, const QString& name, const QString& pw, const QString& confirm)
    {
        d->Edit1->setText(id);
        d->Edit2->setText(name);
        d->Edit3->setText(pw);
        d->Edit4->setText(confirm);
    }

    static void tick(TFrmGLYSZ* d, const QStringList& keys)
    {
        // The check list items follow the order of RightKeyList, so a key's index there is its
        // item row; for example, zjxf is item 0.
        const QStringList all = RightKeyList();
        for (const QString& k : keys)
            d->bsSkinCheckListBox1->item(all.indexOf(k))->setCheckState(Qt::Checked);
    }

    // Reads one right of one operator as text: 1 when granted and 0 when saved as not granted.
    QString right(const QString& id, const QString& key)
    {
        // The key comes from the fixed list; this is test code.
        return scalar(QStringLiteral("SELECT ") + key + QStringLiteral(" FROM qx WHERE glyid = ?"), {id}).toString();
    }

    std::unique_ptr<QWidget> host;
    TFrmQTSZ* page = nullptr;
};

TEST_F(OperatorsTest, AddWritesHashedPasswordAndAllRightsAndTheLoginTrims)
{
    // The seeded admin and the seeded clerk.
    EXPECT_EQ(page->OperatorCount(), 2);
    withEditor(page->bsSkinXFormButton2, [&](TFrmGLYSZ* d) {
        // EditMode 0 is add mode, and focus starts on the number field.
        EXPECT_EQ(d->EditMode, QStringLiteral("0"));
        EXPECT_EQ(d->focusWidget(), d->Edit1);
        EXPECT_EQ(d->bsSkinCheckListBox1->count(), 36);
        EXPECT_EQ(d->bsSkinCheckListBox1->item(0)->text(), QStringLiteral("增加消费"));
        EXPECT_EQ(d->bsSkinCheckListBox1->item(35)->text(), QStringLiteral("员工提成统计"));
        // The number and the name both carry spaces. The two passwords differ only by spaces, so
        // they are trimmed before they are compared, and the later login with abc shows that the
        // stored hash is of the trimmed text.
        fill(d, QStringLiteral(" 0003 "), QStringLiteral(" 小李 "), QStringLiteral(" abc"), QStringLiteral("abc "));
        tick(d, {QStringLiteral("zjxf"), QStringLiteral("hycx")});
        QTest::keyClick(d->Edit4, Qt::Key_Return);  // Enter moves on, never saves
        EXPECT_EQ(d->focusWidget(), d->bsSkinXFormButton2);
        EXPECT_EQ(count(QStringLiteral("gly")), 2);
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_TRUE(prompt.shown.isEmpty());  // a save shows no message
    EXPECT_EQ(page->OperatorCount(), 3);
    const QString mm = scalar(QStringLiteral("SELECT mm FROM gly WHERE id = '0003'")).toString();
    EXPECT_TRUE(IsPasswordHash(mm));
    EXPECT_EQ(scalar(QStringLiteral("SELECT glymc FROM gly WHERE id = '0003'")).toString(), QStringLiteral("小李"));
    const QStringList keys = RightKeyList();
    // Every right column is written on add: the two ticked keys as 1 and all the others as 0, with
    // none left empty.
    for (const QString& k : keys)
        EXPECT_EQ(right(QStringLiteral("0003"), k),
                  k == QLatin1String("zjxf") || k == QLatin1String("hycx") ? QStringLiteral("1") : QStringLiteral("0"))
            << k.toStdString();

    // A successful login loads the operator's rights into OperatorRights, which ListValue reads
    // back.
    EXPECT_EQ(OperatorLogin(QStringLiteral("小李"), QStringLiteral("abc")), LoginOutcome::Ok);
    EXPECT_EQ(ListValue(OperatorRights, QStringLiteral("hycx")), QStringLiteral("1"));
    EXPECT_EQ(ListValue(OperatorRights, QStringLiteral("spsz")), QStringLiteral("0"));
    EXPECT_EQ(OperatorLogin(QStringLiteral("小李"), QStringLiteral("ab")), LoginOutcome::Refused);
}

TEST_F(OperatorsTest, ChecksComeInTheirOrderAndKeepTheDialogOpen)
{
    struct Case {
        const char* id;
        const char* name;
        const char* pw;
        const char* confirm;
        const char* message;
    };
    // The checks run in this order: blank number, blank name, mismatched passwords, then a taken
    // number.
    const Case cases[] = {
        {" ", "x", "", "", "编号不能为空！"},
        {"0009", "  ", "", "", "用户名不能为空！"},
        {"0002", "x", "a", "b", "用户密码不一致！"},  // before the duplicate number
        {"0002", "x", "a", "a", "用户编号重复请重新输入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.clear();
        bool stayedOpen = false;
        withEditor(page->bsSkinXFormButton2, [&](TFrmGLYSZ* d) {
            fill(d, QString::fromUtf8(c.id), QString::fromUtf8(c.name), QString::fromUtf8(c.pw),
                 QString::fromUtf8(c.confirm));
            // A refusal keeps the dialog visible, which is recorded before withEditor rejects it.
            d->bsSkinXFormButton2->click();
            stayedOpen = d->isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
        EXPECT_EQ(count(QStringLiteral("gly")), 2);
        // Both tables keep their two rows, because nothing is written on any refusal.
        EXPECT_EQ(count(QStringLiteral("qx")), 2);
    }
}

TEST_F(OperatorsTest, ModifyMovesBothRowsOrNeitherAndKeepsAnEmptyPassword)
{
    // The hash is kept so the test can show later that a modify with empty password fields leaves
    // it unchanged.
    const QString oldHash = scalar(QStringLiteral("SELECT mm FROM gly WHERE id = '0002'")).toString();
    // To a taken number: refused, nothing moved.
    select(QStringLiteral("0002"));
    withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
        // EditMode 1 is modify mode. LoadedOperatorId keeps the number the editor loaded, which
        // the save uses to find the rows even when Edit1 is changed.
        EXPECT_EQ(d->EditMode, QStringLiteral("1"));
        EXPECT_EQ(d->LoadedOperatorId, QStringLiteral("0002"));
        // The stored hash is never shown, so the password field opens empty.
        EXPECT_TRUE(d->Edit3->text().isEmpty());
        EXPECT_EQ(d->bsSkinCheckListBox1->item(0)->checkState(), Qt::Checked);   // zjxf
        EXPECT_EQ(d->bsSkinCheckListBox1->item(1)->checkState(), Qt::Unchecked); // xgxf
        // 0001 belongs to the admin, so the save is refused and the dialog stays open.
        d->Edit1->setText(QStringLiteral("0001"));
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("用户编号重复请重新输入")});

    // To a free number with both password fields empty: both rows move, mm stays.
    prompt.clear();
    select(QStringLiteral("0002"));
    withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
        d->Edit1->setText(QStringLiteral("0005"));
        // zjxf is still ticked from loading, and spsz is added.
        tick(d, {QStringLiteral("spsz")});
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("id = '0002'")), 0);
    EXPECT_EQ(count(QStringLiteral("qx"), QStringLiteral("glyid = '0002'")), 0);
    // Empty password fields keep the old hash under the new number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT mm FROM gly WHERE id = '0005'")).toString(), oldHash);
    EXPECT_EQ(right(QStringLiteral("0005"), QStringLiteral("zjxf")), QStringLiteral("1"));
    EXPECT_EQ(right(QStringLiteral("0005"), QStringLiteral("spsz")), QStringLiteral("1"));
    EXPECT_NE(right(QStringLiteral("0005"), QStringLiteral("xgxf")), QStringLiteral("1"));  // untouched: not granted

    // A failing rights write leaves the operator row where it was.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_qx BEFORE UPDATE ON qx BEGIN SELECT RAISE(ABORT, '权限写入失败'); END"));
    select(QStringLiteral("0005"));
    withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
        d->Edit1->setText(QStringLiteral("0006"));
        d->Edit3->setText(QStringLiteral("new"));
        d->Edit4->setText(QStringLiteral("new"));
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
    });
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    // Neither the new number nor the new password reached gly, so the operator row and the rights
    // row are written together or not at all.
    EXPECT_EQ(scalar(QStringLiteral("SELECT mm FROM gly WHERE id = '0005'")).toString(), oldHash);
    EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("id = '0006'")), 0);
    // Dropped so that the next save can write to qx.
    exec(QStringLiteral("DROP TRIGGER temp.fail_qx"));

    // A typed password replaces the old one.
    prompt.clear();
    select(QStringLiteral("0005"));
    withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
        d->Edit3->setText(QStringLiteral("new"));
        d->Edit4->setText(QStringLiteral("new"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    // OperatorLogin trims the typed password, so " new " matches the stored new.
    EXPECT_EQ(OperatorLogin(QStringLiteral("clerk"), QStringLiteral(" new ")), LoginOutcome::Ok);
    EXPECT_EQ(OperatorLogin(QStringLiteral("clerk"), QStringLiteral("old")), LoginOutcome::Refused);
}

// Another counter changes the clerk while this editor is open: what this editor
// did not change stays as the other counter left it (a right is a tick, so two
// counters changing one right always agree); a name changed at both is refused
// with nothing written; a clerk deleted meanwhile fails.
TEST_F(OperatorsTest, ModifyWritesWhatTheEditorChangedOverTheOtherCounter)
{
    const QString spsz = QStringLiteral("spsz");
    // In each case the editor ticks spsz and may rename the clerk, and the other counter writes
    // between load and save. In the first case the other counter sets scxf to 1 and zjxf to 0; the
    // editor changed only spsz, so scxf, spsz and ygsz end up on.
    struct Case {
        const char* name;
        const char* other;    // the other counter's write while the editor is open
        const char* newName;  // empty: name untouched
        const char* refusal;  // empty: saved
        QStringList onRights;  // rights on afterwards
        const char* storedName;  // empty: the clerk is gone
    } const cases[] = {
        {"other right kept", "UPDATE qx SET scxf = '1', zjxf = '0' WHERE glyid = '0002'", "", "",
         {QStringLiteral("scxf"), spsz, QStringLiteral("ygsz")}, "clerk"},
        {"other rename kept", "UPDATE gly SET glymc = 'clerk2' WHERE id = '0002'", "", "",
         {QStringLiteral("zjxf"), spsz, QStringLiteral("ygsz")}, "clerk2"},
        {"same right at both", "UPDATE qx SET spsz = '1' WHERE glyid = '0002'", "", "",
         {QStringLiteral("zjxf"), spsz, QStringLiteral("ygsz")}, "clerk"},
        {"crossed name", "UPDATE gly SET glymc = 'clerk2' WHERE id = '0002'", "clerk3",
         "用户名已被其他操作员修改，请关闭后重新打开再修改！", {QStringLiteral("zjxf"), QStringLiteral("ygsz")}, "clerk2"},
        {"deleted", "DELETE FROM gly WHERE id = '0002'", "", "操作失败，数据未保存：编号为0002的管理员已不存在", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the clerk as SetUp left it. INSERT OR REPLACE restores the gly
        // row whether or not an earlier case deleted it.
        exec(QStringLiteral("DELETE FROM qx WHERE glyid = '0002'"));
        exec(QStringLiteral("INSERT OR REPLACE INTO gly (id, glymc, mm) VALUES ('0002', 'clerk', ?)"), {HashPassword("old")});
        exec(QStringLiteral("INSERT INTO qx (glyid, zjxf, ygsz) VALUES ('0002', '1', '1')"));
        prompt.clear();
        select(QStringLiteral("0002"));
        withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
            tick(d, {spsz});
            if (*c.newName)
                d->Edit2->setText(QString::fromUtf8(c.newName));
            // The other counter writes after the editor has loaded the clerk and before F5 saves.
            ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.other)));
            QTest::keyClick(d, Qt::Key_F5);
        });
        // A refusal shows exactly one message, and a save shows none.
        if (*c.refusal) {
            ASSERT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(prompt.shown[0].text, QString::fromUtf8(c.refusal));
        } else {
            EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(' ').toStdString();
        }
        // When the clerk is gone, only the missing row is checked.
        if (!*c.storedName) {
            EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("id = '0002'")), 0);
            continue;
        }
        // In the crossed-name case the stored name is the other counter's clerk2 and spsz is not
        // among the rights, because a refused save writes nothing.
        EXPECT_EQ(scalar(QStringLiteral("SELECT glymc FROM gly WHERE id = '0002'")).toString(), QString::fromUtf8(c.storedName));
        QStringList on;
        for (const QString& k : RightKeyList())
            if (right(QStringLiteral("0002"), k) == QLatin1String("1"))
                on << k;
        // Both sides are sorted because only the set of granted rights matters.
        on.sort();
        QStringList expected = c.onRights;
        expected.sort();
        EXPECT_EQ(on, expected);
    }
}

TEST_F(OperatorsTest, AdminKeepsNumberNameAndRightsAndCannotBeDeleted)
{
    // The seeded admin row already grants zjxf and ygtctj. The count is taken so it can be
    // compared after the save.
    const int grantedBefore = count(QStringLiteral("qx"), QStringLiteral("glyid = '0001' AND zjxf = '1' AND ygtctj = '1'"));
    ASSERT_EQ(grantedBefore, 1);
    select(QStringLiteral("0001"));
    // bsSkinXFormButton9 deletes, but for 0001 it refuses without asking for confirmation, so no
    // answer is queued.
    page->bsSkinXFormButton9->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("对不起，默认管理员不能删除！")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("id = '0001'")), 1);

    withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
        // For the admin, only the password fields stay editable.
        EXPECT_FALSE(d->Edit1->isEnabled());
        EXPECT_FALSE(d->Edit2->isEnabled());
        EXPECT_FALSE(d->bsSkinCheckListBox1->isEnabled());
        EXPECT_FALSE(d->bsSkinCheckRadioBox1->isEnabled());
        SaveShot(d, "operator_dialog_admin");
        d->Edit3->setText(QStringLiteral("root"));
        d->Edit4->setText(QStringLiteral("root"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    // The admin's save leaves the rights row unchanged.
    EXPECT_EQ(count(QStringLiteral("qx"), QStringLiteral("glyid = '0001' AND zjxf = '1' AND ygtctj = '1'")), 1);
    // The seeded admin's name is admin, and the new password root works.
    EXPECT_EQ(OperatorLogin(QStringLiteral("admin"), QStringLiteral("root")), LoginOutcome::Ok);
}

TEST_F(OperatorsTest, SelectAllThenNoneSavesThirtySixRefusals)
{
    // With no rights row, the editor opens with every item unchecked.
    exec(QStringLiteral("DELETE FROM qx WHERE glyid = '0002'"));
    select(QStringLiteral("0002"));
    withEditor(page->bsSkinXFormButton8, [&](TFrmGLYSZ* d) {
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(d->bsSkinCheckListBox1->item(i)->checkState(), Qt::Unchecked);
        // The first click ticks every item, which is checked on one sample item, and the second
        // click clears them all again.
        d->bsSkinCheckRadioBox1->click();
        EXPECT_EQ(d->bsSkinCheckListBox1->item(20)->checkState(), Qt::Checked);
        d->bsSkinCheckRadioBox1->click();
        QTest::keyClick(d, Qt::Key_F5);
    });
    QStringList zero;
    for (const QString& k : RightKeyList())
        zero << k + QStringLiteral(" = '0'");
    // One qx row with all 36 keys at 0, so the save created a full row even with nothing granted.
    EXPECT_EQ(count(QStringLiteral("qx"), QStringLiteral("glyid = '0002' AND ") + zero.join(QStringLiteral(" AND "))), 1);
}

TEST_F(OperatorsTest, DeleteTakesBothRowsOrNeither)
{
    // The trigger aborts the gly delete.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_gly BEFORE DELETE ON gly BEGIN SELECT RAISE(ABORT, '删除失败'); END"));
    select(QStringLiteral("0002"));
    prompt.answers = {PromptAnswer::Ok};
    page->bsSkinXFormButton9->click();
    // The confirmation first, then the failure message.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("你确信要删除吗？"));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    // The qx row is still there, so its delete was undone along with the failed gly delete.
    EXPECT_EQ(count(QStringLiteral("qx"), QStringLiteral("glyid = '0002'")), 1);
    exec(QStringLiteral("DROP TRIGGER temp.fail_gly"));

    select(QStringLiteral("0002"));
    // Cancel on the confirmation deletes nothing.
    prompt.answers = {PromptAnswer::Cancel};
    page->bsSkinXFormButton9->click();
    EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("id = '0002'")), 1);
    prompt.answers = {PromptAnswer::Ok};
    page->bsSkinXFormButton9->click();
    EXPECT_EQ(count(QStringLiteral("gly"), QStringLiteral("id = '0002'")), 0);
    EXPECT_EQ(count(QStringLiteral("qx"), QStringLiteral("glyid = '0002'")), 0);
    // Only the seeded admin is left.
    EXPECT_EQ(page->OperatorCount(), 1);
}

TEST_F(OperatorsTest, WithoutTheOperatorRightNoButtonOpensAnything)
{
    // Takes czysz away from the current rights list.
    SetListValue(OperatorRights, QStringLiteral("czysz"), QStringLiteral("0"));
    select(QStringLiteral("0002"));
    for (QPushButton* b : {page->bsSkinXFormButton2, page->bsSkinXFormButton8, page->bsSkinXFormButton9})
        b->click();  // a dialog would block here
    // Each of the three buttons shows the same refusal and opens nothing, and both operators
    // remain.
    EXPECT_EQ(prompt.texts(), QStringList(3, QStringLiteral("对不起，您没有该权限！")));
    EXPECT_EQ(count(QStringLiteral("gly")), 2);
}

}  // namespace
