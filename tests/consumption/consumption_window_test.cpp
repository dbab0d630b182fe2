// The consumption window: lookup, member panel, history, remark and the refusals.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "after_statement.h"
#include "app/shared_values.h"
#include "consumption_page_fixture.h"
#include "member_test_helpers.h"
#include "members/add_member_dialog.h"
#include "modal.h"
#include "screenshot.h"

namespace {

// Fixture over the consumption page with shorthand for typing into the card box, reading panel
// values and grid cells, clicking named buttons and setting operator rights; each helper finds its
// widget by object name through Child.
class ConsumptionWindowTest : public ConsumptionPageTest {
protected:
    // Sets the card box text outright and then presses Return, so each call replaces whatever was
    // in the box instead of appending to it.
    void lookup(const QString& typed)
    {
        auto* edit = Child<QLineEdit>(page, "bsSkinEdit1");
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Reads the label the page keeps for one panel column key; after a failed lookup or a clear
    // these labels are empty.
    QString shown(const char* column) { return page->PanelValue(QLatin1String(column))->text(); }
    void click(const char* button) { Child<QPushButton>(page, button)->click(); }
    QAbstractItemModel* model(const char* grid) { return Child<QTableView>(page, grid)->model(); }
    // Returns the display data of one cell as a string; footer grids are read the same way,
    // through their single row at index 0.
    QString cell(const char* grid, int row, int col) { return model(grid)->index(row, col).data().toString(); }
    // Changes one operator right by its key; the refusal cases withdraw a right by setting it to
    // "0".
    void setRight(const QString& key, const QString& value) { SetListValue(OperatorRights, key, value); }
};

// Each pair is the typed text and the card number the panel must then show. Case and surrounding
// blanks do not matter, a card number wins over a name, and input that matches no card is tried as
// a name.
TEST_F(ConsumptionWindowTest, LookupTriesTheCardFirstThenTheName)
{
    // Two extra members: one whose card number is all digits and one whose name is all digits, so
    // the digit-only inputs below can tell the two searches apart.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc) VALUES ('13800138000', '孙七', '0', '折扣卡'), "
                        "('X1', '0315', '0', '折扣卡')"));
    const char* cases[][2] = {
        {"A001", "A001"},       {"a001 ", "A001"},  {"张三", "A001"},        {" 李四 ", "B001"},
        {"13800138000", "13800138000"},  // eleven digits: a card number
        {"0315", "X1"},                  // a name made of digits
    };
    for (auto& c : cases) {
        // Names the typed text in any failure, so the failing row of the table can be identified.
        SCOPED_TRACE(c[0]);
        lookup(QString::fromUtf8(c[0]));
        EXPECT_EQ(shown("hykh"), QLatin1String(c[1]));
    }
}

// A name as long as the add-member dialog writes it is found again by the
// lookup box, pasted whole (the box once kept only 30 characters).
TEST_F(ConsumptionWindowTest, ALongNameIsFoundAsItWasWritten)
{
    // Builds 500 characters by cycling through ten consecutive code points starting at 甲, far past
    // the box's former 30-character limit.
    QString name;
    for (int i = 0; i < 500; ++i)
        name += QChar(u'甲' + i % 10);
    {
        TFormTJHY dlg;
        // Runs inside the dialog's modal loop. It fills the card number, pastes the long name
        // through the clipboard so no per-key limit trims it, and presses F5 to save; exec must
        // return 1 for the save to count.
        WorkModal([&](QWidget* w) {
            TypeInto(w, "edtCardNo", QStringLiteral("L500"));
            QApplication::clipboard()->setText(name);
            auto* edit = Child<QLineEdit>(w, "edtName");
            edit->setFocus();
            QTest::keySequence(edit, QKeySequence::Paste);
            QTest::keyClick(w, Qt::Key_F5);
        });
        ASSERT_EQ(dlg.exec(), 1);
    }
    // The stored name must hold all 500 characters before the lookup side is checked.
    ASSERT_EQ(scalar(QStringLiteral("SELECT hyxm FROM hyxx WHERE hykh = 'L500'")).toString(), name);

    // Uses the same paste path into the card box: the lookup finds L500 only if the box keeps the
    // whole pasted name.
    auto* edit = Child<QLineEdit>(page, "bsSkinEdit1");
    edit->clear();
    QApplication::clipboard()->setText(name);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Paste);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(shown("hykh"), QStringLiteral("L500"));
}

