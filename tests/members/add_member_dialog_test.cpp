// The add-member dialog driven by keys, through the payment dialog.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/shared_values.h"
#include "db_fixture.h"
#include "member_test_helpers.h"
#include "members/add_member_dialog.h"
#include "modal.h"

namespace {

class AddMemberDialogTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the member level and the stored-value tiers are written
        // into the fresh test database.
        DbTest::SetUp();
        AddMemberLevel();
        AddStoredValueTiers();
        // The dialog sets ResultFlag and LastCardNo when a save succeeds. Both are reset here so
        // each test sees only what its own dialog set.
        ResultFlag = false;
        LastCardNo.clear();
    }

    // Picks the card type by arrow keys: 0 discount, 1 stored value, 2 count card.
    static void pickCardType(QWidget* w, int index)
    {
        // Uses key presses rather than setCurrentIndex, so the combo box reacts as it would to a
        // user. The loop only moves down, so a box already at or past the index gets no key.
        auto* box = Child<QComboBox>(w, "bsSkinComboBox6");
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
    }
    // A stored-value card N100 for 张三, password 123, deposit 100.
    static void typeNewStoredValueCard(QWidget* w)
    {
        // Types the same card as the first test, without its label checks and birthday. It serves
        // tests that only need a valid stored-value card to reach the payment.
        TypeInto(w, "edtCardNo", QStringLiteral("N100"));
        TypeInto(w, "edtName", QStringLiteral("张三"));
        pickCardType(w, 1);
        TypeInto(w, "edtPassword", QStringLiteral("123"));
        TypeInto(w, "edtPassword2", QStringLiteral("123"));
        TypeInto(w, "edtDeposit", QStringLiteral("100"));
    }
};

TEST_F(AddMemberDialogTest, StoredValueCardPaysItsDepositAndOpensTheAccount)
{
    // WorkModal is set up before exec, so its lambda drives the dialog while exec blocks. The
    // results are checked after exec returns.
    TFormTJHY dlg;
    QString due;
    // This starts true, so the final check fails unless the lambda reaches the line that measures
    // it.
    bool enterSaved = true;
    WorkModal([&](QWidget* w) {
        ASSERT_EQ(w, &dlg);
        TypeInto(w, "edtCardNo", QStringLiteral("N100"));
        TypeInto(w, "edtName", QStringLiteral("张三"));
        pickCardType(w, 1);
        // With the stored-value type picked, the labels show the tier: a payment of 100 puts 110
        // on the card. This matches the knje and dqje of 110 checked below.
        EXPECT_EQ(Child<QLabel>(w, "lblTierCaption")->text(), QStringLiteral("优惠方式："));
        EXPECT_EQ(Child<QLabel>(w, "lblTierDescription")->text(), QStringLiteral("交费100元实际存入卡中110元"));
        EXPECT_EQ(Child<QLabel>(w, "lblRate8")->text(), QStringLiteral("1折"));
        TypeInto(w, "edtPassword", QStringLiteral("123"));
        TypeInto(w, "edtPassword2", QStringLiteral("123"));
        TypeInto(w, "edtDeposit", QStringLiteral("-100"));  // the minus sign is dropped
        EXPECT_EQ(Child<QLineEdit>(w, "edtDeposit")->text(), QStringLiteral("100"));
        // The birthday typed as 19900507 is stored as csrq 1990-05-07. Its month and day become
        // the tx row's txsj of 0507.
        TypeInto(w, "bsSkinDateEdit3", QStringLiteral("19900507"));
        // Return in the deposit field must not save. enterSaved stays false only if the dialog is
        // still the active modal widget and hyxx is still empty.
        QTest::keyClick(Child<QLineEdit>(w, "edtDeposit"), Qt::Key_Return);
        enterSaved = QApplication::activeModalWidget() != w || count("hyxx") != 0;
        // This is arranged before the F5 that opens the payment dialog. It answers that dialog
        // with F5 and records the amount due into due.
        AnswerPayment(Qt::Key_F5, &due);
        QTest::keyClick(Child<QLineEdit>(w, "edtName"), Qt::Key_F5);
    });
    // exec returns 1 when a save closes the dialog. Cancelling with F4 in the other tests gives 0.
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_FALSE(enterSaved);
    EXPECT_EQ(due, QStringLiteral("100"));
    EXPECT_TRUE(ResultFlag);
    EXPECT_EQ(LastCardNo, QStringLiteral("N100"));
    EXPECT_TRUE(prompt.saw(QStringLiteral("现金付款100是否确定？")));
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("添加成功！"));
    EXPECT_EQ(prompt.shown.last().title, QStringLiteral("正确"));
    EXPECT_DOUBLE_EQ(scalar("SELECT knje FROM hyxx WHERE hykh = 'N100'").toDouble(), 110);
    EXPECT_EQ(scalar("SELECT csrq FROM hyxx WHERE hykh = 'N100'").toString(), QStringLiteral("1990-05-07"));
    EXPECT_DOUBLE_EQ(scalar("SELECT dqje FROM hyczk WHERE hykh = 'N100'").toDouble(), 110);
    // 100 is paid in cash (xj) while the card holds 110, the difference coming from the tier shown
    // above.
    EXPECT_DOUBLE_EQ(scalar("SELECT xj FROM hyjf WHERE hykh = 'N100'").toDouble(), 100);
    EXPECT_EQ(scalar("SELECT txsj FROM tx WHERE hykh = 'N100'").toString(), QStringLiteral("0507"));
}

