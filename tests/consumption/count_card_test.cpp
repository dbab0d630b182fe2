// The count-card checkout: uses against the remaining uses (checked again when
// writing), the goods line numbers, all or nothing, the dialog's refusals and
// question, and one whole checkout by keys from the consumption window.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "app/shared_values.h"
#include "consumption/count_card_dialog.h"
#include "consumption/count_card_engine.h"
#include "consumption_page_fixture.h"
#include "modal.h"

namespace {

// Fixture over the consumption page for count-card checkouts on card C001.
class CountCardTest : public ConsumptionPageTest {
protected:
    // Writes the remaining uses to both hyxx.knje and hyczk.dqje, so the two stay equal, as the
    // checks below expect.
    void setUses(double uses)
    {
        exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = 'C001'"), {uses});
        exec(QStringLiteral("UPDATE hyczk SET dqje = ? WHERE hykh = 'C001'"), {uses});
    }
    // Rows in xfxx, xfsp and ygtc together; zero means a checkout left nothing behind.
    int written() { return count(QStringLiteral("xfxx")) + count(QStringLiteral("xfsp")) + count(QStringLiteral("ygtc")); }
};

TEST_F(CountCardTest, UsesLineNumbersAndRefusal)
{
    struct Case {
        double remaining;
        double price;
        const char* rate;
        int uses;
        bool done;
        const char* hjje;
        const char* zhje;
    };
    // Each case gives the remaining uses, price, rate text, uses asked, whether it commits, and
    // the expected hjje and zhje. From the rows, hjje is price × uses × rate and zhje is price ×
    // rate, for example 25 × 3 × 0.8 = 60 and 25 × 0.8 = 20.
    const std::vector<Case> cases = {
        {5, 30, "1", 5, true, "150", "30"},  // all remaining uses
        {5, 30, "1", 6, false, "", ""},
        {10, 30, "1", 2, true, "60", "30"},
        {10, 25, "0.8", 3, true, "60", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses);
        // Clearing the consumptions in each case lets every commit expect the same first id.
        exec(QStringLiteral("DELETE FROM xfxx"));
        exec(QStringLiteral("DELETE FROM xfsp"));
        setUses(c.remaining);
        // Reset first, so only a committed case sets the flag.
        ConsumeResultFlag = false;
        CountCardInput in;
        // The card number and remark are padded with blanks; the expected rows hold them trimmed.
        in.cardNo = QStringLiteral(" C001 ");
        in.goodsId = fixture::kCarWash;
        in.goodsName = QStringLiteral("洗车");
        in.price = Money::fromDouble(c.price);
        in.rateText = QString::fromLatin1(c.rate);
        in.uses = c.uses;
        in.remark = QStringLiteral(" 周末 ");
        // commit checks the remaining uses, writes the rows and lowers the balance, reporting
        // Done, Refused or Failed with a text.
        const CountCardResult r = CountCardEngine().commit(in);
        const Money left = money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = 'C001'"));
        // Both balances move together, whether the case is refused or committed.
        EXPECT_EQ(money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = 'C001'")), left);
        // 6 uses against 5 remaining is refused, with nothing written and the balance unchanged.
        if (!c.done) {
            EXPECT_EQ(r.status, CountCardResult::Status::Refused);
            EXPECT_EQ(r.text, QStringLiteral("消费次数超出剩余次数！"));
            EXPECT_EQ(left, Money::fromDouble(c.remaining));
            EXPECT_EQ(written(), 0);
            EXPECT_FALSE(ConsumeResultFlag);
            continue;
        }
        ASSERT_EQ(r.status, CountCardResult::Status::Done) << r.text.toStdString();
        EXPECT_TRUE(ConsumeResultFlag);
        EXPECT_EQ(r.consumptionId, QStringLiteral("2026121410001"));
        EXPECT_EQ(left, Money::fromDouble(c.remaining - c.uses));
        // The consumption row's amount equals the uses, and all the listed payment and points
        // columns sum to zero.
        EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("id = '2026121410001' AND hykh = 'C001' AND xfje = ? AND "
                                                               "xfrq = '2026-12-14 10:30:00' AND czy = 'admin' AND "
                                                               "fdid = '20261214103000000' AND bz = '周末' AND "
                                                               "xj + czk + xyk + djq + dzhje + je + sdjf + rzjf + rzje = 0"),
                        {c.uses}),
                  1);
        // One goods line holding the price, the uses, the parsed rate and the two derived totals.
        EXPECT_EQ(count(QStringLiteral("xfsp"), QStringLiteral("xfid = '2026121410001' AND hykh = 'C001' AND spid = '6904' "
                                                               "AND dj = ? AND sl = ? AND dzl = ? AND hjje = ? AND zhje = ?"),
                        {c.price, c.uses, QString::fromLatin1(c.rate).toDouble(), QString::fromLatin1(c.hjje).toDouble(),
                         QString::fromLatin1(c.zhje).toDouble()}),
                  1);
    }
    // No stock, points or cumulative amount change.
    EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = '6904'")), Money());
    EXPECT_EQ(money(QStringLiteral("SELECT hyje + hyjf FROM hyxx WHERE hykh = 'C001'")), Money());
}