TEST_F(ConsumptionWindowTest, PanelShowsCaptionsByCardType)
{
    // Discount card first. Its type caption includes the balance, and the balance caption depends
    // on the card type.
    lookup(fixture::kDiscountCard);
    EXPECT_EQ(shown("hyxm"), QStringLiteral("张三"));
    EXPECT_EQ(shown("klxmc"), QStringLiteral("折扣卡50分"));
    EXPECT_EQ(shown("kmc"), QStringLiteral("普通会员"));
    EXPECT_EQ(Child<QLabel>(page, "BalanceCaption")->text(), QStringLiteral("卡内积分："));
    EXPECT_EQ(shown("balance"), QStringLiteral("50"));
    EXPECT_EQ(shown("hyje"), QStringLiteral("200"));
    EXPECT_EQ(shown("kzt"), QStringLiteral("可用"));
    EXPECT_EQ(shown("xfcs"), QStringLiteral("0"));
    // CurrentCardType and CurrentMemberPoints are page fields that the lookup sets along with the
    // labels.
    EXPECT_EQ(page->CurrentCardType, QStringLiteral("0"));
    EXPECT_EQ(page->CurrentMemberPoints, QStringLiteral("50"));
    // The card number and the level are coloured through their stylesheets; only the colour word
    // is checked.
    EXPECT_TRUE(page->PanelValue(QStringLiteral("hykh"))->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(page->PanelValue(QStringLiteral("kmc"))->styleSheet().contains(QStringLiteral("blue")));

    // Stored-value and count cards change only the balance caption and the value under it. None of
    // the three usable cards raises the notice.
    lookup(fixture::kStoredCard);
    EXPECT_EQ(shown("klxmc"), QStringLiteral("储值卡20分"));
    EXPECT_EQ(Child<QLabel>(page, "BalanceCaption")->text(), QStringLiteral("卡内金额："));
    EXPECT_EQ(shown("balance"), QStringLiteral("300"));
    lookup(fixture::kCountCard);
    EXPECT_EQ(Child<QLabel>(page, "BalanceCaption")->text(), QStringLiteral("卡内次数："));
    EXPECT_EQ(shown("balance"), QStringLiteral("10"));
    EXPECT_EQ(page->Toast(), nullptr);
}

TEST_F(ConsumptionWindowTest, HistoryWithFootersAndTheGoodsOfTheClickedConsumption)
{
    // Two consumptions for A001, and three goods lines on the first one. One of those lines is for
    // goods id GONE, which the goods table does not have.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, sdjf, czy) VALUES "
                        "('2026121410001', 'A001', 10.1, '2026-12-14 09:00:00', 1, 'admin'), "
                        "('2026121410002', 'A001', 0.2, '2026-12-14 09:30:00', 2, 'admin')"));
    exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, hjje, zhje) VALUES "
                        "('2026121410001', 'A001', '6901', 3.5, 2, 6.3, 3.15), "
                        "('2026121410001', 'A001', '6902', 12.5, 1, 12.5, 12.5), "
                        "('2026121410001', 'A001', 'GONE', 1, 1, 1, 1)"));
    lookup(fixture::kDiscountCard);
    // The two rows give footers of 10.1 + 0.2 = 10.3 for the amount and 1 + 2 = 3 for the points,
    // and xfcs counts the two rows.
    EXPECT_EQ(model("DBGridEh2")->rowCount(), 2);
    EXPECT_EQ(shown("xfcs"), QStringLiteral("2"));
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 0), QStringLiteral("合计："));
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 1), QStringLiteral("10.3"));
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 2), QStringLiteral("3"));

    auto* grid = Child<QTableView>(page, "DBGridEh2");
    // Clicking the first history row fills the goods grid for that consumption.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    ASSERT_EQ(model("DBGridEh3")->rowCount(), 2);  // the line of vanished goods is not listed
    EXPECT_EQ(cell("DBGridEh3", 0, 0), QStringLiteral("可乐"));
    EXPECT_EQ(cell("DBGridEh3", 0, 1), QStringLiteral("3.15"));
    EXPECT_EQ(cell("DBGridEh3", 0, 2), QStringLiteral("2"));
    // Footers sum only the listed lines: column 1 is 3.15 + 12.5 = 15.65, column 2 is 2 + 1 = 3
    // and column 3 is 6.3 + 12.5 = 18.8. Counting the GONE line would give 16.65, 4 and 19.8.
    EXPECT_EQ(cell("DBGridEh3Footer", 0, 1), QStringLiteral("15.65"));
    EXPECT_EQ(cell("DBGridEh3Footer", 0, 2), QStringLiteral("3"));
    EXPECT_EQ(cell("DBGridEh3Footer", 0, 3), QStringLiteral("18.8"));

    // A new lookup empties the goods grid.
    lookup(fixture::kDiscountCard);
    EXPECT_EQ(model("DBGridEh3")->rowCount(), 0);
}

