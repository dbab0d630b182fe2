// Reporting a card lost and cancelling the report from the member list.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "app/password.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "members/member_list_page.h"
#include "members/member_page.h"
#include "member_test_helpers.h"
#include "modal.h"

namespace {

class LossReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // discount card, usable; stored-value card with password "123"; a lost
        // discount card; a stored-value card unusable only by its expiry.
        addMember("D1", "折扣卡", 0, QStringLiteral("可用"));
        addMember("S1", "储值卡", 0, QStringLiteral("可用"));
        addMember("L1", "折扣卡", 1, QStringLiteral("不可用"));
        addMember("E1", "储值卡", 0, QStringLiteral("不可用"));
        // S1's stored password is the hash of "123", so the password dialog compares against
        // HashPassword's result.
        exec(QStringLiteral("UPDATE hyczk SET mm = ? WHERE hykh = 'S1'"), {HashPassword(QStringLiteral("123"))});
        // host owns the page. TearDown resets it before DbTest::TearDown, so the page is gone
        // before the database fixture is torn down.
        page = ShowMemberPage(host);
        list = page->MemberList();
        ResultFlag = false;
    }
    void TearDown() override
    {
        host.reset();
        ResultFlag = false;
        DbTest::TearDown();
    }
    void addMember(const char* card, const char* type, int lost, const QString& kzt)
    {
        const QString c = QString::fromUtf8(card);
        // klx becomes '0' for a discount card and '1' otherwise. The account row goes into hyzkk
        // or hyczk with the given kzt, and lost becomes zxzt.
        const bool discount = QString::fromUtf8(type) == QStringLiteral("折扣卡");
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, zxzt) VALUES (?, '张三', ?, ?, ?)"),
             {c, discount ? QStringLiteral("0") : QStringLiteral("1"), QString::fromUtf8(type), lost});
        exec(discount ? QStringLiteral("INSERT INTO hyzkk (hykh, kzt) VALUES (?, ?)")
                      : QStringLiteral("INSERT INTO hyczk (hykh, kzt) VALUES (?, ?)"),
             {c, kzt});
    }
    // Lists only this card and runs the menu entry on it.
    void run(const QString& card, const char* action)
    {
        // Listing only this card makes it the row the action works on. The action is found by its
        // object name: in the cases, QWE1 reports a loss and QWE2 cancels the report.
        list->ShowMembers(MemberCardQuery(card));
        list->findChild<QAction*>(QLatin1String(action))->trigger();
    }
    QString state(const QString& card)
    {
        // Gives zxzt, a slash, then the kzt from hyzkk or else hyczk, for example "1/不可用". When
        // the hyxx row is gone the first part is empty, giving "/可用".
        return scalar(QStringLiteral("SELECT zxzt FROM hyxx WHERE hykh = ?"), {card}).toString() + QLatin1Char('/') +
               scalar(QStringLiteral("SELECT COALESCE((SELECT kzt FROM hyzkk WHERE hykh = ?), "
                                     "(SELECT kzt FROM hyczk WHERE hykh = ?))"),
                      {card, card})
                   .toString();
    }
    // Types pw into the password dialog that is about to open and presses F5
    // (then F4 when it stays open); records its caption and whether it stayed.
    void answerPassword(const QString& pw, QString* caption, bool* stayed)
    {
        // The lambda captures by value, so caption and stayed are copied pointers. The callers'
        // locals must still be alive when the dialog opens during run.
        WorkModal([=](QWidget* d) {
            *caption = d->windowTitle();
            Child<QLineEdit>(d, "bsSkinEdit1")->setText(pw);
            QDir().mkpath(QStringLiteral("build/screenshots"));
            // Each call overwrites the same screenshot file.
            d->grab().save(QStringLiteral("build/screenshots/loss_report.png"));
            QTest::keyClick(d, Qt::Key_F5);
            *stayed = d->isVisible();
            if (*stayed)
                QTest::keyClick(d, Qt::Key_F4);
        });
    }

    std::unique_ptr<QWidget> host;
    TFrmHYGL* page = nullptr;
    TFrmHYGL_XG* list = nullptr;
};