TEST_F(CountCardTest, FailedWriteLeavesNothingAndUsesNoNumber)
{
    // The temp trigger aborts every insert into xfsp with a message that the result text must
    // carry.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_line BEFORE INSERT ON xfsp BEGIN SELECT RAISE(ABORT, '明细写入失败'); END"));
    CountCardInput in;
    in.cardNo = fixture::kCountCard;
    in.goodsId = fixture::kCarWash;
    in.price = Money::fromDouble(50);
    in.rateText = QStringLiteral("0.7");
    in.uses = 1;
    CountCardResult r = CountCardEngine().commit(in);
    EXPECT_EQ(r.status, CountCardResult::Status::Failed);
    EXPECT_TRUE(r.text.contains(QStringLiteral("明细写入失败")));
    // Nothing from the failed attempt remains, and the balance stays at 10.
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = 'C001'")), Money::fromDouble(10));
    EXPECT_EQ(money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = 'C001'")), Money::fromDouble(10));
    exec(QStringLiteral("DROP TRIGGER temp.fail_line"));
    // With the trigger dropped, the commit gets the first id, so the failed attempt used up no
    // number.
    r = CountCardEngine().commit(in);
    EXPECT_EQ(r.consumptionId, QStringLiteral("2026121410001"));
}

TEST_F(CountCardTest, DialogRefusesAsksAndChecksTheCardAgain)
{
    // The card, name and remaining-uses labels are set directly before the dialog is shown.
    TFrmADDHYXF_CS d;
    d.bsSkinStdLabel29->setText(fixture::kCountCard);
    d.bsSkinStdLabel4->setText(QStringLiteral("赵六"));
    d.bsSkinStdLabel6->setText(QStringLiteral("10"));
    d.show();
    // Four goods are listed while no filter is set.
    ASSERT_EQ(d.DBGridEh2->model()->rowCount(), 4);

    // Action2 pays; with no goods selected it refuses.
    d.Action2->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("请选择商品！")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));

    // Select 洗车, then search other goods: the selection stays.
    d.Edit3->setText(fixture::kCarWash);
    // bsSkinXFormButton4 selects the goods row. Filtering through Edit3 afterwards leaves the
    // selected labels as they were.
    d.bsSkinXFormButton4->click();
    d.Edit3->setText(QStringLiteral("可"));
    ASSERT_EQ(d.DBGridEh2->model()->rowCount(), 1);
    EXPECT_EQ(d.bsSkinStdLabel13->text(), fixture::kCarWash);
    EXPECT_EQ(d.bsSkinStdLabel14->text(), QStringLiteral("洗车"));

    prompt.clear();
    // 11 against the label's 10 is refused before any question is asked.
    d.bsSkinSpinEdit2->setValue(11);
    d.Action2->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("消费次数超出剩余次数！")});

    // Cancel at the question: nothing written, the dialog stays.
    prompt.clear();
    d.bsSkinSpinEdit2->setValue(2);
    // Cancel answers the question; nothing is written and the dialog stays open.
    prompt.answers.push_back(PromptAnswer::Cancel);
    d.Action2->trigger();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("会员:赵六,消费商品:洗车,2次,是否支付？"));
    EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(written(), 0);

    // Another counter recharged the card since the label's 10 was shown: 11 uses are there.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET knje = 20 WHERE hykh = 'C001'")));
    prompt.clear();
    d.bsSkinSpinEdit2->setValue(11);
    prompt.answers.push_back(PromptAnswer::Cancel);
    d.Action2->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员:赵六,消费商品:洗车,11次,是否支付？")});
    // Restores both balances to 10.
    setUses(10);

    // Another counter used the card while the question was up: the label's 10 no longer holds.
    d.bsSkinSpinEdit2->setValue(2);
    prompt.clear();
    prompt.answers.push_back(PromptAnswer::Ok);
    // whileShown runs while the question is up and drops the uses to 1, so after Ok the engine's
    // own check refuses 2.
    prompt.whileShown = [this](const ShownBox&) { setUses(1); };
    d.Action2->trigger();
    prompt.whileShown = nullptr;
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("会员:赵六,消费商品:洗车,2次,是否支付？"),
                                           QStringLiteral("消费次数超出剩余次数！")}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = 'C001'")), Money::fromDouble(1));

    // A failing write says so and keeps the dialog open.
    setUses(10);
    // The same failing trigger leads to an error box titled 错误 with the failure prefix; the dialog
    // stays open and nothing is written.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_line BEFORE INSERT ON xfsp BEGIN SELECT RAISE(ABORT, '明细写入失败'); END"));
    prompt.clear();
    prompt.answers.push_back(PromptAnswer::Ok);
    d.Action2->trigger();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("结账失败，数据未保存：")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(written(), 0);

    // Neither the cancel nor the refusals nor the failure used up a number.
    exec(QStringLiteral("DROP TRIGGER temp.fail_line"));
    prompt.answers.push_back(PromptAnswer::Ok);
    // The modal that follows a successful commit is closed with its bsSkinButton3, and the dialog
    // then closes.
    WorkModal([](QWidget* c) { Child<QPushButton>(c, "bsSkinButton3")->click(); });
    d.Action2->trigger();
    EXPECT_FALSE(d.isVisible());
    // Only one consumption row exists, holding the first id, despite all the earlier attempts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id FROM xfxx")).toString(), QStringLiteral("2026121410001"));
}