// A member whose history sums past one amount loads (the Enter handler once
// threw), and the footers show the sums exactly.
TEST_F(ConsumptionWindowTest, HistoryFootersSumPastOneAmountExactly)
{
    // Eleven rows at 9999999999 in both the amount and the points. The ids and times take
    // zero-padded counters so they stay unique and in order.
    for (int i = 1; i <= 11; ++i)
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, sdjf) VALUES (?, 'A001', 9999999999, ?, 9999999999)"),
             {QStringLiteral("202612141%1").arg(i, 4, 10, QLatin1Char('0')),
              QStringLiteral("2026-12-14 09:%1:00").arg(i, 2, 10, QLatin1Char('0'))});
    exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, hjje, zhje) VALUES "
                        "('2026121410001', 'A001', '6901', 99999999999.9, 1, 99999999999.9, 99999999999.9), "
                        "('2026121410001', 'A001', '6902', 99999999999.9, 1, 99999999999.9, 99999999999.9)"));
    lookup(fixture::kDiscountCard);
    EXPECT_EQ(shown("hykh"), fixture::kDiscountCard);
    EXPECT_EQ(model("DBGridEh2")->rowCount(), 11);
    EXPECT_EQ(shown("xfcs"), QStringLiteral("11"));
    // 11 × 9999999999 = 109999999989, and it must be shown as a whole number with no exponent or
    // rounding.
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 1), QStringLiteral("109999999989"));
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 2), QStringLiteral("109999999989"));

    auto* grid = Child<QTableView>(page, "DBGridEh2");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    ASSERT_EQ(model("DBGridEh3")->rowCount(), 2);
    // Two lines of 99999999999.9 sum to 199999999999.8; the tenth must survive in the footer text.
    EXPECT_EQ(cell("DBGridEh3Footer", 0, 1), QStringLiteral("199999999999.8"));
    EXPECT_EQ(cell("DBGridEh3Footer", 0, 3), QStringLiteral("199999999999.8"));
    // An error box raised while loading would appear in prompt.shown; its texts are printed on
    // failure.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(' ').toStdString();
}

// Another counter's checkout committed the moment the history's rows have
// been read: the count and footer beside them are still theirs.
TEST_F(ConsumptionWindowTest, HistoryCountAndFooterAreReadWithTheRows)
{
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, sdjf) VALUES ('2026121410001', 'A001', 10, "
                        "'2026-12-14 09:00:00', 1)"));
    // The callback is hooked to the statement containing "ORDER BY xfrq, id", and fired() confirms
    // it ran during the lookup. The other counter's insert therefore commits after those rows were
    // read.
    AfterStatement commit(QStringLiteral("ORDER BY xfrq, id"), [this] {
        EXPECT_TRUE(execAsAnotherCounter(QStringLiteral(
            "INSERT INTO xfxx (id, hykh, xfje, xfrq, sdjf) VALUES ('2026121410002', 'A001', 5, '2026-12-14 09:30:00', 1)")));
    });
    lookup(fixture::kDiscountCard);
    ASSERT_TRUE(commit.fired());
    // The row count, xfcs and the footer must all agree with the single row that was read (10),
    // not with the two rows now stored.
    EXPECT_EQ(model("DBGridEh2")->rowCount(), 1);
    EXPECT_EQ(shown("xfcs"), QStringLiteral("1"));
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 1), QStringLiteral("10"));
    // Looked up again: both.
    lookup(fixture::kDiscountCard);
    EXPECT_EQ(model("DBGridEh2")->rowCount(), 2);
    EXPECT_EQ(shown("xfcs"), QStringLiteral("2"));
    EXPECT_EQ(cell("DBGridEh2Footer", 0, 1), QStringLiteral("15"));
}