// Two counters add the same new card number: the other one saves while this
// one's payment dialog is up, and this save then says "会员卡号重复！" (not the
// database's own words) and writes nothing; the dialog stays open.
TEST_F(AddMemberDialogTest, TheSameCardAddedAtAnotherCounterDuringThePaymentIsADuplicate)
{
    TFormTJHY dlg;
    bool stayedOpen = false;
    WorkModal([&](QWidget* w) {
        typeNewStoredValueCard(w);
        WorkModal([&](QWidget* pay) {
            // The other counter writes the lower-case 'n100' while the payment is up. This
            // counter's 'N100' still counts as a duplicate, so the duplicate check ignores case.
            EXPECT_TRUE(execAsAnotherCounter(
                QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc) VALUES ('n100', '李四', '0', '折扣卡')")));
            QTest::keyClick(pay, Qt::Key_F5);
        });
        // F5 opens the payment dialog. The inner WorkModal answers it with F5 after the other
        // counter's insert.
        QTest::keyClick(w, Qt::Key_F5);
        stayedOpen = QApplication::activeModalWidget() == w;
        // F4 closes the dialog that stayed open, so exec returns 0.
        QTest::keyClick(w, Qt::Key_F4);
    });
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.shown.last().title, QStringLiteral("错误"));
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("会员卡号重复！"));
    EXPECT_FALSE(ResultFlag);
    // Only the other counter's row remains, and no hyczk or hyjf row was written for N100.
    EXPECT_EQ(count("hyxx"), 1);
    EXPECT_EQ(scalar("SELECT hyxm FROM hyxx").toString(), QStringLiteral("李四"));
    EXPECT_EQ(count("hyczk"), 0);
    EXPECT_EQ(count("hyjf"), 0);
}

