// The payment dialog driven through its widgets and keys, as an opener uses it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/shared_values.h"
#include "data/formats.h"
#include "payment/payment_dialog.h"
#include "db_fixture.h"
#include "modal.h"

namespace {

// Fixture that opens the payment dialog modally for each test on a fresh DbTest database, then
// checks the shared payment values the dialog leaves behind.
class PaymentDialogTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Every payment string is seeded with "x", which matches neither "0" nor any amount, so
        // each later expectation on these values shows that the dialog wrote them.
        PayConfirmed = true;  // an opener resets it
        PayMethod = PayCash = PayStoredCard = PayCreditCard = PayVoucher = QStringLiteral("x");
    }

    // Opens the dialog, runs fn on it; fn must end with F5 accepted or F4. A
    // balance given is that of card B001, which holds the same unless the test
    // changes it.
    bool run(const QString& due, const QString& balance, std::function<void(QWidget*)> fn)
    {
        // An empty balance means no member card: the B001 row is left alone and an empty card
        // number is passed, which leaves the stored-card choice disabled (see
        // WithoutABalanceTheCardCannotBeChosen).
        if (!balance.isEmpty()) {
            // Deleting before inserting leaves exactly one B001 row, whatever an earlier step put
            // there.
            exec(QStringLiteral("DELETE FROM hyxx WHERE hykh = 'B001'"));
            // The balance is parsed by Money and stored as a double in knje, so "30" is stored as
            // 30.0.
            exec(QStringLiteral("INSERT INTO hyxx (hykh, klx, knje) VALUES ('B001', '1', ?)"),
                 {Money::parse(balance).toDouble()});
        }
        // The work is armed before the dialog opens, because RunPaymentDialog does not return
        // until fn has closed the dialog with an accepted F5 or with F4.
        WorkModal(std::move(fn));
        // The result is the dialog's answer: true only when F5 was confirmed.
        return RunPaymentDialog(nullptr, due, balance, balance.isEmpty() ? QString() : QStringLiteral("B001"));
    }

    // These helpers find children by object name; press sends the key to the dialog itself, so the
    // F-key shortcuts are handled at dialog level rather than by the focused field.
    static QLineEdit* edit(QWidget* d, const char* name) { return Child<QLineEdit>(d, name); }
    static QString label(QWidget* d, const char* name) { return Child<QLabel>(d, name)->text(); }
    static void press(QWidget* d, Qt::Key key) { QTest::keyClick(d, key); }
};

// For due 100 and no card, each single method maps its radio button to the PayMethod code ("1"
// cash, "3" credit card, "4" voucher) and to the name shown on bsSkinStdLabel8. That name then
// starts the confirmation text, followed by the due.
TEST_F(PaymentDialogTest, EachSingleMethodConfirmsWithItsNameAndDue)
{
    struct Case {
        const char* radio;
        const char* method;
        const char* name;
    };
    const Case cases[] = {
        {"bsSkinCheckRadioBox1", "1", "现金付款"},
        {"bsSkinCheckRadioBox2", "3", "信用卡付款"},
        {"bsSkinCheckRadioBox3", "4", "代金券付款"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt log collects boxes across the loop's iterations, so it is cleared to keep the
        // count for each case at one.
        prompt.clear();
        const bool ok = run(QStringLiteral("100"), {}, [&](QWidget* d) {
            QTest::mouseClick(Child<QRadioButton>(d, c.radio), Qt::LeftButton);
            EXPECT_EQ(label(d, "bsSkinStdLabel8"), QString::fromUtf8(c.name));
            // Nothing is typed, so the tendered amount starts at the due and the change is 0.
            EXPECT_EQ(label(d, "bsSkinStdLabel6"), QStringLiteral("0"));
            press(d, Qt::Key_F5);
        });
        EXPECT_TRUE(ok);
        // Exactly one box means that no error box came before the confirmation.
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("系统提示"));
        EXPECT_EQ(prompt.shown[0].text, QString::fromUtf8(c.name) + QStringLiteral("100是否确定？"));
        EXPECT_EQ(PayMethod, QString::fromLatin1(c.method));
        // A single method still sets every combined part to "0", including the part of its own
        // kind, such as PayCash for cash.
        for (const QString* part : {&PayCash, &PayStoredCard, &PayCreditCard, &PayVoucher})
            EXPECT_EQ(*part, QStringLiteral("0"));
        // The tendered amount defaults to the due, so 100 is recorded with change 0.
        EXPECT_EQ(TenderedAmount, QStringLiteral("100"));
        EXPECT_EQ(ChangeAmount, QStringLiteral("0"));
    }
}