TEST_F(ConsumptionWindowTest, FailedLookupClearsTheMember)
{
    // A consumption, so the history grid has a row the failed lookup must remove.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq) VALUES ('2026121410001', 'A001', 5, '2026-12-14 09:00:00')"));
    lookup(fixture::kDiscountCard);
    // A remark typed before the failed lookup; it must be gone afterwards.
    page->findChild<QPlainTextEdit*>(QStringLiteral("bsSkinMemo1"))->setPlainText(QStringLiteral("备注"));
    // No member has 9999 as a card number or a name.
    lookup(QStringLiteral("9999"));
    for (const char* c : {"hykh", "hyxm", "klxmc", "balance", "kzt", "xfcs", "hyje"})
        EXPECT_TRUE(shown(c).isEmpty()) << c;
    EXPECT_EQ(model("DBGridEh2")->rowCount(), 0);
    // The card type is left as it was, the same as the clear button leaves it.
    EXPECT_EQ(page->CurrentCardType, QStringLiteral("0"));  // kept, as by "清除会员信息"
    // Button7 starts a checkout and is refused while no member is shown.
    click("Button7");
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("不能增加消费，请选择会员")});
    // The remark editor cleared with the panel; saving it without a member is refused.
    EXPECT_TRUE(page->findChild<QPlainTextEdit*>(QStringLiteral("bsSkinMemo1"))->toPlainText().isEmpty());
    prompt.clear();
    // Called directly instead of through a button, so the refusal comes from the save handler
    // itself.
    page->SaveRemarkClick();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员卡号不能为空！")});
    prompt.clear();

    // Button4 clears the member, while the card box keeps the typed card number.
    lookup(fixture::kDiscountCard);
    click("Button4");
    EXPECT_TRUE(shown("hykh").isEmpty());
    EXPECT_EQ(Child<QLineEdit>(page, "bsSkinEdit1")->text(), QLatin1String("A001"));
}

// "清除会员信息" empties the panel and the history; the remark editor, the
// search text and the member's card type stay as they were.
TEST_F(ConsumptionWindowTest, ClearKeepsTheRemarkEditor)
{
    // A stored remark, so the editor holds text that the clear must leave in place.
    exec(QStringLiteral("UPDATE hyxx SET bzxx = '常客' WHERE hykh = 'A001'"));
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq) VALUES ('2026121410001', 'A001', 5, '2026-12-14 09:00:00')"));
    lookup(fixture::kDiscountCard);
    auto* memo = Child<QPlainTextEdit>(page, "bsSkinMemo1");
    ASSERT_EQ(memo->toPlainText(), QStringLiteral("常客"));
    click("Button4");
    EXPECT_TRUE(shown("hykh").isEmpty());
    EXPECT_EQ(model("DBGridEh2")->rowCount(), 0);
    // Clearing the panel leaves the editor alone, unlike the failed lookup in
    // FailedLookupClearsTheMember, which empties it.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("常客"));
    EXPECT_EQ(page->CurrentCardType, QStringLiteral("0"));
    // With no member shown the kept remark is not saved anywhere.
    page->SaveRemarkClick();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员卡号不能为空！")});
}

// Minimising and restoring the main window leaves the page in the view the
// operator chose, and "查看备注"/"查看消费" names the other one.
TEST_F(ConsumptionWindowTest, MinimiseAndRestoreKeepTheViewAndItsButtonInStep)
{
    lookup(fixture::kDiscountCard);
    auto* memo = Child<QPlainTextEdit>(page, "bsSkinMemo1");
    auto* button9 = Child<QPushButton>(page, "Button9");
    // Both views are tried, the remark view first. Button9 is clicked only when the current view
    // differs, so each pass starts from the wanted view.
    for (const bool remarkView : {true, false}) {
        SCOPED_TRACE(remarkView ? "remark view" : "history view");
        if (memo->isVisible() != remarkView)
            click("Button9");
        ASSERT_EQ(memo->isVisible(), remarkView);
        // The short waits let the window system deliver the state changes before visibility is
        // read.
        host->showMinimized();
        QTest::qWait(20);
        host->showNormal();
        QTest::qWait(20);
        EXPECT_EQ(memo->isVisible(), remarkView);
        // The button names the view that is not shown: the remark view offers the history, and the
        // history view offers the remark.
        EXPECT_EQ(button9->text(), remarkView ? QStringLiteral("查看消费(&B)") : QStringLiteral("查看备注(&B)"));
    }
}

