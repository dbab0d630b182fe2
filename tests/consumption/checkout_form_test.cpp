// One whole checkout driven by keys, from the consumption window to the closed
// dialog, and the dialog's behaviour when the settlement fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/ini_file.h"
#include "app/receipt_settings.h"
#include "app/shared_values.h"
#include "consumption/receipt.h"
#include "consumption_page_fixture.h"
#include "modal.h"
#include "screenshot.h"

namespace {

class CheckoutFormTest : public ConsumptionPageTest {
protected:
    // Every checkout prints one text receipt to device.
    void printReceiptsTo(const QString& device)
    {
        // Writes the device into huiyuan.ini in the program directory and saves the receipt
        // settings beside it. A failed ASSERT here leaves only this helper, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        IniFile install(programDir() + QStringLiteral("huiyuan.ini"));
        install.setValue(QStringLiteral("receipt"), QStringLiteral("device"), device);
        ASSERT_TRUE(install.save());
        ReceiptSettings receipt;
        receipt.printByDefault = QStringLiteral("Y");
        receipt.mode = QStringLiteral("0");
        receipt.copies = QStringLiteral("1");
        ASSERT_TRUE(receipt.save(programDir()));
    }
    // Types a goods code, picks it by Enter and adds q of it by keys. An added line
    // opens the commission dialog: shares (if given) works it, then "确定" closes it.
    // A refused line (refused) opens none.
    static void addByKeys(QWidget* d, const QString& code, const QString& q,
                          std::function<void(QWidget*)> shares = {}, bool refused = false)
    {
        // The handler is registered before the keys that add the line, because the commission
        // dialog opens modally during the final Space press and blocks until it is closed. A
        // refused line opens no dialog, so no handler is registered for one.
        if (!refused)
            WorkModal([shares](QWidget* c) {
                // The object name checks that the modal caught is the commission dialog and not a
                // prompt.
                EXPECT_EQ(c->objectName(), QStringLiteral("TFrmYGTC"));
                if (shares)
                    shares(c);
                Child<QPushButton>(c, "bsSkinButton3")->click();
            });
        // Key clicks and focusWidget checks act on the active window. After an earlier modal has
        // closed, d may not be active yet, so it is activated and waited for first.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* search = Child<QLineEdit>(d, "bsSkinEdit1");
        // Clearing the field keeps a code typed by an earlier call from being prefixed to this
        // one.
        search->clear();
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);  // the goods list takes the focus
        // The streamed details (focused widget, goods list rows, panel visibility, search text)
        // are printed only when the focus did not reach the goods list, showing where the search
        // stopped.
        ASSERT_EQ(d->focusWidget(), Child<QWidget>(d, "DBGridEh2"))
            << d->focusWidget()->objectName().toStdString() << " rows "
            << Child<QTableView>(d, "DBGridEh2")->model()->rowCount() << " panel "
            << Child<QWidget>(d, "bsSkinPanel3")->isVisible() << " text " << search->text().toStdString();
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);  // on to the quantity
        auto* spin = Child<QSpinBox>(d, "bsSkinSpinEdit1");
        ASSERT_EQ(d->focusWidget(), spin);
        // Selecting the current value makes the typed q replace it instead of being inserted
        // beside it.
        spin->selectAll();
        QTest::keyClicks(spin, q);
        QTest::keyClick(spin, Qt::Key_Return);  // on to "确定"
        ASSERT_EQ(d->focusWidget(), Child<QWidget>(d, "bsSkinButton5"));
        // Space activates the focused "确定". With WorkModal set above, the commission dialog runs
        // during this press.
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
    }
};

