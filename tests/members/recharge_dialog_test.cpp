// The recharge dialog driven by keys, through the payment dialog.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/shared_values.h"
#include "data/formats.h"
#include "db_fixture.h"
#include "member_test_helpers.h"
#include "members/recharge_dialog.h"
#include "modal.h"

namespace {

// Drives the recharge dialog TFrmHYKCZ by key presses against a test database holding a
// stored-value card K1 at 80 and a count card K3 at 5. Each test builds the dialog for one card
// and queues its keystrokes in WorkModal, which acts on the dialog once exec() shows it. The
// nested payment dialog is answered through AnswerPayment, which is set up before the F5 that
// opens it. Results are read from the dialog's labels and edits, from exec() and ResultFlag, and
// afterwards from the hyxx, hyczk and hyjf tables.
class RechargeDialogTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        AddStoredValueTiers();
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, knje) VALUES "
                            "('K1', '张三', '1', '储值卡', 80), ('K3', '李四', '2', '计次卡', 5)"));
        exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, dqje) VALUES ('K1', 'T1', 80), ('K3', 'T3', 5)"));
        // ResultFlag is shared state that the tests expect to be true only after an accepted
        // recharge, so it is cleared here and a true from one test cannot pass the next test's
        // check.
        ResultFlag = false;
    }

};