TEST_F(ConsumptionWindowTest, UnusableCardShowsTheNoticeAndRefusesConsumptions)
{
    // Marks A001's card record unusable before the lookup.
    exec(QStringLiteral("UPDATE hyzkk SET kzt = '不可用' WHERE hykh = 'A001'"));
    lookup(fixture::kDiscountCard);
    // The notice is a widget returned by the page's Toast(), not a prompt box.
    ASSERT_NE(page->Toast(), nullptr);
    EXPECT_TRUE(page->Toast()->isVisible());
    EXPECT_EQ(page->Toast()->findChild<QLabel*>(QStringLiteral("ToastText"))->text(),
              QStringLiteral("该会员状态不可用，或已到期。"));
    EXPECT_TRUE(prompt.shown.isEmpty());  // a notice, not a box

    // The four refusals are expected in this call order: new consumption, modify, delete,
    // exchange.
    click("Button7");
    page->N3Click();
    page->N1Click();
    click("Button8");
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("该卡会员不可用，不能消费！"),
                                          QStringLiteral("该卡会员不可用，不能修改消费！"),
                                          QStringLiteral("该卡会员不可用，不能删除消费！"),
                                          QStringLiteral("该卡会员不可用，兑换商品！")}));

    // The remark still works; F2 appends the time.
    prompt.clear();
    // Button9 opens the remark view even for an unusable card.
    click("Button9");
    auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("bsSkinMemo1"));
    // On failure, prints the button text and the visibility of the editor's parent and of the
    // page, to show which one was hidden.
    EXPECT_TRUE(memo->isVisible()) << Child<QPushButton>(page, "Button9")->text().toStdString() << " " << memo->parentWidget()->isVisible() << page->isVisible();
    memo->setPlainText(QStringLiteral("常客"));
    // F2 appends a new line holding a time stamp to the existing remark text.
    QTest::keyClick(memo, Qt::Key_F2);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("常客\n2026-12-14 10:30:00"));
    // bsSkinButton4 saves the remark; bsSkinButton5 below returns to the history view, after which
    // Button9 again offers the remark.
    click("bsSkinButton4");
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT bzxx FROM hyxx WHERE hykh = 'A001'")).toString(),
              QStringLiteral("常客\n2026-12-14 10:30:00"));
    click("bsSkinButton5");
    EXPECT_EQ(Child<QPushButton>(page, "Button9")->text(), QStringLiteral("查看备注(&B)"));
}

