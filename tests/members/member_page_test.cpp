#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/rights.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "members/member_list_page.h"
#include "members/member_page.h"
#include "members/modify_member_dialog.h"
#include "member_test_helpers.h"
#include "modal.h"

namespace {

class MemberPageTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addMember("12", "张三", "折扣卡", 0);
        addMember("123", "张四", "储值卡", 0);
        addMember("2001", "王五", "储值卡", 1);
        addMember("3001", "李六", "计次卡", 0);
        ResultFlag = false;
        LastCardNo.clear();
        page = ShowMemberPage(host);
        list = page->MemberList();
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        host.reset();
        ResultFlag = false;
        LastCardNo.clear();
        DbTest::TearDown();
    }
    void addMember(const char* card, const char* name, const char* type, int lost)
    {
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, zxzt, knje, hyje) VALUES (?, ?, ?, ?, 110, 0.3)"),
             {QString::fromUtf8(card), QString::fromUtf8(name), QString::fromUtf8(type), lost});
    }
    void search(const QString& text)
    {
        Child<QLineEdit>(list, "Edit1")->setText(text);
        QTest::mouseClick(Child<QPushButton>(list, "Button5"), Qt::LeftButton);
    }
    QStringList cards()
    {
        QStringList c;
        for (int r = 0; r < list->RowCount(); ++r) {
            list->SelectRow(r);
            c << list->CurrentMember().value(QStringLiteral("hykh")).toString();
        }
        if (list->RowCount() > 0)
            list->SelectRow(0);
        return c;
    }
    void selectCard(const QString& card)
    {
        for (int r = 0; r < list->RowCount(); ++r) {
            list->SelectRow(r);
            if (list->CurrentMember().value(QStringLiteral("hykh")).toString() == card)
                return;
        }
        ADD_FAILURE() << "card not listed: " << card.toStdString();
    }
    void click(const char* name) { QTest::mouseClick(Child<QPushButton>(list, name), Qt::LeftButton); }
    void trigger(const char* action) { list->findChild<QAction*>(QLatin1String(action))->trigger(); }

    std::unique_ptr<QWidget> host;
    TFrmHYGL* page = nullptr;
    TFrmHYGL_XG* list = nullptr;
};

const QString kNoRight = QStringLiteral("对不起，您没有该权限！");

}  // namespace

TEST_F(MemberPageTest, StartsEmptyAndSearches)
{
    EXPECT_EQ(MemberHostPanel, list->parentWidget());
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(list->CurrentMember().isEmpty());

    search(QStringLiteral("12"));
    EXPECT_EQ(cards(), (QStringList{"12", "123"}));
    search(QStringLiteral("张四"));
    EXPECT_EQ(cards(), (QStringList{"123"}));
    search(QString());
    EXPECT_EQ(cards(), (QStringList{"12", "123", "2001", "3001"}));

    // Enter in the search box searches too.
    Child<QLineEdit>(list, "Edit1")->setText(QStringLiteral("3"));
    QTest::keyClick(Child<QLineEdit>(list, "Edit1"), Qt::Key_Return);
    EXPECT_EQ(cards(), (QStringList{"3001"}));

    // Without the right nothing changes.
    SetListValue(OperatorRights, QStringLiteral("hycx"), QStringLiteral("0"));
    search(QStringLiteral("12"));
    EXPECT_EQ(cards(), (QStringList{"3001"}));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[0].text, kNoRight);

    // "会员管理" gives a fresh, empty list.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("bsSkinXFormButton1")), Qt::LeftButton);
    list = page->MemberList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(page->findChildren<TFrmHYGL_XG*>().size(), 1);
}

// A long list is fetched as it scrolls: a delete far down keeps the place, the next
// member becomes current, and the last row of the list is still reachable.
TEST_F(MemberPageTest, DeleteFarDownALongListKeepsThePlace)
{
    for (int i = 0; i < 700; ++i)
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES (?, ?)"), {QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("长")});
    search(QStringLiteral("长"));
    list->SelectRow(699);
    EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hykh")).toString(), QStringLiteral("L0699"));
    list->SelectRow(600);
    prompt.answers.push_back(PromptAnswer::Ok);
    click("Button3");
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh='L0600'")), 0);
    EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hykh")).toString(), QStringLiteral("L0601"));
}

