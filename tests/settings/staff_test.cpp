// Staff page and dialog: names unique on add only, F5 in modify mode never
// inserts, deleting keeps the commission shares.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "settings_helpers.h"
#include "settings/staff_dialog.h"
#include "settings/staff_page.h"

namespace {

// Seeds two staff rows and one commission share belonging to staff 2. It then builds TFrmYGSZ in a
// shown host, so each test starts with a two-row list. withDialog registers the modal handler
// before clicking the button, because the click blocks until the dialog closes. The handler then
// works the dialog and rejects it if it is still open, so the click returns.
class StaffTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO ygxx (ygmc, zw, lxdh) VALUES ('张三', '店长', '123'), ('李四', '技师', '456')"));
        // The share for staff 2 is what the delete test expects to survive.
        exec(QStringLiteral("INSERT INTO ygtc (yg, tcje, xsid) VALUES (2, 5, 'X1')"));
        host = std::make_unique<QWidget>();
        host->resize(800, 500);
        page = new TFrmYGSZ(nullptr, host.get());
        host->show();
    }
    void TearDown() override
    {
        // The host goes before DbTest::TearDown.
        host.reset();
        DbTest::TearDown();
    }

    void withDialog(QPushButton* button, const std::function<void(TFrmYGSZ_TJ*)>& fn)
    {
        WorkModal([&](QWidget* w) {
            auto* d = qobject_cast<TFrmYGSZ_TJ*>(w);
            // ASSERT inside the lambda only leaves the lambda, so fn is never called on a wrong
            // dialog.
            ASSERT_NE(d, nullptr);
            fn(d);
            // Without this, a dialog left open by fn would keep button->click from returning.
            if (d->isVisible())
                d->reject();
        });
        button->click();
    }

    std::unique_ptr<QWidget> host;
    TFrmYGSZ* page = nullptr;
};

TEST_F(StaffTest, AddRefusesEmptyAndDuplicateNamesAndTrimsTheFields)
{
    EXPECT_EQ(page->RowCount(), 2);
    SaveShot(host.get(), "staff_page");
    withDialog(page->bsSkinXFormButton7, [&](TFrmYGSZ_TJ* d) {
        // The first save has an empty name and must give the first of the three boxes.
        d->bsSkinXFormButton1->click();
        // The spaces are trimmed before the duplicate check, so this matches the existing 张三.
        d->Edit1->setText(QStringLiteral(" 张三 "));
        d->bsSkinXFormButton1->click();
        EXPECT_TRUE(d->isVisible());
        d->Edit1->setText(QStringLiteral(" 王五 "));
        d->Edit2->setText(QStringLiteral(" 学徒 "));
        d->Edit41->setText(QStringLiteral("789 "));
        // Return does not save, so the dialog must still be shown.
        QTest::keyClick(d->Edit1, Qt::Key_Return);  // Enter means nothing
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("员工姓名不能为空"), QStringLiteral("员工姓名重复请重新输入"),
                                           QStringLiteral("输入成功！")}));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(prompt.shown[2].title, QStringLiteral("提示"));
    // All three fields are stored trimmed; the trailing space of 789 is gone too.
    EXPECT_EQ(count(QStringLiteral("ygxx"), QStringLiteral("ygmc = '王五' AND zw = '学徒' AND lxdh = '789'")), 1);
    EXPECT_EQ(page->RowCount(), 3);
}

TEST_F(StaffTest, ModifyUpdatesByNumberAndMayRepeatAName)
{
    page->SelectRow(1);  // 李四
    withDialog(page->bsSkinXFormButton8, [&](TFrmYGSZ_TJ* d) {
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("李四"));
        // The hidden label holds the row number 2, by which the modify updates.
        EXPECT_FALSE(d->bsSkinStdLabel1->isVisible());
        EXPECT_EQ(d->bsSkinStdLabel1->text(), QStringLiteral("2"));
        SaveShot(d, "staff_dialog");
        // A name already used elsewhere is accepted in modify mode.
        d->Edit1->setText(QStringLiteral("张三"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("修改成功！")});
    // Still two rows, so F5 updated row 2 and inserted nothing; zw stays untouched.
    EXPECT_EQ(count(QStringLiteral("ygxx")), 2);
    EXPECT_EQ(count(QStringLiteral("ygxx"), QStringLiteral("ygmc = '张三'")), 2);
    EXPECT_EQ(count(QStringLiteral("ygxx"), QStringLiteral("id = 2 AND zw = '技师'")), 1);

    // F4 in modify mode changes nothing.
    prompt.clear();
    page->SelectRow(0);
    withDialog(page->bsSkinXFormButton8, [&](TFrmYGSZ_TJ* d) {
        d->Edit1->setText(QString());
        // This save is refused for the empty name and leaves the dialog open for the next step.
        d->bsSkinXFormButton1->click();  // modify save: only the empty name is checked
        d->Edit1->setText(QStringLiteral("赵六"));
        // F4 closes without saving, so the typed 赵六 is never written.
        QTest::keyClick(d, Qt::Key_F4);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("员工姓名不能为空")});
    EXPECT_EQ(count(QStringLiteral("ygxx"), QStringLiteral("ygmc = '赵六'")), 0);
}

TEST_F(StaffTest, DeleteKeepsTheSharesAndNewStaffGetNewNumbers)
{
    page->SelectRow(1);
    // Answers the confirmation box with Ok, so the delete goes ahead.
    prompt.answers = {PromptAnswer::Ok};
    page->bsSkinXFormButton9->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("你确信要删除吗？")});
    EXPECT_EQ(count(QStringLiteral("ygxx")), 1);
    // The share of the deleted staff 2 is still there.
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("yg = 2")), 1);
    withDialog(page->bsSkinXFormButton7, [&](TFrmYGSZ_TJ* d) {
        d->Edit1->setText(QStringLiteral("王五"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    // The new staff gets number 3, so number 2 is not reused after its delete.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = '王五'")).toInt(), 3);
}

}  // namespace