TEST_F(AddMemberDialogTest, RefusalsComeBeforeThePaymentAndACancelledPaymentWritesNothing)
{
    TFormTJHY dlg;
    bool paymentOpenedOnRefusal = false;
    WorkModal([&](QWidget* w) {
        TypeInto(w, "edtCardNo", QStringLiteral("C100"));
        TypeInto(w, "edtName", QStringLiteral("李四"));
        // Index 2 is the count card. Its labels say a payment of 100 buys 10 uses.
        pickCardType(w, 2);
        EXPECT_EQ(Child<QLabel>(w, "lblTierCaption")->text(), QStringLiteral("计次模式："));
        EXPECT_EQ(Child<QLabel>(w, "lblTierDescription")->text(), QStringLiteral("交费100元可消费10次"));
        // 150 is not a multiple of 100, so F5 is refused before any payment.
        TypeInto(w, "edtDeposit", QStringLiteral("150"));
        // a payment dialog here would fail the test: it would stay open
        QTest::keyClick(w, Qt::Key_F5);
        paymentOpenedOnRefusal = QApplication::activeModalWidget() != w;
        EXPECT_EQ(prompt.texts().value(0), QStringLiteral("储值金额：150必须是100的倍数"));
        EXPECT_EQ(prompt.shown.value(0).title, QStringLiteral("提示"));

        TypeInto(w, "edtDeposit", QStringLiteral("300"));
        // F4 cancels the payment. Nothing is written, the dialog stays open and the deposit is
        // kept, so F5 can be pressed again.
        AnswerPayment(Qt::Key_F4, nullptr);
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_EQ(count("hyxx"), 0);
        EXPECT_EQ(count("hyczk"), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(Child<QLineEdit>(w, "edtDeposit")->text(), QStringLiteral("300"));

        // pressed again: checks and payment run again, and this time it is paid
        AnswerPayment(Qt::Key_F5, nullptr);
        QTest::keyClick(w, Qt::Key_F5);
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_FALSE(paymentOpenedOnRefusal);
    // 300 paid at 10 uses per 100 gives knje 30: 300 / 100 × 10.
    EXPECT_DOUBLE_EQ(scalar("SELECT knje FROM hyxx WHERE hykh = 'C100'").toDouble(), 30);
    // There is a single hyjf row: only the paid attempt wrote one, not the cancelled one.
    EXPECT_EQ(count("hyjf"), 1);
}

// A pasted card number past the limit reaches the check whole, which refuses
// it; nothing is cut silently and nothing is written.
TEST_F(AddMemberDialogTest, PastedCardNumberPastTheLimitIsRefusedNotCut)
{
    TFormTJHY dlg;
    WorkModal([&](QWidget* w) {
        auto* card = Child<QLineEdit>(w, "edtCardNo");
        // 31 digits come in through the clipboard, and the field keeps all 31. The limit is
        // therefore enforced by the save, not by the field.
        QApplication::clipboard()->setText(QString(31, QLatin1Char('7')));
        card->setFocus();
        QTest::keySequence(card, QKeySequence::Paste);
        EXPECT_EQ(card->text().size(), 31);
        TypeInto(w, "edtName", QStringLiteral("张三"));
        QTest::keyClick(w, Qt::Key_F5);
        // The length error is the only prompt, so no payment or success came before it.
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员卡号不能超过30位！")});
        EXPECT_EQ(prompt.shown.value(0).title, QStringLiteral("错误"));
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        // Thirty digits are a card number.
        card->setText(QString(30, QLatin1Char('7')));
        // The default card type, index 0, is the discount card, which needs no payment. F5
        // therefore saves directly and exec returns 1.
        QTest::keyClick(w, Qt::Key_F5);
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("添加成功！"));
    EXPECT_EQ(count("hyxx"), 1);
    EXPECT_EQ(count("hyxx", "length(hykh) = 30"), 1);
}

TEST_F(AddMemberDialogTest, ReferrerSearchListsEveryMemberEachTimeItOpens)
{
    // There are two members, and only one of them has 王 in its name.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('R1', '王五'), ('R2', '李四')"));
    TFormTJHY dlg;
    WorkModal([&](QWidget* w) {
        auto* grid = Child<QTableView>(w, "grdReferrer");
        QTest::mouseClick(Child<QPushButton>(w, "btnFindReferrer"), Qt::LeftButton);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        TypeInto(w, "edtReferrerSearch", QStringLiteral("王"));
        QTest::mouseClick(Child<QPushButton>(w, "btnReferrerQuery"), Qt::LeftButton);
        // The query narrows the list to the single match.
        EXPECT_EQ(grid->model()->rowCount(), 1);
        QTest::mouseClick(Child<QPushButton>(w, "btnReferrerClose"), Qt::LeftButton);
        // opened again: every member, not what the last search left
        QTest::mouseClick(Child<QPushButton>(w, "btnFindReferrer"), Qt::LeftButton);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        // Reopening also empties the search field, not just the grid.
        EXPECT_TRUE(Child<QLineEdit>(w, "edtReferrerSearch")->text().isEmpty());
        QTest::keyClick(w, Qt::Key_F4);
    });
    EXPECT_EQ(dlg.exec(), 0);
}

// The referrer earns points, and another counter deletes the referrer: before
// the save it is refused before any payment; during the payment the member is
// opened (the money is taken) and the success says the referrer got nothing.
TEST_F(AddMemberDialogTest, AReferrerDeletedAtAnotherCounterIsRefusedOrSaidInTheSuccess)
{
    // These settings are made once for both cases. Each case rebuilds hyxx below.
    exec(QStringLiteral("UPDATE Njfsz SET qyjsrjf = 1, jsrjf = 5"));
    struct Case {
        const char* name;
        bool duringPayment;
        QStringList texts;
        int opened;
    };
    const Case cases[] = {
        {"before the save", false, {"介绍人“R1”已不存在"}, 0},
        {"during the payment", true, {"现金付款100是否确定？", "添加成功！\n介绍人“R1”已不存在，介绍人积分未增加"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with only R1, so the count checks do not see the previous case's N100.
        exec(QStringLiteral("DELETE FROM hyxx"));
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, hyjf) VALUES ('R1', '王五', '折扣卡', 10)"));
        const QString deleteReferrer = QStringLiteral("DELETE FROM hyxx WHERE hykh = 'R1'");
        // The prompts are cleared per case because their texts are compared in full.
        prompt.clear();
        TFormTJHY dlg;
        WorkModal([&](QWidget* w) {
            typeNewStoredValueCard(w);
            TypeInto(w, "edtReferrer", QStringLiteral("R1"));
            if (c.duringPayment)
                WorkModal([&](QWidget* pay) {
                    EXPECT_TRUE(execAsAnotherCounter(deleteReferrer));
                    QTest::keyClick(pay, Qt::Key_F5);
                });
            else
                EXPECT_TRUE(execAsAnotherCounter(deleteReferrer));
            QTest::keyClick(w, Qt::Key_F5);
            // Only the refusal leaves the dialog up, and F4 then closes it. After a success the
            // dialog has already closed itself.
            if (QApplication::activeModalWidget() == w)
                QTest::keyClick(w, Qt::Key_F4);
        });
        dlg.exec();
        EXPECT_EQ(prompt.texts(), c.texts);
        // The new member keeps fid R1 and knje 110 even though R1 is gone.
        EXPECT_EQ(count("hyxx", "hykh = 'N100' AND fid = 'R1' AND knje = 110"), c.opened);
        // A hyjf row exists only when the payment was taken.
        EXPECT_EQ(count("hyjf"), c.opened);
    }
}

TEST_F(AddMemberDialogTest, DiscountCardNeedsNoPaymentAndF4Cancels)
{
    // R1 is a discount-card member with 王 in its name, so the search panel finds it.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc) VALUES ('R1', '王五', '折扣卡', '普通会员')"));
    {
        TFormTJHY dlg;
        WorkModal([&](QWidget* w) {
            TypeInto(w, "edtCardNo", QStringLiteral("D100"));
            TypeInto(w, "edtName", QStringLiteral("赵六"));
            auto* level = Child<QComboBox>(w, "bsSkinComboBox7");
            level->setFocus();
            // One Down moves to the level after the first one. That level's kid of '01' is checked
            // after the save.
            QTest::keyClick(level, Qt::Key_Down);
            EXPECT_EQ(Child<QLabel>(w, "lblRate7")->text(), QStringLiteral("0.95折"));
            // referrer through the search panel
            QTest::mouseClick(Child<QPushButton>(w, "btnFindReferrer"), Qt::LeftButton);
            TypeInto(w, "edtReferrerSearch", QStringLiteral("王"));
            // Return in the search field runs the query, as btnReferrerQuery does in the previous
            // test.
            QTest::keyClick(Child<QLineEdit>(w, "edtReferrerSearch"), Qt::Key_Return);
            auto* grid = Child<QWidget>(w, "grdReferrer");
            grid->setFocus();
            // Down then Return picks the row and fills edtReferrer with that member's card number.
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_EQ(Child<QLineEdit>(w, "edtReferrer")->text(), QStringLiteral("R1"));
            QTest::keyClick(w, Qt::Key_F5);
        });
        EXPECT_EQ(dlg.exec(), 1);
    }
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("添加成功！")});
    EXPECT_EQ(scalar("SELECT kid FROM hyzkk WHERE hykh = 'D100'").toString(), QStringLiteral("01"));
    EXPECT_EQ(scalar("SELECT fid FROM hyxx WHERE hykh = 'D100'").toString(), QStringLiteral("R1"));
    // A discount card takes no payment, so no hyjf row is written.
    EXPECT_EQ(count("hyjf"), 0);

    // ResultFlag is set to true first, so the check below proves that F4 clears it rather than
    // leaving it unchanged.
    ResultFlag = true;
    TFormTJHY dlg;
    WorkModal([&](QWidget* w) {
        TypeInto(w, "edtCardNo", QStringLiteral("D200"));
        QTest::keyClick(w, Qt::Key_F4);
    });
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_FALSE(ResultFlag);
    EXPECT_EQ(count("hyxx", "hykh = 'D200'"), 0);
}

TEST_F(AddMemberDialogTest, AFailedSaveSaysSoAndKeepsTheDialogOpen)
{
    // This temp trigger aborts every insert into tx, which happens after the member rows are
    // written. Empty hyxx and hyzkk afterwards show the save is all or nothing.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_tx BEFORE INSERT ON tx BEGIN SELECT RAISE(ABORT, 'tx broken'); END"));
    TFormTJHY dlg;
    bool stayedOpen = false;
    WorkModal([&](QWidget* w) {
        TypeInto(w, "edtCardNo", QStringLiteral("D300"));
        TypeInto(w, "edtName", QStringLiteral("孙七"));
        QTest::keyClick(w, Qt::Key_F5);
        stayedOpen = QApplication::activeModalWidget() == w;
        QTest::keyClick(w, Qt::Key_F4);
    });
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(stayedOpen);
    // Exactly one prompt is shown: no success message came before the error.
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    EXPECT_FALSE(ResultFlag);
    EXPECT_EQ(count("hyxx"), 0);
    EXPECT_EQ(count("hyzkk"), 0);
}

}  // namespace