// Another counter writes while this one shows a long goods list (one that is
// still fetching as it scrolls): the consumption must still go through.
TEST_F(CountCardTest, AnotherCounterWritesWhileALongListIsShown)
{
    // 600 filler goods make the list long enough that its model still has rows to fetch.
    for (int i = 0; i < 600; ++i)
        exec(QStringLiteral("INSERT INTO sp (id, spmc, dj, sl, dzl) VALUES (?, ?, 1, 1, 1)"),
             {QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("填充")});
    TFrmADDHYXF_CS d;
    d.bsSkinStdLabel29->setText(fixture::kCountCard);
    d.bsSkinStdLabel6->setText(QStringLiteral("10"));
    d.show();
    // canFetchMore confirms the query behind the list is still being read when the other counter
    // writes.
    ASSERT_TRUE(d.DBGridEh2->model()->canFetchMore({}));
    // Row 3 is the car-wash goods.
    d.DBGridEh2->selectRow(3);  // 洗车
    d.bsSkinXFormButton4->click();
    ASSERT_EQ(d.bsSkinStdLabel13->text(), fixture::kCarWash);
    // A write through another connection while the list query is still open; the commit afterwards
    // must still succeed.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE sp SET sl = 7 WHERE id = '6901'")));
    prompt.answers.push_back(PromptAnswer::Ok);
    WorkModal([](QWidget* c) { Child<QPushButton>(c, "bsSkinButton3")->click(); });
    d.Action2->trigger();
    // No name label was set, so the question shows an empty member name.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员:,消费商品:洗车,1次,是否支付？")});
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    // 10 − 1 = 9 uses left.
    EXPECT_EQ(money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = 'C001'")), Money::fromDouble(9));
}

TEST_F(CountCardTest, WholeCountCardCheckoutByKeys)
{
    // Goods 6904 gets tclb 2 and tcje 5, which the ygtc row checked below must carry.
    exec(QStringLiteral("UPDATE sp SET tclb = 2, tcje = 5 WHERE id = '6904'"));
    auto* search = Child<QLineEdit>(page, "bsSkinEdit1");
    // The card number is typed key by key and looked up, and the panel shows 10 uses.
    QTest::keyClicks(search, fixture::kCountCard);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(page->PanelValue(QStringLiteral("balance"))->text(), QStringLiteral("10"));

    QStringList labels;
    bool commissionSeen = false;
    bool closed = false;
    WorkModal([&](QWidget* d) {
        // The dialog's labels are read first: card, name, remaining uses, and a fourth label
        // expected to read 0.
        for (const char* n : {"bsSkinStdLabel29", "bsSkinStdLabel4", "bsSkinStdLabel6", "bsSkinStdLabel7"})
            labels << Child<QLabel>(d, n)->text();
        // The dialog is activated so that the key clicks reach it.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* find = Child<QLineEdit>(d, "Edit3");
        QTest::keyClicks(find, fixture::kCarWash);
        auto* goods = Child<QTableView>(d, "DBGridEh2");
        ASSERT_EQ(goods->model()->rowCount(), 1);
        // One click on the only matching row is enough to select it.
        QTest::mouseClick(goods->viewport(), Qt::LeftButton, {},
                          goods->visualRect(goods->model()->index(0, 1)).center());  // one click selects
        find->selectAll();
        QTest::keyClicks(find, fixture::kCola);  // a new search keeps the selection
        auto* uses = Child<QSpinBox>(d, "bsSkinSpinEdit2");
        uses->setFocus();
        uses->selectAll();
        QTest::keyClicks(uses, QStringLiteral("2"));
        // insert() puts the remark in at once without key events.
        Child<QLineEdit>(d, "Edit1")->insert(QStringLiteral("会员日"));  // as an input method commits it
        // A screenshot of the filled dialog is saved under the build tree.
        const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
        QDir().mkpath(dir);
        d->grab().save(dir + QStringLiteral("/count_card_dialog.png"));
        // Ok answers the pay question, and the nested WorkModal handles the dialog that opens
        // after the write.
        prompt.answers.push_back(PromptAnswer::Ok);
        WorkModal([&](QWidget* c) {
            // Records whether that dialog is TFrmYGTC; its labels must show the goods id and the 2
            // uses.
            commissionSeen = c->objectName() == QStringLiteral("TFrmYGTC");
            // Written before the shares are given.
            EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
            EXPECT_EQ(Child<QLabel>(c, "bsSkinStdLabel2")->text(), fixture::kCarWash);
            EXPECT_EQ(Child<QLabel>(c, "bsSkinStdLabel14")->text(), QStringLiteral("2"));
            Child<QPushButton>(c, "bsSkinButton1")->click();
            Child<QPushButton>(c, "bsSkinButton4")->click();  // the whole 5 to 小王
            Child<QPushButton>(c, "bsSkinButton3")->click();
        });
        // F5 pays. If the dialog stays open, F4 closes it so the outer modal loop ends, and closed
        // records which of the two happened.
        QTest::keyClick(d, Qt::Key_F5);
        closed = !d->isVisible();
        if (!closed)
            QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();

    EXPECT_EQ(labels, (QStringList{"C001", "赵六", "10", "0"}));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(commissionSeen);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("会员:赵六,消费商品:洗车,2次,是否支付？")});
    // The xfxx amount equals the 2 uses, and the row holds the remark.
    EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("id = '2026121410001' AND xfje = 2 AND bz = '会员日'")), 1);
    // With rate 0.7, hjje 70 is price × 2 × 0.7 and zhje 35 is price × 0.7, so the price is 50.
    EXPECT_EQ(count(QStringLiteral("xfsp"), QStringLiteral("spid = '6904' AND sl = 2 AND dzl = 0.7 AND hjje = 70 AND "
                                                           "zhje = 35")),
              1);
    // The ygtc row carries the consumption id, tcje 5 and tclb 2 from the goods, the 2 uses, and
    // zhje 35 as xfje.
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("xsid = '2026121410001' AND yg = 1 AND tcje = 5 AND "
                                                           "tclb = 2 AND sl = 2 AND xfje = 35 AND spid = '6904'")),
              1);
    // tempygtc must be empty after the dialog closes.
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 0);
    // The window reloaded the member.
    EXPECT_EQ(page->PanelValue(QStringLiteral("balance"))->text(), QStringLiteral("8"));
    EXPECT_EQ(page->PanelValue(QStringLiteral("xfcs"))->text(), QStringLiteral("1"));
}

}  // namespace