TEST_F(LossReportTest, DiscountCardsAskStoredValueCardsNeedTheirPassword)
{
    struct Case {
        const char* name;
        QString card;
        const char* action;
        QString password;               // empty: no password dialog expected
        PromptAnswer answer;
        QStringList texts;
        QString caption;
        QString state;
        bool listedAll;
    };
    // The cases run in order on the same database, so each case starts from the state the previous
    // one left. For example, D1 reported in the second case is "already lost" in the third.
    const Case cases[] = {
        {"discount, report, cancelled", "D1", "QWE1", {}, PromptAnswer::Cancel, {"你确信要挂失吗？"}, {}, "0/可用", false},
        {"discount, report", "D1", "QWE1", {}, PromptAnswer::Ok, {"你确信要挂失吗？"}, {}, "1/不可用", true},
        {"discount, already lost", "D1", "QWE1", {}, PromptAnswer::Ok, {"此卡已经挂失"}, {}, "1/不可用", false},
        {"discount, cancel the report", "D1", "QWE2", {}, PromptAnswer::Ok, {"你确信要解除挂失吗？"}, {}, "0/可用", true},
        {"discount, already usable", "D1", "QWE2", {}, PromptAnswer::Ok, {"此卡已经是可用状态"}, {}, "0/可用", false},
        {"stored, wrong password", "S1", "QWE1", "12", PromptAnswer::Ok, {"密码不正确！"}, "会员卡挂失", "0/可用", false},
        {"stored, password with blanks", "S1", "QWE1", " 123 ", PromptAnswer::Ok, {}, "会员卡挂失", "1/不可用", true},
        {"stored, cancel the report", "S1", "QWE2", "123", PromptAnswer::Ok, {}, "会员卡解除挂失", "0/可用", true},
        {"expired card stays unusable", "E1", "QWE2", {}, PromptAnswer::Ok, {"此卡已经是可用状态"}, {}, "0/不可用", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        prompt.answers = {c.answer};
        QString caption;
        bool stayed = false;
        // The password dialog is arranged only for the stored-value cases. The discount cases only
        // get a question box.
        if (!c.password.isEmpty())
            answerPassword(c.password, &caption, &stayed);
        run(c.card, c.action);
        EXPECT_EQ(prompt.texts(), c.texts);
        EXPECT_EQ(caption, c.caption);
        // The password dialog stays open only when the password is wrong. " 123 " is accepted, so
        // blanks around the password are ignored.
        EXPECT_EQ(stayed, c.texts == QStringList{QStringLiteral("密码不正确！")});
        EXPECT_EQ(state(c.card), c.state);
        // After a change of state the list shows all four members again. Otherwise it keeps the
        // single card that run listed.
        EXPECT_EQ(list->RowCount(), c.listedAll ? 4 : 1);
        // Refusals whose text starts with 此卡 are shown with the title 错误.
        if (!prompt.shown.isEmpty() && c.texts.first().startsWith(QStringLiteral("此卡")))
            EXPECT_EQ(prompt.shown.first().title, QStringLiteral("错误"));
    }
}

TEST_F(LossReportTest, AReportedCardIsRefusedForRecharge)
{
    QString caption;
    bool stayed = true;
    answerPassword(QStringLiteral("123"), &caption, &stayed);
    run(QStringLiteral("S1"), "QWE1");
    EXPECT_FALSE(stayed);
    // The list is narrowed to S1 again, because the successful report left all members listed.
    list->ShowMembers(MemberCardQuery(QStringLiteral("S1")));
    list->Button4Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("该会员卡处于不可用状态，不能充值！")});
}

TEST_F(LossReportTest, RightsAreCheckedFirst)
{
    // With both rights off, neither action reaches a question, so the only prompts are the two
    // refusals.
    for (const char* key : {"hykgs", "hykqxgs"})
        SetListValue(OperatorRights, QLatin1String(key), QStringLiteral("0"));
    run(QStringLiteral("D1"), "QWE1");
    run(QStringLiteral("L1"), "QWE2");
    EXPECT_EQ(prompt.texts(), (QStringList{"对不起，您没有该权限！", "对不起，您没有该权限！"}));
    EXPECT_EQ(state(QStringLiteral("D1")), QStringLiteral("0/可用"));
    EXPECT_EQ(state(QStringLiteral("L1")), QStringLiteral("1/不可用"));
}

TEST_F(LossReportTest, AFailingAccountUpdateLeavesTheMemberUnchanged)
{
    // The update of hyzkk fails after the question is answered Ok. D1's zxzt also stays 0, so the
    // hyxx and hyzkk writes are undone together.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_kzt BEFORE UPDATE ON hyzkk BEGIN SELECT RAISE(ABORT, '账户写入失败'); END"));
    prompt.answers = {PromptAnswer::Ok};
    run(QStringLiteral("D1"), "QWE1");
    // Prompt 0 is the question and prompt 1 is the failure.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("操作失败，数据未保存：账户写入失败")));
    EXPECT_EQ(state(QStringLiteral("D1")), QStringLiteral("0/可用"));
    EXPECT_FALSE(ResultFlag);
}