TEST_F(MemberPageTest, DeleteAsksAndRemovesOnlyOnOk)
{
    exec(QStringLiteral("INSERT INTO tx (hykh, txfs, txsj) VALUES ('123', 5, '0301')"));
    exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh) VALUES ('123', 'D1')"));

    // No row: nothing is asked.
    click("Button3");
    EXPECT_TRUE(prompt.shown.isEmpty());

    search(QStringLiteral("12"));
    selectCard(QStringLiteral("123"));
    prompt.answers.push_back(PromptAnswer::Cancel);
    click("Button3");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("是否要删除记录？"));
    EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh='123'")), 1);
    EXPECT_EQ(cards(), (QStringList{"12", "123"}));

    selectCard(QStringLiteral("123"));
    prompt.answers.push_back(PromptAnswer::Ok);
    click("Button3");
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh='123'")), 0);
    EXPECT_EQ(count(QStringLiteral("tx")), 0);
    EXPECT_EQ(count(QStringLiteral("dhspjl")), 1);
    // The same search again: the others stay listed.
    EXPECT_EQ(cards(), (QStringList{"12"}));

    // A failing delete says so and keeps the member.
    prompt.clear();
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON hyxx BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    prompt.answers.push_back(PromptAnswer::Ok);
    click("Button3");
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    EXPECT_EQ(cards(), (QStringList{"12"}));

    // Without the right only the refusal shows.
    prompt.clear();
    SetListValue(OperatorRights, QStringLiteral("schy"), QStringLiteral("0"));
    click("Button3");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, kNoRight);
}