// Another counter writes the member's remark, or deletes the member, between
// the lookup and "保  存": a save never drops the other counter's lines, never
// says "保存成功！" for a member that is gone, and keeps the editor's text.
TEST_F(ConsumptionWindowTest, RemarkSaveKeepsWhatTheOtherCounterWrote)
{
    // The refusal text for a stored remark that changed since it was read and now differs from the
    // editor.
    const QString refused = QStringLiteral("备注已被其他操作员修改，请重新查询会员后再保存！");
    // One save attempt per case, each against a member whose remark starts as 常客.
    struct Case {
        const char* name;
        const char* other;  // the other counter's statement (empty: none)
        const char* typed;  // the editor's text at the save
        QString message;
        const char* stored;  // bzxx afterwards (nullptr: the member is gone)
    };
    // These cases set the rules. A save succeeds when the stored remark is still what the lookup
    // read, or already equals the editor's text. It is refused when the other counter changed it
    // to anything else, even with the editor untouched. A deleted member gives a failure that
    // names the card.
    const Case cases[] = {
        {"nothing written there", "", "常客\n送货上门", QStringLiteral("保存成功！"), "常客\n送货上门"},
        {"a line added there", "UPDATE hyxx SET bzxx = '常客' || char(10) || '已退卡' WHERE hykh = 'A001'", "常客\n送货上门",
         refused, "常客\n已退卡"},
        {"a line added there, editor untouched", "UPDATE hyxx SET bzxx = '常客' || char(10) || '已退卡' WHERE hykh = 'A001'",
         "常客", refused, "常客\n已退卡"},
        {"the same text written there", "UPDATE hyxx SET bzxx = '常客' || char(10) || '送货上门' WHERE hykh = 'A001'",
         "常客\n送货上门", QStringLiteral("保存成功！"), "常客\n送货上门"},
        {"member deleted there", "DELETE FROM hyxx WHERE hykh = 'A001'", "常客\n送货上门",
         QStringLiteral("操作失败，数据未保存：会员“A001”已不存在"), nullptr},  // last: the member stays gone
    };
    auto* editor = page->findChild<QPlainTextEdit*>(QStringLiteral("bsSkinMemo1"));
    // Switches to the remark view once; every case reuses the same editor.
    click("Button9");  // the remark view

    // After a save the saved text counts as read: the next save goes through.
    exec(QStringLiteral("UPDATE hyxx SET bzxx = '常客' WHERE hykh = 'A001'"));
    lookup(fixture::kDiscountCard);
    // Two saves in a row with no new lookup. The second succeeds only if the first save's text
    // became the remembered value.
    for (const char* text : {"常客\n一", "常客\n一\n二"}) {
        editor->setPlainText(QString::fromUtf8(text));
        prompt.clear();
        click("bsSkinButton4");
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("保存成功！")});
        EXPECT_EQ(scalar(QStringLiteral("SELECT bzxx FROM hyxx WHERE hykh = 'A001'")).toString(), QString::fromUtf8(text));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the remark and looks the member up again, so the remembered value is
        // 常客.
        exec(QStringLiteral("UPDATE hyxx SET bzxx = '常客' WHERE hykh = 'A001'"));
        lookup(fixture::kDiscountCard);
        ASSERT_EQ(editor->toPlainText(), QStringLiteral("常客"));
        // An empty statement string means no other counter acts in this case.
        if (*c.other)
            ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.other)));
        editor->setPlainText(QString::fromUtf8(c.typed));
        prompt.clear();
        click("bsSkinButton4");
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_EQ(editor->toPlainText(), QString::fromUtf8(c.typed));  // refused or failed: kept
        // Only the refused case with edited text in the editor is captured as a screenshot.
        if (c.message == refused && editor->toPlainText() != QStringLiteral("常客"))
            Shoot(host.get(), QStringLiteral("consumption_remark_refused"));
        // For the deleted member there is no bzxx left to read, so its row count must be zero
        // instead.
        if (!c.stored) {
            EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh = 'A001'")), 0);
            continue;
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT bzxx FROM hyxx WHERE hykh = 'A001'")).toString(), QString::fromUtf8(c.stored));
    }
}