// Another counter writes while the question or the password dialog is up: the
// save still goes through (no read of this counter stays open across the box);
// a member the other counter deleted meanwhile fails clearly.
TEST_F(LossReportTest, AnotherCounterWritesWhileTheQuestionIsUp)
{
    struct Case {
        const char* name;
        QString card;
        QString password;  // empty: a discount card's question
        QString otherWrite;
        QString state;     // afterwards ("/" when the member is gone)
        QStringList texts;
    };
    const QString write = QStringLiteral("UPDATE hyxx SET hyjf = hyjf + 5 WHERE hykh = 'E1'");
    const Case cases[] = {
        {"discount card, question", "D1", {}, write, "1/不可用", {"你确信要挂失吗？"}},
        {"stored card, password", "S1", "123", write, "1/不可用", {}},
        {"member deleted meanwhile", "D1", {}, "DELETE FROM hyxx WHERE hykh = 'D1'", "/可用",
         {"你确信要挂失吗？", "操作失败，数据未保存：会员“D1”已不存在"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // D1 and S1 are made usable again for each case, because the previous case reported them
        // lost.
        exec(QStringLiteral("UPDATE hyxx SET zxzt = 0 WHERE hykh IN ('D1', 'S1')"));
        exec(QStringLiteral("UPDATE hyzkk SET kzt = '可用' WHERE hykh = 'D1'"));
        exec(QStringLiteral("UPDATE hyczk SET kzt = '可用' WHERE hykh = 'S1'"));
        prompt.clear();
        prompt.answers = {PromptAnswer::Ok};
        bool otherWrote = false;
        // The other write runs once, while the first box is showing.
        prompt.whileShown = [&](const ShownBox&) {
            if (!otherWrote)
                otherWrote = execAsAnotherCounter(c.otherWrite);
        };
        if (!c.password.isEmpty()) {
            WorkModal([&](QWidget* d) {
                // For the stored-value card the write happens while the password dialog is up,
                // before the password is typed.
                otherWrote = execAsAnotherCounter(c.otherWrite);
                Child<QLineEdit>(d, "bsSkinEdit1")->setText(c.password);
                QTest::keyClick(d, Qt::Key_F5);
                if (d->isVisible())
                    QTest::keyClick(d, Qt::Key_F4);
            });
        }
        run(c.card, "QWE1");
        // Cleared so later prompts in the next case do not run this case's write.
        prompt.whileShown = nullptr;
        EXPECT_TRUE(otherWrote);
        EXPECT_EQ(prompt.texts(), c.texts);
        EXPECT_EQ(state(c.card), c.state);
        // ResultFlag is set only on success, that is when no failure text follows the question.
        EXPECT_EQ(ResultFlag, c.texts.size() < 2);
    }
}

}  // namespace

namespace {
// Another counter writes while this one shows a long member list (one still
// fetching as it scrolls): the list's actions must still be able to write.
TEST_F(LossReportTest, AnotherCounterWritesWhileALongListIsShown)
{
    // Adds 600 padding members numbered four digits wide, for example i = 7 gives Z0007.
    for (int i = 0; i < 600; ++i)
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc) VALUES (?, '填充', '折扣卡')"),
             {QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'))});
    list->ShowMembers(AllMembersQuery());  // D1 first
    // S1 is selected and then D1 again, so the view has moved before D1 becomes the current row.
    list->SelectRow(1);                     // S1
    list->SelectRow(0);
    // The other counter's write must succeed while this long list is shown.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET hyjf = 5 WHERE hykh = 'S1'")));
    prompt.answers = {PromptAnswer::Ok};
    list->findChild<QAction*>(QStringLiteral("QWE1"))->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("你确信要挂失吗？")});
    EXPECT_EQ(state(QStringLiteral("D1")), QStringLiteral("1/不可用"));

    // Nothing changed: the list comes back at the same row.
    list->ShowMembers(AllMembersQuery());
    // The four fixture members come first, so row 4 is Z0000 and row 300 is Z0296.
    list->SelectRow(300);
    prompt.clear();
    // Cancelling changes nothing, so the current row must stay where it was selected.
    prompt.answers = {PromptAnswer::Cancel};
    list->findChild<QAction*>(QStringLiteral("QWE1"))->trigger();
    EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hykh")).toString(), QStringLiteral("Z0296"));
}
}  // namespace