TEST_F(CheckoutFormTest, WholeCheckoutByKeys)
{
    // Every test here that goes through the payment dialog switches xssfct on.
    setSwitch(QStringLiteral("xssfct"), 1);
    // Kind 1 with 10 makes the commission dialog share a percentage of 10, so 小王's 6 leaves 4
    // unshared.
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id = '6901'"));
    auto* search = Child<QLineEdit>(page, "bsSkinEdit1");
    // Typing the card number into the window's search field and pressing Enter loads that member.
    // The panel's card number confirms this before the checkout starts.
    QTest::keyClicks(search, fixture::kDiscountCard);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(page->PanelValue(QStringLiteral("hykh"))->text(), fixture::kDiscountCard);

    // Both flags are set inside the modal handlers, while the dialogs are open, and checked only
    // after the Button7 click has returned.
    bool checkoutBusyDuringPayment = false;
    bool closed = false;
    // Registered before the Button7 click at the end of the test, which opens the checkout dialog
    // modally. Everything inside runs while that click is still in progress.
    WorkModal([&](QWidget* d) {
        // 3.5 x 4 at the level's 0.95; 小王 gets 6 of the goods' 10 per cent by keys.
        addByKeys(d, fixture::kCola, QStringLiteral("4"), [](QWidget* c) {
            c->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(c));
            auto* add = Child<QPushButton>(c, "bsSkinButton1");
            // Focus is put on the add button so that Space, not a mouse click, opens the share
            // panel and the path stays keyboard only.
            add->setFocus();
            QTest::keyClick(add, Qt::Key_Space);
            auto* share = Child<QLineEdit>(c, "bsSkinEdit1");
            ASSERT_EQ(c->focusWidget(), share);
            QTest::keyClicks(share, QStringLiteral("6"));
            QTest::keyClick(share, Qt::Key_Return);  // Enter goes on to "保存", never saves
            ASSERT_EQ(c->focusWidget(), Child<QWidget>(c, "bsSkinButton4"));
            QTest::keyClick(c->focusWidget(), Qt::Key_Space);
        });
        addByKeys(d, fixture::kTowel, QStringLiteral("3"), {}, true);  // stock 2: refused
        // The refusal is the only prompt so far; adding the cola raised none.
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("消费数量大于库存数量，不能消费！")});
        // The amount field, the total label and the single grid row show that only the cola's 13.3
        // reached the basket.
        EXPECT_EQ(Child<QLineEdit>(d, "bsSkinCalcCurrencyEdit1")->text(), QStringLiteral("13.3"));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel6")->text(), QStringLiteral("商品金额合计：13.3元"));
        EXPECT_EQ(Child<QTableView>(d, "DBGridEh1")->model()->rowCount(), 1);
        // Cleared so the final check sees only the payment's confirmation.
        prompt.clear();
        // Registered before the F5 below, which opens the payment dialog modally.
        WorkModal([&](QWidget* pay) {
            // Read while the payment dialog is open: the checkout dialog's Action2 is expected to
            // be disabled at that moment.
            checkoutBusyDuringPayment = !d->findChild<QAction*>(QStringLiteral("Action2"))->isEnabled();
            auto* tendered = Child<QLineEdit>(pay, "bsSkinNumericEdit3");
            // selectAll makes the typed 20 replace the prefilled amount. F5 then confirms the
            // payment, which raises the confirmation prompt checked at the end.
            tendered->selectAll();
            QTest::keyClicks(tendered, QStringLiteral("20"));
            QTest::keyClick(tendered, Qt::Key_F5);
        });
        QTest::keyClick(Child<QLineEdit>(d, "bsSkinEdit1"), Qt::Key_F5);
        // F4 closes the dialog only when the checkout left it open, so the modal never stays
        // blocking the test. closed records which of the two happened.
        closed = !d->isVisible();
        if (!closed)
            QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();

    EXPECT_TRUE(closed);
    EXPECT_TRUE(checkoutBusyDuringPayment);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("现金付款13.3是否确定？")});
    // The shared values hold what was tendered and the change: 20 - 13.3 = 6.7.
    EXPECT_EQ(TenderedAmount, QStringLiteral("20"));
    EXPECT_EQ(ChangeAmount, QStringLiteral("6.7"));
    ASSERT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT id FROM xfxx")).toString(), QStringLiteral("2026121410001"));
    EXPECT_EQ(money(QStringLiteral("SELECT xfje FROM xfxx")), Money::parse(QStringLiteral("13.3")));
    EXPECT_EQ(money(QStringLiteral("SELECT xj FROM xfxx")), Money::parse(QStringLiteral("13.3")));
    // The other three payment columns add up to zero because all 13.3 went to cash.
    EXPECT_EQ(money(QStringLiteral("SELECT czk + xyk + djq FROM xfxx")), Money());
    EXPECT_EQ(count(QStringLiteral("xfsp"), QStringLiteral("xfid = '2026121410001' AND spid = '6901' AND sl = 4")), 1);
    // The cola's stock goes from 100 to 100 - 4 = 96. Goods 6902 keeps the 2 that refused the 3.
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")), Money::parse(QStringLiteral("96")));
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = '6902'")), Money::parse(QStringLiteral("2")));
    // 200 + 13.3 = 213.3 in the member's hyje.
    EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = 'A001'")), Money::parse(QStringLiteral("213.3")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sdjf FROM xfxx")).toInt(), 1);  // 13.3 at 10 yuan a point
    // One point added to 50 gives 51, and hyxx and hyzkk agree.
    EXPECT_EQ(money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = 'A001'")), Money::parse(QStringLiteral("51")));
    EXPECT_EQ(money(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = 'A001'")), Money::parse(QStringLiteral("51")));
    // The share reached the commission table with the consumption.
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 1);
    // The single commission row carries 小王 as yg 1, the share of 6, the consumption id and the
    // discounted unit price 3.5 x 0.95 = 3.325.
    ASSERT_EQ(count(QStringLiteral("ygtc")), 1);
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("yg = 1 AND tcje = 6 AND xsid = '2026121410001' AND "
                                                          "hykh = 'A001' AND sl = 4 AND xfje = 3.325 AND tclb = 1 "
                                                          "AND spid = '6901' AND rq = '2026-12-14'")),
              1);
    // The window reloaded the member.
    EXPECT_EQ(page->PanelValue(QStringLiteral("xfcs"))->text(), QStringLiteral("1"));
    EXPECT_EQ(page->PanelValue(QStringLiteral("hyje"))->text(), QStringLiteral("213.3"));
}