TEST_F(RechargeDialogTest, StoredValueCardGetsTheBonusCredit)
{
    TFrmHYKCZ dlg(nullptr, QStringLiteral("K1"));
    QString due;
    WorkModal([&](QWidget* w) {
        EXPECT_EQ(Child<QLabel>(w, "lblTier")->text(), QStringLiteral("交费100元实际存入卡中110元"));
        EXPECT_EQ(Child<QLabel>(w, "lblBalance")->text(), QStringLiteral("80"));
        // The multiple-of-100 hint shows only for count cards, so it is hidden for K1, and typing
        // starts in the amount field.
        EXPECT_FALSE(Child<QLabel>(w, "lblHint")->isVisible());
        EXPECT_EQ(w->focusWidget(), Child<QLineEdit>(w, "bsSkinNumericEdit3"));
        // The leading minus is not kept, as the 200 due reported by the payment dialog later
        // shows; the tier turns 200 into 220, the 110 per 100 shown in lblTier.
        TypeInto(w, "bsSkinNumericEdit3", QStringLiteral("-200"));
        EXPECT_EQ(Child<QLineEdit>(w, "bsSkinNumericEdit4")->text(), QStringLiteral("220"));
        TypeInto(w, "edtRemark", QStringLiteral("春节"));
        QTest::keyClick(Child<QLineEdit>(w, "edtRemark"), Qt::Key_Return);  // never saves
        // Only F5 starts the payment, so the remark's Return leaves hyjf empty.
        EXPECT_EQ(count("hyjf"), 0);
        // Set up before F5 because F5 opens the payment dialog modally inside that key press; the
        // answer confirms with F5 and fills due with the amount asked.
        AnswerPayment(Qt::Key_F5, &due);
        QTest::keyClick(w, Qt::Key_F5);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(due, QStringLiteral("200"));
    EXPECT_TRUE(ResultFlag);
    // 80 + 220 = 300 on both knje and dqje, while hyjf records 220 in sjjf and the 20 above the
    // 200 paid in yhje.
    EXPECT_DOUBLE_EQ(scalar("SELECT knje FROM hyxx WHERE hykh = 'K1'").toDouble(), 300);
    EXPECT_DOUBLE_EQ(scalar("SELECT dqje FROM hyczk WHERE hykh = 'K1'").toDouble(), 300);
    EXPECT_DOUBLE_EQ(scalar("SELECT sjjf FROM hyjf WHERE hykh = 'K1'").toDouble(), 220);
    EXPECT_DOUBLE_EQ(scalar("SELECT yhje FROM hyjf WHERE hykh = 'K1'").toDouble(), 20);
    EXPECT_EQ(scalar("SELECT qtbz FROM hyjf WHERE hykh = 'K1'").toString(), QStringLiteral("春节"));
    // A completed recharge closes without the success message box.
    EXPECT_FALSE(prompt.saw(QStringLiteral("添加成功！")));
}

// The tier's credit for the largest amount the field takes has eleven whole
// digits and four decimals: the credit field shows it and the card gets it whole.
TEST_F(RechargeDialogTest, LargestCreditReachesTheCardWhole)
{
    TFrmHYKCZ dlg(nullptr, QStringLiteral("K1"));
    QString credit;
    WorkModal([&](QWidget* w) {
        TypeInto(w, "bsSkinNumericEdit3", QStringLiteral("9999999999.9999"));
        credit = Child<QLineEdit>(w, "bsSkinNumericEdit4")->text();
        AnswerPayment(Qt::Key_F5);
        QTest::keyClick(w, Qt::Key_F5);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(credit, QStringLiteral("10999999999.9999"));  // 9999999999.9999 x 1.1, to four places
    // 80 + 10999999999.9999 = 11000000079.9999, compared as Money rather than double so the fourth
    // decimal is checked exactly.
    const Money balance = Money::parse(QStringLiteral("11000000079.9999"));
    EXPECT_EQ(Money::fromVariant(scalar("SELECT knje FROM hyxx WHERE hykh = 'K1'")), balance);
    EXPECT_EQ(Money::fromVariant(scalar("SELECT dqje FROM hyczk WHERE hykh = 'K1'")), balance);
}

TEST_F(RechargeDialogTest, CountCardRefusesBeforePaymentAndKeepsItsValuesWhenPaymentIsCancelled)
{
    TFrmHYKCZ dlg(nullptr, QStringLiteral("K3"));
    bool paymentOpenedOnRefusal = false;
    WorkModal([&](QWidget* w) {
        EXPECT_EQ(Child<QLabel>(w, "lblCreditCaption")->text(), QStringLiteral("充值次数:"));
        // A count card gets the counts caption and the visible multiple-of-100 hint.
        EXPECT_EQ(Child<QLabel>(w, "lblHint")->text(), QStringLiteral("提示：充值金额必须是100元的倍数"));
        EXPECT_TRUE(Child<QLabel>(w, "lblHint")->isVisible());
        TypeInto(w, "bsSkinNumericEdit3", QStringLiteral("300"));
        EXPECT_EQ(Child<QLineEdit>(w, "bsSkinNumericEdit4")->text(), QStringLiteral("30"));
        TypeInto(w, "bsSkinNumericEdit3", QStringLiteral("150"));
        // 150 is no multiple of 100, so the credit keeps the 30 from 300 instead of clearing.
        EXPECT_EQ(Child<QLineEdit>(w, "bsSkinNumericEdit4")->text(), QStringLiteral("30"));
        EXPECT_TRUE(prompt.shown.isEmpty());  // no box per keystroke
        QTest::keyClick(w, Qt::Key_F5);
        // Kept and checked after exec(): had F5 opened the payment dialog, it rather than w would
        // be the active modal widget.
        paymentOpenedOnRefusal = QApplication::activeModalWidget() != w;
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("储值金额：150必须是100的倍数")});

        TypeInto(w, "bsSkinNumericEdit3", QStringLiteral("300"));
        // F4 cancels the payment dialog; the recharge dialog must stay open with 300 still typed
        // and no hyjf row written.
        AnswerPayment(Qt::Key_F4);
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(Child<QLineEdit>(w, "bsSkinNumericEdit3")->text(), QStringLiteral("300"));
        EXPECT_EQ(count("hyjf"), 0);
        // F4 on the recharge dialog itself closes it as rejected, leaving ResultFlag false and
        // K3's knje at 5.
        QTest::keyClick(w, Qt::Key_F4);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(paymentOpenedOnRefusal);
    EXPECT_FALSE(ResultFlag);
    EXPECT_DOUBLE_EQ(scalar("SELECT knje FROM hyxx WHERE hykh = 'K3'").toDouble(), 5);
}

}  // namespace