// Another counter deletes the member shown (with its consumptions) and an
// action here says "会员“…”已不存在" or finds its consumption gone: the page
// shows no member any more, so the next checkout is refused at once, before
// any dialog opens. The remark editor keeps the operator's text.
TEST_F(ConsumptionWindowTest, AMemberDeletedAtAnotherCounterLeavesThePage)
{
    // The notice for the vanished member and the prefix that failed writes put before it.
    const QString gone = QStringLiteral("会员“A001”已不存在");
    const QString failed = QStringLiteral("操作失败，数据未保存：");
    auto* memo = Child<QPlainTextEdit>(page, "bsSkinMemo1");
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList said;
    };
    // Each act runs after the member is gone, together with the boxes expected in order. Failed
    // writes carry the prefix; the checkout and the exchange give only the bare notice.
    const Case cases[] = {
        {"remark saved", [&] {
             memo->setPlainText(QStringLiteral("常客\n送货上门"));
             click("bsSkinButton4");
             EXPECT_EQ(memo->toPlainText(), QStringLiteral("常客\n送货上门"));
         }, {failed + gone}},
        {"consumption deleted", [&] {
             // Answers the delete question with Ok, so the delete is attempted.
             prompt.answers = {PromptAnswer::Ok};
             page->N1Click();
         }, {QStringLiteral("是否删除该消费信息？"), failed + gone}},
        {"consumption modified", [&] {
             // F5 tries to save the modification. If the dialog is still open, F4 closes it so its
             // modal loop ends.
             WorkModal([](QWidget* d) {
                 QTest::keyClick(d, Qt::Key_F5);
                 if (d->isVisible())
                     QTest::keyClick(d, Qt::Key_F4);
             });
             // The consumption row was deleted as well, so the modify names the consumption id
             // instead of the member.
             page->N3Click();
         }, {failed + QStringLiteral("消费记录“2026121410001”已不存在")}},
        {"checkout", [&] {
             WorkModal([](QWidget* d) {
                 QTest::keyClick(d, Qt::Key_F5);
                 if (d->isVisible())
                     QTest::keyClick(d, Qt::Key_F4);
             });
             click("Button7");
         }, {gone}},
        {"exchange record deleted: the dialog closes", [&] {
             // Stays true if the exchange dialog closes by itself after the failed delete;
             // otherwise F6 closes it so the case can finish.
             bool closedItself = true;
             WorkModal([&](QWidget* d) {
                 prompt.answers = {PromptAnswer::Ok};
                 // bsSkinButtonAction3 deletes the exchange record kept for A001, and Ok answers
                 // its question.
                 Child<QPushButton>(d, "bsSkinButtonAction3")->click();
                 if (d->isVisible()) {
                     closedItself = false;
                     QTest::keyClick(d, Qt::Key_F6);
                 }
             });
             click("Button8");
             EXPECT_TRUE(closedItself);
         }, {QStringLiteral("你确信要删除吗？"), gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // INSERT OR REPLACE restores the member, its card record and one consumption, whatever the
        // previous case left; the exchange records are then reset to exactly one.
        exec(QStringLiteral("INSERT OR REPLACE INTO hyxx (hykh, hyxm, klx, klxmc, kmc, hyjf) VALUES "
                            "('A001', '张三', '0', '折扣卡', '普通会员', 50)"));
        exec(QStringLiteral("INSERT OR REPLACE INTO hyzkk (hykh, kid, jf, kzt) VALUES ('A001', '01', 50, '可用')"));
        exec(QStringLiteral("INSERT OR REPLACE INTO xfxx (id, hykh, xfje, xfrq) VALUES ('2026121410001', 'A001', 5, "
                            "'2026-12-14 09:00:00')"));
        exec(QStringLiteral("DELETE FROM dhspjl"));
        exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh, dhrq, sl, dhjf) VALUES ('A001', 'X', '2026-12-01', 1, 1)"));
        // Clear first, then look up, so the page holds a fresh read of the restored member.
        click("Button4");
        lookup(fixture::kDiscountCard);
        ASSERT_EQ(model("DBGridEh2")->rowCount(), 1);
        // The other counter deletes the member, its card record and its consumptions, but not
        // dhspjl.
        for (const char* table : {"hyxx", "hyzkk", "xfxx"})  // its exchange records stay
            ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM %1 WHERE hykh = 'A001'").arg(QLatin1String(table))));
        prompt.clear();
        c.act();
        EXPECT_EQ(prompt.texts(), c.said);
        // After each act, whether it was refused or failed, the panel and the history must be
        // empty.
        for (const char* column : {"hykh", "hyxm", "klxmc", "kmc", "balance", "kzt"})
            EXPECT_TRUE(shown(column).isEmpty()) << column;
        EXPECT_EQ(model("DBGridEh2")->rowCount(), 0);

        // No checkout dialog opens for the member that is gone.
        QPointer<QWidget> opened;
        // This zero-delay timer fires inside any modal loop that Button7 starts, and it records
        // and closes that dialog. If no dialog opens, processEvents below fires it while no modal
        // is active, and opened stays null.
        QTimer::singleShot(0, [&] {
            if ((opened = QApplication::activeModalWidget()))
                opened->close();
        });
        prompt.clear();
        click("Button7");
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened.isNull());
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("不能增加消费，请选择会员")});
    }
}

TEST_F(ConsumptionWindowTest, RefusalsComeInTheirOrder)
{
    // Right before member.
    setRight(QStringLiteral("zjxf"), QStringLiteral("0"));
    // With no member shown, the rights refusal comes first, under the title 提示.
    click("Button7");
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("对不起，您没有该权限！")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));

    // Enter in an empty field opens the member list without the right; the buttons need it.
    prompt.clear();
    setRight(QStringLiteral("hycx"), QStringLiteral("0"));
    // Enter in an empty box opens the member list panel even with hycx withdrawn, and the list
    // holds four members.
    lookup(QString());
    EXPECT_TRUE(Child<QWidget>(page, "bsSkinPanel6")->isVisible());
    EXPECT_EQ(model("DBGridEh1")->rowCount(), 4);
    EXPECT_TRUE(prompt.shown.isEmpty());
    // Button2 and Button3 are each refused with one message.
    click("Button2");
    click("Button3");
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("对不起，您没有该权限！"), QStringLiteral("对不起，您没有该权限！")}));

    // The list's 确定 looks up its current row and hides the list.
    auto* list = Child<QTableView>(page, "DBGridEh1");
    // Row 1 of the list is B001; bsSkinButton6 looks it up and hides the list.
    list->setCurrentIndex(list->model()->index(1, 0));
    click("bsSkinButton6");
    EXPECT_EQ(shown("hykh"), QStringLiteral("B001"));
    EXPECT_FALSE(Child<QWidget>(page, "bsSkinPanel6")->isVisible());

    // A count card cannot have a consumption modified.
    prompt.clear();
    lookup(fixture::kCountCard);
    page->N3Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("计次卡不能修改消费！")});
}