TEST_F(CheckoutFormTest, FailedSettlementKeepsTheDialogAndItsBasket)
{
    // Loads the stored-value member directly, without typing the card.
    page->CxHuiyuanXinXi(fixture::kStoredCard);
    // The temporary trigger aborts every update of sp, so the settlement fails at its stock write.
    // The checks after the dialog show that the failed attempt stored nothing.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_stock BEFORE UPDATE ON sp BEGIN SELECT RAISE(ABORT, '库存写入失败'); END"));
    bool stayedOpen = false;
    WorkModal([&](QWidget* d) {
        addByKeys(d, fixture::kCola, QStringLiteral("2"));
        prompt.clear();
        // No payment handler is registered here, so this F5 is expected to settle without a
        // payment dialog.
        QTest::keyClick(d, Qt::Key_F5);
        // After the failure the dialog, its one basket line and its enabled Action2 remain, so the
        // same basket can be settled again.
        stayedOpen = d->isVisible();
        EXPECT_EQ(Child<QTableView>(d, "DBGridEh1")->model()->rowCount(), 1);
        EXPECT_TRUE(d->findChild<QAction*>(QStringLiteral("Action2"))->isEnabled());
        // Once the database takes writes again the same basket settles once.
        exec(QStringLiteral("DROP TRIGGER temp.fail_stock"));
        // The second F5 settles. F4 follows only if the dialog is still open.
        QTest::keyClick(d, Qt::Key_F5);
        if (d->isVisible())
            QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_TRUE(stayedOpen);
    // The first prompt is the failure, carrying the error title and the database's message.
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("结账失败，数据未保存：")));
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("库存写入失败")));
    // One consumption and one goods row: the failed attempt wrote nothing and the retry wrote
    // once.
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 1);
    // 100 - 2 = 98.
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")), Money::parse(QStringLiteral("98")));
    // 3.5 x 2 at 0.95 = 6.65 from the card's 300.
    EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = 'B001'")), Money::parse(QStringLiteral("293.35")));
    // Both balance tables show the same charge.
    EXPECT_EQ(money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = 'B001'")), Money::parse(QStringLiteral("293.35")));
}