// With a due of 99.9 and 100 typed, the change shows exactly 0.1.
TEST_F(PaymentDialogTest, ChangeIsExactAndTypedByKeys)
{
    const bool ok = run(QStringLiteral("99.9"), {}, [&](QWidget* d) {
        QLineEdit* tendered = edit(d, "bsSkinNumericEdit3");
        // Selecting all first makes the typed digits replace the prefilled due instead of being
        // added to it.
        tendered->selectAll();
        QTest::keyClicks(tendered, QStringLiteral("100"));
        EXPECT_EQ(label(d, "bsSkinStdLabel6"), QStringLiteral("0.1"));
        // No minus sign, no second point: dropped with a beep.
        QTest::keyClicks(tendered, QStringLiteral("-a."));
        // Trace: "-" and "a" are dropped (2 beeps), the first "." is accepted and gives "100.",
        // and this second point is dropped (3rd beep).
        QTest::keyClick(tendered, Qt::Key_Period);
        EXPECT_EQ(tendered->text(), QStringLiteral("100."));
        EXPECT_EQ(prompt.beeps, 3);
        // Enter moves on and never confirms.
        press(d, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(prompt.shown.isEmpty());
        press(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ChangeAmount, QStringLiteral("0.1"));
    // The tendered text is kept exactly as typed, trailing point included, while the change was
    // computed as 0.1.
    EXPECT_EQ(TenderedAmount, QStringLiteral("100."));
}

TEST_F(PaymentDialogTest, RefusalsKeepTheDialogOpen)
{
    // Too little tendered; then the question cancelled; then F4.
    prompt.answers = {PromptAnswer::Ok, PromptAnswer::Cancel};
    // The queued answers are used in order: Ok closes the error box, and Cancel answers the
    // confirmation question.
    bool stillOpen = false;
    const bool ok = run(QStringLiteral("100"), {}, [&](QWidget* d) {
        QLineEdit* tendered = edit(d, "bsSkinNumericEdit3");
        // Setting 80 against a due of 100 makes the change -20, so F5 is refused with an error
        // box.
        tendered->setText(QStringLiteral("80"));
        press(d, Qt::Key_F5);
        EXPECT_EQ(prompt.texts().value(0), QStringLiteral("实收金额不能小于应收金额！"));
        EXPECT_EQ(prompt.shown.value(0).title, QStringLiteral("错误"));
        // An emptied field keeps the last change, and F5 judges by it.
        tendered->clear();
        // -20 is 80 minus 100, the change computed from the last text before the field was
        // cleared.
        EXPECT_EQ(label(d, "bsSkinStdLabel6"), QStringLiteral("-20"));
        tendered->setText(QStringLiteral("100"));
        press(d, Qt::Key_F5);  // question answered Cancel
        // Cancelling the question leaves the dialog open, and this is recorded before F4 closes
        // it.
        stillOpen = d->isVisible();
        press(d, Qt::Key_F4);
    });
    EXPECT_TRUE(stillOpen);
    // F4 closes without accepting: the result is false and PayConfirmed, seeded true, has been set
    // to false.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(PayConfirmed);
    // Only the two boxes appear: the refusal and the cancelled question; F4 adds none.
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("实收金额不能小于应收金额！"),
                                          QStringLiteral("现金付款100是否确定？")}));
}

// With a balance of 30 below the due of 50, the dialog opens on combined payment with the parts
// panel shown and the card part prefilled with the whole balance, so 20 in cash completes the 50.
TEST_F(PaymentDialogTest, ShortBalanceOpensOnCombinedWithTheBalance)
{
    const bool ok = run(QStringLiteral("50"), QStringLiteral("30"), [&](QWidget* d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "bsSkinCheckRadioBox5")->isChecked());
        EXPECT_TRUE(Child<QWidget>(d, "bsSkinPanel1")->isVisible());
        EXPECT_EQ(label(d, "bsSkinStdLabel8"), QStringLiteral("联合付款"));
        EXPECT_EQ(edit(d, "bsSkinCurrencyEdit2")->text(), QStringLiteral("30"));
        QTest::keyClicks(edit(d, "bsSkinCurrencyEdit1"), QStringLiteral("20"));
        press(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    // The combined confirmation asks one question and states no amount.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("是否确定联合结账？")});
    EXPECT_EQ(PayMethod, QStringLiteral("5"));
    EXPECT_EQ(PayCash, QStringLiteral("20"));
    EXPECT_EQ(PayStoredCard, QStringLiteral("30"));
    EXPECT_EQ(PayCreditCard, QStringLiteral("0"));
    EXPECT_EQ(PayVoucher, QStringLiteral("0"));
}

// With a balance equal to the due (50 and 50), the dialog opens on stored-value payment and hides
// the parts panel.
TEST_F(PaymentDialogTest, EnoughBalanceOpensOnStoredValue)
{
    const bool ok = run(QStringLiteral("50"), QStringLiteral("50"), [&](QWidget* d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "bsSkinCheckRadioBox4")->isChecked());
        EXPECT_FALSE(Child<QWidget>(d, "bsSkinPanel1")->isVisible());
        press(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("储值卡付款50是否确定？")});
    // Stored value is method "2", and the whole due goes to PayStoredCard.
    EXPECT_EQ(PayMethod, QStringLiteral("2"));
    EXPECT_EQ(PayStoredCard, QStringLiteral("50"));
}