// The keyboard comes back to the card box after the operator was elsewhere:
// the next card number typed replaces the last one instead of being appended.
TEST_F(ConsumptionWindowTest, TheNextCardNumberReplacesTheLastOne)
{
    // Two members whose card numbers are plain digits.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc) VALUES ('8001', '周一', '0', '折扣卡'), "
                        "('8002', '周二', '0', '折扣卡')"));
    auto* box = Child<QLineEdit>(page, "bsSkinEdit1");
    // Activates a window and waits until the window system reports it active, returning false if
    // that never happens.
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };
    struct Case {
        const char* name;
        std::function<void()> away;  // takes the keyboard from the window and gives it back
    };
    // Ways the keyboard leaves and comes back: not at all, a modal opened by Button8 and closed
    // with F6, another top-level window, and Tab focus from Button2.
    const Case cases[] = {
        {"the next customer at once", [] {}},
        {"a dialog closed", [&] {
             WorkModal([&](QWidget* d) {
                 EXPECT_TRUE(activate(d));
                 QTest::keyClick(d, Qt::Key_F6);
             });
             page->Button8Click();
             EXPECT_TRUE(activate(host.get()));  // as the window system hands it back
         }},
        {"another window, then this one again", [&] {
             QWidget other;
             other.show();
             EXPECT_TRUE(activate(&other));
             EXPECT_TRUE(activate(host.get()));
         }},
        {"Tab round to the box", [&] {
             Child<QPushButton>(page, "Button2")->setFocus(Qt::TabFocusReason);
             box->setFocus(Qt::BacktabFocusReason);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(activate(host.get()));
        // Mouse focus, a cleared box, then 8001 typed key by key and looked up.
        box->setFocus(Qt::MouseFocusReason);
        box->clear();
        QTest::keyClicks(box, QStringLiteral("8001"));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(shown("hykh"), QStringLiteral("8001"));
        c.away();
        // Focus must be back in the card box before typing starts.
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QTest::keyClicks(box, QStringLiteral("8002"));
        QTest::keyClick(box, Qt::Key_Return);
        // Typing 8002 must replace 8001, so the box's text has to be selected when focus comes
        // back; appending would give 80018002.
        EXPECT_EQ(box->text(), QStringLiteral("8002"));
        EXPECT_EQ(shown("hykh"), QStringLiteral("8002"));
    }
    // A click into the box places the cursor there: nothing is selected for it.
    Child<QPushButton>(page, "Button2")->setFocus();
    // A mouse click must not select, so the select-on-return rule applies only to focus handed
    // back.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box));
    EXPECT_FALSE(box->hasSelectedText());
}

TEST_F(ConsumptionWindowTest, CheckoutDialogReceivesTheMemberValues)
{
    // Stored-value card B001. The dialog's labels are read inside its modal loop, and F4 then
    // closes it.
    lookup(fixture::kStoredCard);
    QStringList seen;
    WorkModal([&](QWidget* d) {
        for (const char* n : {"bsSkinStdLabel12", "bsSkinStdLabel17", "bsSkinStdLabel21", "bsSkinStdLabel22",
                              "bsSkinStdLabel23", "bsSkinStdLabel25", "bsSkinStdLabel26", "bsSkinStdLabel27",
                              "bsSkinStdLabel11", "Labelzkl"})
            seen << Child<QLabel>(d, n)->text();
        QTest::keyClick(d, Qt::Key_F4);
    });
    click("Button7");
    // Expected label texts, listed in the order the names are read above.
    EXPECT_EQ(seen, (QStringList{"B001", "李四", "普通会员0.95折", "卡内余额：", "300", "消费次数：", "0", "500",
                                 "普通会员", "0.95"}));
    // Closing with F4 leaves ConsumeResultFlag false.
    EXPECT_FALSE(ConsumeResultFlag);
}

}  // namespace