// A receipt that does not come out after the checkout says, under the printer
// message's details, that the consumption is stored: it is not rung up again.
TEST_F(CheckoutFormTest, ReceiptThatDoesNotComeOutSaysTheConsumptionIsSaved)
{
    // The path is not a printer, so printing fails after the settlement.
    ASSERT_NO_FATAL_FAILURE(printReceiptsTo(QStringLiteral("/dev/huiyuan-no-printer")));
    page->CxHuiyuanXinXi(fixture::kDiscountCard);
    bool closed = false;
    WorkModal([&](QWidget* d) {
        addByKeys(d, fixture::kCola, QStringLiteral("1"));
        prompt.clear();
        QTest::keyClick(d, Qt::Key_F5);
        // The dialog still closes, because the print failure comes after the consumption is
        // stored.
        closed = !d->isVisible();
        if (!closed)
            QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    // Exactly one prompt: the print error, with the device first in its details and the
    // stored-consumption note last.
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("打印出错，请确认是否正确安装打印机！"));
    EXPECT_TRUE(prompt.shown[0].details.startsWith(QStringLiteral("打印设备：/dev/huiyuan-no-printer\n")))
        << prompt.shown[0].details.toStdString();
    EXPECT_TRUE(prompt.shown[0].details.endsWith(QStringLiteral("\n本次消费已保存，请勿重复结账。")))
        << prompt.shown[0].details.toStdString();
}

TEST_F(CheckoutFormTest, CardReportedLostWhileThePaymentDialogIsOpenIsNotCharged)
{
    setSwitch(QStringLiteral("xssfct"), 1);
    page->CxHuiyuanXinXi(fixture::kDiscountCard);
    bool stayedOpen = false;
    WorkModal([&](QWidget* d) {
        addByKeys(d, fixture::kCola, QStringLiteral("2"));
        prompt.clear();
        // Registered before the F5 below, which opens the payment dialog. The card's state changes
        // through another connection while that dialog is open, and its own F5 then confirms the
        // payment.
        WorkModal([&](QWidget* pay) {
            // The other counter reports the card lost while the customer pays.
            EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET zxzt = 1 WHERE hykh = 'A001'")));
            EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyzkk SET kzt = '不可用' WHERE hykh = 'A001'")));
            QTest::keyClick(pay, Qt::Key_F5);
        });
        QTest::keyClick(d, Qt::Key_F5);
        // The checkout refuses the now unusable card after the payment's confirmation and keeps
        // the dialog with its basket line. F4 then closes it.
        stayedOpen = d->isVisible();
        EXPECT_EQ(Child<QTableView>(d, "DBGridEh1")->model()->rowCount(), 1);
        QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompt.shown.size(), 2);  // the payment's confirmation, then the refusal
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("该卡会员不可用，不能消费！"));
    // Nothing was charged: no consumption rows, the cola's stock is still 100 and hyje is still
    // 200.
    EXPECT_EQ(count(QStringLiteral("xfxx")) + count(QStringLiteral("xfsp")), 0);
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")), Money::parse(QStringLiteral("100")));
    EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = 'A001'")), Money::parse(QStringLiteral("200")));
}

TEST_F(CheckoutFormTest, RuleRefusalComesBeforeThePayment)
{
    setSwitch(QStringLiteral("xssfct"), 1);
    // Removing every row of jf makes the checkout refuse with the points rule message.
    exec(QStringLiteral("DELETE FROM jf"));
    page->CxHuiyuanXinXi(fixture::kDiscountCard);
    bool stayedOpen = false;
    WorkModal([&](QWidget* d) {
        addByKeys(d, fixture::kCola, QStringLiteral("1"));
        prompt.clear();
        QTest::keyClick(d, Qt::Key_F5);  // no payment dialog may open
        stayedOpen = d->isVisible();
        QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();
    // The dialog stays open after the refusal and nothing is stored.
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("积分规则设置错误，请先设置积分规则！")});
    EXPECT_EQ(count(QStringLiteral("xfxx")), 0);
}

// Another counter recharges or spends the stored-value card between the lookup
// and the payment: "确定(F5)" of the payment dialog judges the card by the
// balance stored then, not by the 80 the checkout read.
TEST_F(CheckoutFormTest, PaymentDialogJudgesTheCardByItsBalanceStoredNow)
{
    setSwitch(QStringLiteral("xssfct"), 1);
    // Each case sets the balance another counter writes while the payment dialog is open, how the
    // payment is made, the expected prompts, the balance afterwards and the number of stored
    // consumptions.
    struct Case {
        const char* name;
        const char* balanceNow;
        std::function<void(QWidget*)> pay;  // the payment dialog opened on "联合付款" with 80 on the card
        QStringList texts;
        const char* balanceAfter;
        int consumptions;
    };
    // Recharged case: paying all 99.75 from 280 leaves 280 - 99.75 = 180.25. Spent case: with
    // 19.75 typed in, 99.75 - 19.75 = 80, the balance the checkout read. The 50 stored now gets
    // the insufficient-balance prompt and stays at 50.
    const Case cases[] = {
        {"recharged from 80 to 280", "280",
         [](QWidget* pay) { QTest::mouseClick(Child<QRadioButton>(pay, "bsSkinCheckRadioBox4"), Qt::LeftButton); },
         {QStringLiteral("储值卡付款99.75是否确定？")}, "180.25", 1},
        {"spent from 80 to 50", "50",
         [](QWidget* pay) { QTest::keyClicks(Child<QLineEdit>(pay, "bsSkinCurrencyEdit1"), QStringLiteral("19.75")); },
         {QStringLiteral("是否确定联合结账？"), QStringLiteral("储值卡余额不足！")}, "50", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no consumption and 80 in both balance tables. It then reloads the
        // member so the checkout reads 80.
        exec(QStringLiteral("DELETE FROM xfxx"));
        exec(QStringLiteral("UPDATE hyxx SET knje = 80 WHERE hykh = 'B002'"));
        exec(QStringLiteral("UPDATE hyczk SET dqje = 80 WHERE hykh = 'B002'"));
        page->CxHuiyuanXinXi(fixture::kStoredCardKind1);
        bool paymentStayedOpen = false;
        WorkModal([&](QWidget* d) {
            addByKeys(d, fixture::kCola, QStringLiteral("30"));  // 30 x 3.5 x 0.95 = 99.75
            prompt.clear();
            WorkModal([&](QWidget* pay) {
                const QString knje = QString::fromLatin1(c.balanceNow);
                // Written through another connection while the payment dialog is open, after the
                // checkout has read 80.
                EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET knje = %1 WHERE hykh = 'B002'").arg(knje)));
                EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyczk SET dqje = %1 WHERE hykh = 'B002'").arg(knje)));
                c.pay(pay);
                QTest::keyClick(pay, Qt::Key_F5);
                // A refused payment leaves the payment dialog open. F4 closes it so control
                // returns to the checkout dialog.
                paymentStayedOpen = pay->isVisible();
                if (paymentStayedOpen)
                    QTest::keyClick(pay, Qt::Key_F4);
            });
            // This F5 opens the payment dialog handled above. F4 then closes the checkout dialog
            // if the refused payment left it open.
            QTest::keyClick(d, Qt::Key_F5);
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_F4);
        });
        Child<QPushButton>(page, "Button7")->click();
        EXPECT_EQ(prompt.texts(), c.texts);
        // The payment dialog stayed open in exactly the case that stored nothing.
        EXPECT_EQ(paymentStayedOpen, c.consumptions == 0);
        ASSERT_EQ(count(QStringLiteral("xfxx")), c.consumptions);
        // The stored consumption takes all 99.75 in the card column.
        if (c.consumptions)
            EXPECT_EQ(money(QStringLiteral("SELECT czk FROM xfxx")), Money::parse(QStringLiteral("99.75")));
        const Money after = Money::parse(QString::fromLatin1(c.balanceAfter));
        EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = 'B002'")), after);
        EXPECT_EQ(money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = 'B002'")), after);
    }
}

// A basket total up to the money range passes whole through the amount, the
// payment dialog, the stored consumption and the receipt.
TEST_F(CheckoutFormTest, EveryTotalTheBasketAllowsIsSettledExactly)
{
    setSwitch(QStringLiteral("xssfct"), 1);
    // The receipt goes to a file in the program directory so its bytes can be read back.
    const QString device = programDir() + QStringLiteral("receipt.out");
    ASSERT_NO_FATAL_FAILURE(printReceiptsTo(device));
    // Two goods with four-decimal prices, stock 100 and dzl 1. Their totals, 5000000000.0001 x 2 =
    // 10000000000.0002 and 9999999999.9999 x 9 = 89999999999.9991, are expected with no card rate
    // applied.
    exec(QStringLiteral("INSERT INTO sp (id, spmc, dj, sl, dzl, tcje, tclb) VALUES "
                        "('HALF', '半价件', 5000000000.0001, 100, 1, 0, 1), ('BIG', '大件', 9999999999.9999, 100, 1, 0, 1)"));
    struct Case {
        const char* goods;
        const char* quantity;
        const char* total;
    };
    const Case cases[] = {
        {"HALF", "2", "10000000000.0002"},
        {"BIG", "9", "89999999999.9991"},
    };
    for (const Case& c : cases) {
        const QString total = QString::fromLatin1(c.total);
        SCOPED_TRACE(c.total);
        // The file is removed so each case reads only its own receipt. hyje is reset to 200 below
        // so the expected balance is total + 200.
        QFile::remove(device);
        exec(QStringLiteral("DELETE FROM xfxx"));
        exec(QStringLiteral("UPDATE hyxx SET hyje = 200, hyjf = 50 WHERE hykh = 'A001'"));
        page->CxHuiyuanXinXi(fixture::kDiscountCard);
        QString amount, tendered;
        WorkModal([&](QWidget* d) {
            addByKeys(d, QString::fromLatin1(c.goods), QString::fromLatin1(c.quantity));
            // The amount field's text, captured while the dialog is open, must match the total to
            // its last decimal.
            amount = Child<QLineEdit>(d, "bsSkinCalcCurrencyEdit1")->text();
            Shoot(d, QStringLiteral("checkout_total_") + QString::fromLatin1(c.goods));
            prompt.clear();
            WorkModal([&](QWidget* pay) {
                // The tendered field's prefilled text, which F5 then confirms unchanged.
                tendered = Child<QLineEdit>(pay, "bsSkinNumericEdit3")->text();
                Shoot(pay, QStringLiteral("payment_total_") + QString::fromLatin1(c.goods));
                QTest::keyClick(pay, Qt::Key_F5);
                if (pay->isVisible())
                    QTest::keyClick(pay, Qt::Key_F4);
            });
            QTest::keyClick(d, Qt::Key_F5);
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_F4);
        });
        Child<QPushButton>(page, "Button7")->click();
        EXPECT_EQ(amount, total);
        EXPECT_EQ(tendered, total);
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("现金付款") + total + QStringLiteral("是否确定？")});
        ASSERT_EQ(count(QStringLiteral("xfxx")), 1);
        EXPECT_EQ(money(QStringLiteral("SELECT xfje FROM xfxx")), Money::parse(total));
        EXPECT_EQ(money(QStringLiteral("SELECT xj FROM xfxx")), Money::parse(total));
        EXPECT_EQ(money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = 'A001'")),
                  Money::parse(total) + Money::parse(QStringLiteral("200")));
        QFile out(device);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray bytes = out.readAll();
        // The receipt is compared as GB18030 bytes, each line ending in CR LF.
        EXPECT_TRUE(bytes.contains(ToGb18030(QStringLiteral("消费1项，合计：") + total + QStringLiteral("元\r\n"))));
        EXPECT_TRUE(bytes.contains(ToGb18030(QStringLiteral("实收金额:") + total + QStringLiteral("元\r\n"))));
    }
}

}  // namespace