// In combined mode the question is asked before the card and sum checks, so each refused combined
// F5 below shows two boxes: the question, then the refusal.
TEST_F(PaymentDialogTest, StoredValueBeyondTheBalanceIsRefused)
{
    const bool ok = run(QStringLiteral("50"), QStringLiteral("30"), [&](QWidget* d) {
        // The whole due on the card.
        QTest::mouseClick(Child<QRadioButton>(d, "bsSkinCheckRadioBox4"), Qt::LeftButton);
        // 50 on a card holding 30 is refused before any question is asked.
        press(d, Qt::Key_F5);
        // Combined with more on the card than it holds.
        QTest::mouseClick(Child<QRadioButton>(d, "bsSkinCheckRadioBox5"), Qt::LeftButton);
        edit(d, "bsSkinCurrencyEdit2")->setText(QStringLiteral("40"));
        edit(d, "bsSkinCurrencyEdit1")->setText(QStringLiteral("10"));
        // 40 + 10 adds up to 50, but 40 is more than the balance of 30: question, then refusal.
        press(d, Qt::Key_F5);
        // Parts that do not add up.
        edit(d, "bsSkinCurrencyEdit2")->setText(QStringLiteral("30"));
        edit(d, "bsSkinCurrencyEdit1")->setText(QStringLiteral("10"));
        // 30 + 10 = 40, which is not the due of 50: question, then the sum refusal; the dialog
        // stays open.
        press(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        press(d, Qt::Key_F4);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("储值卡余额不足！"), QStringLiteral("是否确定联合结账？"),
                                          QStringLiteral("储值卡余额不足！"), QStringLiteral("是否确定联合结账？"),
                                          QStringLiteral("实收金额不等于应收金额！")}));
    // The balance refusal is shown as an error box.
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
}

TEST_F(PaymentDialogTest, WithoutABalanceTheCardCannotBeChosen)
{
    // With no balance, the card radio and the card part are both disabled.
    const bool ok = run(QStringLiteral("0"), {}, [&](QWidget* d) {
        EXPECT_FALSE(Child<QRadioButton>(d, "bsSkinCheckRadioBox4")->isEnabled());
        EXPECT_FALSE(edit(d, "bsSkinCurrencyEdit2")->isEnabled());
        // Combined with every part empty is accepted only for a due of 0.
        QTest::mouseClick(Child<QRadioButton>(d, "bsSkinCheckRadioBox5"), Qt::LeftButton);
        // Empty parts count as 0, and they add up to the due of 0, so the payment is accepted with
        // PayCash "0".
        press(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(PayMethod, QStringLiteral("5"));
    EXPECT_EQ(PayCash, QStringLiteral("0"));
}

// 10.1 + 20.2 is checked against 30.3 with a fixed-point sum and must be accepted as exactly
// equal.
TEST_F(PaymentDialogTest, FixedPointSumOfParts)
{
    const bool ok = run(QStringLiteral("30.3"), {}, [&](QWidget* d) {
        QTest::mouseClick(Child<QRadioButton>(d, "bsSkinCheckRadioBox5"), Qt::LeftButton);
        edit(d, "bsSkinCurrencyEdit1")->setText(QStringLiteral("10.1"));
        edit(d, "bsSkinCurrencyEdit3")->setText(QStringLiteral("20.2"));
        press(d, Qt::Key_F5);
    });
    EXPECT_TRUE(ok);
    // bsSkinCurrencyEdit3 holds the credit-card part.
    EXPECT_EQ(PayCreditCard, QStringLiteral("20.2"));
}

}  // namespace