// The list still shows a member another counter deleted: each action on it says
// the member is gone and the list is read again without it.
TEST_F(MemberPageTest, AMemberDeletedAtAnotherCounterIsSaidGoneAndLeavesTheList)
{
    struct Case {
        const char* card;
        std::function<void()> act;
        QStringList texts;
    };
    const Case cases[] = {
        {"G1", [this] { click("Button2"); }, {"操作失败，数据未保存：会员“G1”已不存在"}},
        {"G2", [this] { trigger("QWE1"); }, {"操作失败，数据未保存：会员“G2”已不存在"}},
        {"G3", [this] { trigger("QWE2"); }, {"操作失败，数据未保存：会员“G3”已不存在"}},
        {"G4", [this] { click("Button3"); }, {"是否要删除记录？", "操作失败，数据未保存：会员“G4”已不存在"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        addMember(c.card, "走了", "储值卡", 0);
        search(QString());
        selectCard(QString::fromUtf8(c.card));
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM hyxx WHERE hykh = '%1'").arg(c.card)));
        prompt.clear();
        prompt.answers = {PromptAnswer::Ok};
        c.act();
        ASSERT_EQ(prompt.texts(), c.texts);
        EXPECT_EQ(prompt.shown.last().title, QStringLiteral("错误"));
        EXPECT_EQ(cards(), (QStringList{"12", "123", "2001", "3001"}));
    }
}

// Another counter reported the card lost, or cancelled the report, after the
// list showed it: the report here says the card already is so, and the list
// is read again to show the state stored, the member still current.
TEST_F(MemberPageTest, ACardStateChangedAtAnotherCounterIsReadAgain)
{
    const struct {
        const char* action;
        int stored;  // zxzt written by the other counter
        const char* text;
    } cases[] = {
        {"QWE1", 1, "此卡已经挂失"},
        {"QWE2", 0, "此卡已经是可用状态"},
    };
    search(QString());
    selectCard(QStringLiteral("3001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_TRUE(
            execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET zxzt = %1 WHERE hykh = '3001'").arg(c.stored)));
        prompt.clear();
        trigger(c.action);
        EXPECT_EQ(prompt.texts(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hykh")).toString(), QStringLiteral("3001"));
        EXPECT_EQ(list->CurrentMember().value(QStringLiteral("zxzt")).toInt(), c.stored);
    }
}

// A modify refused because the other counter changed the same field: the
// list is read again, so it shows the member as stored when the operator
// closes the dialog and opens it again as told.
TEST_F(MemberPageTest, AModifyRefusedForAChangeAtAnotherCounterReadsTheListAgain)
{
    AddMemberLevel();
    exec(QStringLiteral("UPDATE hyxx SET kmc = '普通会员' WHERE hykh = '12'"));
    exec(QStringLiteral("INSERT INTO hyzkk (hykh, kid, kzt) VALUES ('12', '01', '可用')"));
    search(QStringLiteral("12"));
    selectCard(QStringLiteral("12"));
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmXGHY*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET hyxm = '张三丰' WHERE hykh = '12'")));
        d->edtName->setText(QStringLiteral("张小三"));
        d->Button1Click();
        d->close();
    });
    click("Button2");
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员姓名已被其他操作员修改，请关闭后重新打开再修改！")});
    selectCard(QStringLiteral("12"));
    EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hyxm")).toString(), QStringLiteral("张三丰"));
}

// Deleting a member takes its whole history: neither a habitual F4 (the key
// that closes every dialog) nor Enter on the question deletes one.
TEST_F(MemberPageTest, DeleteNeedsADeliberateAnswer)
{
    search(QStringLiteral("12"));
    selectCard(QStringLiteral("123"));
    QWidget* grid = list->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh='123'")), 1);

    // The question opens on 取消: answered by default, nothing goes.
    click("Button3");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("是否要删除记录？"));
    EXPECT_EQ(prompt.shown[0].defaultAnswer, PromptAnswer::Cancel);
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh='123'")), 1);

    // The page's other keys still work.
    Child<QLineEdit>(list, "Edit1")->setText(QStringLiteral("3"));
    QTest::keyClick(grid, Qt::Key_F8);
    EXPECT_EQ(cards(), (QStringList{"3001"}));
}

TEST_F(MemberPageTest, ListIsReadAgainAfterTheDialogs)
{
    search(QStringLiteral("12"));
    int opened = 0;
    list->dialogs().addMember = [&](QWidget*) {
        ++opened;
        EXPECT_FALSE(ResultFlag);  // reset before the dialog
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('9001', '新会员')"));
        LastCardNo = QStringLiteral("9001");
        ResultFlag = true;
    };
    click("Button1");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(cards(), (QStringList{"9001"}));

    // A cancelled add leaves the list as it was.
    list->dialogs().addMember = [&](QWidget*) { ++opened; };
    ResultFlag = true;
    click("Button1");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(cards(), (QStringList{"9001"}));

    // Modify: the card in LastCardNo, for the current member.
    QString modified;
    list->dialogs().modifyMember = [&](QWidget*, const QString& card) {
        modified = card;
        LastCardNo = QStringLiteral("12");
        ResultFlag = true;
        return false;
    };
    click("Button2");
    EXPECT_EQ(modified, QStringLiteral("9001"));
    EXPECT_EQ(cards(), (QStringList{"12"}));

    // Recharge: checks no right; refuses a lost card and a discount card before
    // any dialog; after a recharge every member is listed.
    for (const QString& key : RightKeyList())
        SetListValue(OperatorRights, key, QStringLiteral("0"));
    QStringList recharged;
    list->dialogs().recharge = [&](QWidget*, const QString& card) {
        recharged << card;
        ResultFlag = true;
    };
    click("Button4");  // "12" is a discount card
    list->ShowMembers(MemberCardQuery(QStringLiteral("2001")));
    click("Button4");  // lost
    EXPECT_TRUE(recharged.isEmpty());
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("该会员卡是折扣卡，不能充值！"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("该会员卡处于不可用状态，不能充值！"));
    EXPECT_EQ(list->RowCount(), 1);

    list->ShowMembers(MemberCardQuery(QStringLiteral("3001")));
    click("Button4");
    EXPECT_EQ(recharged, QStringList{"3001"});
    // Every member, the one recharged current.
    EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hykh")).toString(), QStringLiteral("3001"));
    EXPECT_EQ(cards(), (QStringList{"12", "123", "2001", "3001", "9001"}));

    // Loss report with every right off: refused, no dialog.
    bool lossOpened = false;
    list->dialogs().reportLost = [&](QWidget*, const QString&) {
        lossOpened = true;
        return false;
    };
    prompt.clear();
    trigger("QWE1");
    EXPECT_FALSE(lossOpened);
    EXPECT_EQ(prompt.texts(), QStringList{kNoRight});
}

TEST_F(MemberPageTest, ViewShowsTheCurrentMember)
{
    // No row: no dialog.
    trigger("N2");
    search(QStringLiteral("123"));
    QStringList seen;
    bool closed = false;
    WorkModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查看会员信息"));
        for (const char* name : {"Label_hykh", "Label_hyxm", "Label_klxmc", "Label_knje", "Label_hyje"})
            seen << dialog->findChild<QLabel*>(QLatin1String(name))->text();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_F5);
        closed = !dialog->isVisible();
        if (!closed)
            static_cast<QDialog*>(dialog)->reject();
    });
    trigger("N2");
    EXPECT_TRUE(closed);
    EXPECT_EQ(seen, (QStringList{"123", "张四", "储值卡", "110", "0.3"}));
}

TEST_F(MemberPageTest, ButtonsOpenTheRealAddAndRechargeDialogs)
{
    search(QStringLiteral("3001"));
    QString opened;
    WorkModal([&](QWidget* dialog) {
        opened = dialog->objectName();
        dialog->close();
    });
    click("Button1");
    EXPECT_EQ(opened, QStringLiteral("TFormTJHY"));
    EXPECT_EQ(cards(), QStringList{"3001"});

    QString card;
    WorkModal([&](QWidget* dialog) {
        opened = dialog->objectName();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblCardNo")))
            card = label->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    click("Button4");
    EXPECT_EQ(opened, QStringLiteral("TFrmHYKCZ"));
    EXPECT_EQ(card, QStringLiteral("3001"));
    EXPECT_EQ(cards(), QStringList{"3001"});
}
