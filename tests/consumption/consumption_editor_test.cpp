// Correcting a past consumption: the delete takes back what its checkout credited,
// the modify moves the date but keeps the time, and the reprint.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/receipt_settings.h"
#include "app/shared_values.h"
#include "consumption/consumption_editor.h"
#include "consumption/modify_consumption_dialog.h"
#include "consumption_page_fixture.h"
#include "modal.h"
#include "widgets/sql_list_model.h"

using namespace fixture;

namespace {
struct Account {
    Money hyjf, hyje, knje, mirrorPoints, mirrorAmount, mirrorBalance;
};
}  // namespace

class ConsumptionEditorTest : public ConsumptionPageTest {
protected:
    Account account(const QString& card)
    {
        // Reads each value with its own query, so a card without a row in hyzkk or hyczk yields
        // whatever money() returns for no row. Tests take one snapshot before a checkout, one
        // after it and one after the delete, and compare them.
        Account a;
        a.hyjf = money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {card});
        a.hyje = money(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {card});
        a.knje = money(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {card});
        a.mirrorPoints = money(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = ?"), {card});
        // COALESCE takes hyzkk's ljje when the card has a row there, else hyczk's, so one field
        // serves both discount and stored-value cards; the card is bound twice, once for each
        // placeholder.
        a.mirrorAmount = money(QStringLiteral("SELECT COALESCE((SELECT ljje FROM hyzkk WHERE hykh = ?), "
                                              "(SELECT ljje FROM hyczk WHERE hykh = ?))"),
                               {card, card});
        a.mirrorBalance = money(QStringLiteral("SELECT dqje FROM hyczk WHERE hykh = ?"), {card});
        return a;
    }
    // Settles one line of the given price for card; returns the consumption number.
    QString checkout(const QString& card, double price, const std::optional<PaymentValues>& paid = std::nullopt)
    {
        // One line of kCola, quantity 1 and factor 1.0, whose total equals the price; price 80
        // gives a single 80 line for settle to charge.
        addLineRaw(card, kCola, QStringLiteral("可乐"), Money::fromDouble(price), 1, 1.0, Money::fromDouble(price));
        // With paid left empty, settle runs without payment values; the split case below relies on
        // this to take part of the amount from the card.
        const CheckoutResult r = CheckoutEngine().settle(inputFor(card), paid);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // Empties tempxf after settling, so a later checkout in the same loop does not settle this
        // line again.
        exec(QStringLiteral("DELETE FROM tempxf"));
        return r.consumptionId;
    }
    // Saves receipt settings under programDir(); title1 becomes the first memo line the reprint
    // test expects. ASSERT here only leaves this helper, not the calling test.
    void writePrinterIni(const QString& mode, const QString& copies)
    {
        ReceiptSettings s;
        s.mode = mode;
        s.copies = copies;
        s.title1 = QStringLiteral("欢迎光临");
        ASSERT_TRUE(s.save(programDir()));
    }
};

TEST_F(ConsumptionEditorTest, DeleteTakesBackExactlyWhatTheCheckoutCredited)
{
    // Builds a confirmed payment with method "5", splitting the amount into cash and stored-card
    // parts; paid(30, 50) covers the 80 case as 30 cash and 50 card.
    auto paid = [](double cash, double stored) {
        PaymentValues p;
        p.confirmed = true;
        p.method = QStringLiteral("5");
        p.cash = Money::fromDouble(cash);
        p.storedCard = Money::fromDouble(stored);
        return std::optional<PaymentValues>(p);
    };
    struct Case {
        const char* name;
        QString card;
        double amount;
        std::optional<PaymentValues> payment;
        std::function<void()> setup;
        // Checked against the hyjf change after checkout, so the delete is seen to take back a
        // nonzero credit where this is nonzero: 100 gives 10, 80 gives 8, and the threshold and
        // switch cases give 0.
        int creditedPoints;  // what the checkout added to hyjf
    };
    const Case cases[] = {
        {"discount 100 earning 10 points", kDiscountCard, 100, std::nullopt, [] {}, 10},
        {"stored value 80: 50 card + 30 cash", kStoredCardKind1, 80, paid(30, 50), [] {}, 8},
        {"split without the dialog: 80 of 100 from the card", kStoredCardKind1, 100, std::nullopt, [] {}, 10},
        {"below the points threshold", kDiscountCard, 100, std::nullopt,
         [this] { exec(QStringLiteral("UPDATE jfje SET jfje = 1000")); }, 0},
        {"stored-value cards earn no checkout points", kStoredCardKind1, 60, std::nullopt,
         [this] { setSwitch(QStringLiteral("cxjfsz"), QStringLiteral("1")); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass resets jfje to 0 and cxjfsz to "0" before its own setup, so the threshold and
        // switch cases do not carry over into the next case.
        exec(QStringLiteral("UPDATE jfje SET jfje = 0"));
        setSwitch(QStringLiteral("cxjfsz"), QStringLiteral("0"));
        c.setup();
        const Account before = account(c.card);
        // The checkout runs after setup, so the changed jfje or cxjfsz is in force when points are
        // credited.
        const QString id = checkout(c.card, c.amount, c.payment);
        const Account charged = account(c.card);
        EXPECT_EQ(charged.hyjf - before.hyjf, Money::fromDouble(c.creditedPoints));
        // Stock is read after the checkout has taken it, to prove later that the delete leaves sl
        // unchanged.
        const Money stock = money(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola});
        // Adds a ygtc row tied to this consumption, card and goods, so the delete is also shown to
        // remove ygtc rows by xsid.
        exec(QStringLiteral("INSERT INTO ygtc (yg, tcje, xsid, hykh, spid) VALUES (1, 1, ?, ?, ?)"), {id, c.card, kCola});

        // An empty message means the delete succeeded.
        EXPECT_EQ(DeleteConsumption(id, c.card).message, QString());
        const Account after = account(c.card);
        // Compared with the snapshot before the checkout, not the charged one: the delete must
        // undo exactly the checkout's change to hyjf, hyje and knje.
        EXPECT_EQ(after.hyjf, before.hyjf);
        EXPECT_EQ(after.hyje, before.hyje);
        EXPECT_EQ(after.knje, before.knje);
        // Discount cards keep copies in hyzkk (jf, ljje); stored-value cards keep them in hyczk
        // (dqje, ljje). Each copy must agree with hyxx after the delete.
        if (c.card == kDiscountCard) {
            EXPECT_EQ(after.mirrorPoints, after.hyjf);
            EXPECT_EQ(after.mirrorAmount, after.hyje);
        } else {
            EXPECT_EQ(after.mirrorBalance, after.knje);
            EXPECT_EQ(after.mirrorAmount, after.hyje);
        }
        EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("id = ?"), {id}), 0);
        EXPECT_EQ(count(QStringLiteral("xfsp"), QStringLiteral("xfid = ?"), {id}), 0);
        EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("xsid = ?"), {id}), 0);
        // The stock the goods took stays taken.
        EXPECT_EQ(money(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {kCola}), stock);
        // A second delete of the same number takes nothing back twice, and says it is gone.
        EXPECT_EQ(DeleteConsumption(id, c.card).message, ConsumptionGoneText(id));
        // The repeated delete must not subtract again: knje still equals the pre-checkout value.
        EXPECT_EQ(account(c.card).knje, before.knje);
    }
}

TEST_F(ConsumptionEditorTest, FailedDeleteLeavesEverythingInPlace)
{
    const Account before = account(kDiscountCard);
    const QString id = checkout(kDiscountCard, 100);
    const Account charged = account(kDiscountCard);
    // The temp trigger aborts every update of hyxx, so the member write inside the delete fails;
    // the rows in xfxx and xfsp still being there shows the whole delete was undone.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_member BEFORE UPDATE ON hyxx BEGIN SELECT RAISE(ABORT, '会员写入失败'); END"));
    page->CxHuiyuanXinXi(kDiscountCard);
    // The queued Ok answers the delete question; the second prompt is the error.
    prompt.answers.push_back(PromptAnswer::Ok);
    page->N1Click();
    // Exactly two prompts: the delete question, then the error.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("操作失败，数据未保存：会员写入失败")));
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 1);
    const Account after = account(kDiscountCard);
    EXPECT_EQ(after.hyjf, charged.hyjf);
    EXPECT_EQ(after.hyje, charged.hyje);
    // Ensures the checkout changed hyjf, so matching the charged values proves something was kept
    // rather than nothing done.
    EXPECT_NE(after.hyjf, before.hyjf);
}

TEST_F(ConsumptionEditorTest, DeleteFromTheWindowAsksAndRefusesInOrder)
{
    const QString discountId = checkout(kDiscountCard, 100);
    // A second consumption for card C001 makes two rows in xfxx, so every case that refuses
    // expects 2 and only the final delete leaves 1.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy) VALUES ('2026121419999', 'C001', 2, "
                        "'2026-12-14 09:00:00', 'admin')"));
    struct Case {
        const char* name;
        QString card;
        std::function<void()> setup;
        PromptAnswer answer;
        QStringList texts;
        int consumptionsLeft;
    };
    // Order matters: "deleted" must be last, since each earlier case expects both rows still
    // present. The count-card case shows the question is asked before the card kind is refused.
    const Case cases[] = {
        {"no right", kDiscountCard, [] { SetListValue(OperatorRights, QStringLiteral("scxf"), QStringLiteral("0")); },
         PromptAnswer::Ok, {QStringLiteral("对不起，您没有该权限！")}, 2},
        {"no member", QString(), [] {}, PromptAnswer::Ok, {QStringLiteral("不能删除消费，请选择会员")}, 2},
        {"unusable card", kDiscountCard, [this] { exec(QStringLiteral("UPDATE hyzkk SET kzt = '不可用'")); },
         PromptAnswer::Ok, {QStringLiteral("该卡会员不可用，不能删除消费！")}, 2},
        {"cancelled", kDiscountCard, [] {}, PromptAnswer::Cancel, {QStringLiteral("是否删除该消费信息？")}, 2},
        {"count card: the question first", kCountCard, [] {}, PromptAnswer::Ok,
         {QStringLiteral("是否删除该消费信息？"), QStringLiteral("计次卡不能删除消费！")}, 2},
        {"deleted", kDiscountCard, [] {}, PromptAnswer::Ok, {QStringLiteral("是否删除该消费信息？")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The right and the card status are restored on every pass, so a refusal set up by one
        // case does not leak into the next.
        SetListValue(OperatorRights, QStringLiteral("scxf"), QStringLiteral("1"));
        exec(QStringLiteral("UPDATE hyzkk SET kzt = '可用'"));
        c.setup();
        // Button4Click runs before each case; with an empty card nothing is loaded after it, which
        // is the state the no-member case needs.
        page->Button4Click();
        if (!c.card.isEmpty())
            page->CxHuiyuanXinXi(c.card);
        // Closes any toast left from loading the member before the prompts are cleared and answers
        // queued.
        if (page->Toast())
            page->Toast()->close();
        prompt.clear();
        prompt.answers = {c.answer};
        page->N1Click();
        EXPECT_EQ(prompt.texts(), c.texts);
        EXPECT_EQ(count(QStringLiteral("xfxx")), c.consumptionsLeft);
    }
    // After all cases the checked-out consumption is gone, the history grid is empty, and the hyje
    // panel shows 200.
    EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("id = ?"), {discountId}), 0);
    EXPECT_EQ(Child<QTableView>(page, "DBGridEh2")->model()->rowCount(), 0);
    EXPECT_EQ(page->PanelValue(QStringLiteral("hyje"))->text(), QStringLiteral("200"));
}

// The window still lists a consumption another counter deleted: the delete says
// it is gone and takes nothing back from the member.
TEST_F(ConsumptionEditorTest, DeletingAConsumptionDeletedAtAnotherCounterSaysItIsGone)
{
    const QString id = checkout(kDiscountCard, 100);
    page->CxHuiyuanXinXi(kDiscountCard);
    const Account shown = account(kDiscountCard);
    // The delete goes through another connection after the window loaded the member, so the window
    // still lists the consumption.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM xfxx WHERE id = '%1'").arg(id)));
    prompt.answers = {PromptAnswer::Ok};
    page->N1Click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("是否删除该消费信息？"),
                                           QStringLiteral("操作失败，数据未保存：消费记录“%1”已不存在").arg(id)}));
    // Compared with the values read while the row still existed: the failed delete credits nothing
    // back.
    EXPECT_EQ(account(kDiscountCard).hyjf, shown.hyjf);
    EXPECT_EQ(account(kDiscountCard).hyje, shown.hyje);
}

TEST_F(ConsumptionEditorTest, ModifyMovesTheDateAndKeepsTheTimeOfDay)
{
    // Seeded directly with a time of 10:00:00 and remark 洗车, plus one goods line at 0.9 giving
    // 3.15, so the dialog's fields and grid can be checked against known values.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, bz) VALUES ('2024030510001', 'A001', 90, "
                        "'2024-03-05 10:00:00', '小李', '洗车')"));
    exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, hjje, dzl, zhje) VALUES "
                        "('2024030510001', 'A001', '6901', 3.5, 2, 6.3, 0.9, 3.15)"));
    page->CxHuiyuanXinXi(kDiscountCard);
    bool checked = false;
    // The callback runs on the dialog N3Click opens; checked proves it actually ran.
    WorkModal([&](QWidget* d) {
        checked = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("修改会员消费"));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel12")->text(), QStringLiteral("A001"));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel22")->text(), QStringLiteral("会员积分："));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel23")->text(), QStringLiteral("50分"));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel26")->text(), QStringLiteral("0.95折"));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel9")->text(), QStringLiteral("2024030510001"));
        EXPECT_EQ(Child<QLineEdit>(d, "bsSkinCalcCurrencyEdit1")->text(), QStringLiteral("90"));
        EXPECT_EQ(Child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("洗车"));
        EXPECT_FALSE(Child<QCheckBox>(d, "bsSkinCheckRadioBox4")->isChecked());
        auto* grid = Child<QTableView>(d, "DBGridEh1");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("可乐"));
        EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("0.9"));
        EXPECT_EQ(grid->model()->index(0, 5).data().toString(), QStringLiteral("3.15"));
        auto* date = Child<QDateEdit>(d, "bsSkinDateEdit2");
        EXPECT_EQ(date->date(), QDate(2024, 3, 5));
        // Only the day changes; after saving, xfrq must read 2024-03-06 10:00:00, keeping the
        // stored time of day.
        date->setDate(QDate(2024, 3, 6));
        QDir().mkpath(QStringLiteral("build/screenshots"));
        d->grab().save(QStringLiteral("build/screenshots/modify_consumption.png"));
        QTest::keyClick(d, Qt::Key_Return);  // Enter never saves
        EXPECT_TRUE(d->isVisible());
        // F5 saves and closes the dialog, which lets N3Click return to the checks below.
        QTest::keyClick(d, Qt::Key_F5);
    });
    page->N3Click();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ConsumeResultFlag);
    // xfxx holds the single seeded row, so the unfiltered scalar reads it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT xfrq FROM xfxx")).toString(), QStringLiteral("2024-03-06 10:00:00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT bz FROM xfxx")).toString(), QStringLiteral("洗车"));
    // No prompt appears on a successful save.
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(ConsumptionEditorTest, ModifyRefusesCountCardsAndOpensNothingWithoutARow)
{
    // A count card is refused before any dialog is shown.
    page->CxHuiyuanXinXi(kCountCard);
    page->N3Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("计次卡不能修改消费！")});
    prompt.clear();
    page->CxHuiyuanXinXi(kDiscountCard);
    page->N3Click();  // no consumption: no dialog (a modal would block here)
    EXPECT_TRUE(prompt.shown.isEmpty());
    // No dialog opened, so nothing set the flag.
    EXPECT_FALSE(ConsumeResultFlag);
}

TEST_F(ConsumptionEditorTest, FailedModifyKeepsTheDialogOpen)
{
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy) VALUES ('2024030510001', 'A001', 90, "
                        "'2024-03-05 10:00:00', 'admin')"));
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_xf BEFORE UPDATE ON xfxx BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
    // The dialog is built directly and its fields are filled by hand rather than through N3Click.
    TFrmXGHYXF d(page);
    d.bsSkinStdLabel9->setText(QStringLiteral("2024030510001"));
    d.bsSkinStdLabel5->setText(QStringLiteral("2024-03-05 10:00:00"));  // as the window fills it
    d.bsSkinDateEdit2->setDate(QDate(2024, 3, 9));
    d.show();
    // Reset first, so a stale true from an earlier test cannot hide a failed save.
    ConsumeResultFlag = false;
    // The trigger aborts the update of xfxx; the dialog stays open with one error prompt and the
    // stored date is left unchanged.
    d.Action2Execute();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(ConsumeResultFlag);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：写入失败")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT xfrq FROM xfxx")).toString(), QStringLiteral("2024-03-05 10:00:00"));
}

// Another counter writes after the dialog opened: a consumption it deleted fails
// the save and prints no receipt; a remark it changed stays when only the date
// is changed here, and is refused when the remark is changed here too.
TEST_F(ConsumptionEditorTest, ModifyWhileAnotherCounterWrites)
{
    // Receipt-printer mode with one copy, so a save that succeeds writes exactly one buffer to the
    // port.
    writePrinterIni(QStringLiteral("0"), QStringLiteral("1"));
    const QString gone = QStringLiteral("操作失败，数据未保存：消费记录“2024030510001”已不存在");
    struct Case {
        const char* name;
        QString otherSql;
        QDate date;
        QString remark;  // typed here; empty: left as loaded
        QString message;
        QString row;  // xfrq|bz afterwards
    };
    // The two delete cases expect the same gone message whether the date changed or not. The third
    // keeps the remark written by the other counter because only the date was edited here; the
    // fourth is refused because both sides changed it.
    const Case cases[] = {
        {"deleted there, the date changed here", "DELETE FROM xfxx", QDate(2024, 3, 6), {}, gone, {}},
        {"deleted there, saved unchanged", "DELETE FROM xfxx", QDate(2024, 3, 5), {}, gone, {}},
        {"remark changed there, the date here", "UPDATE xfxx SET bz = '洗车打蜡'", QDate(2024, 3, 6), {}, {},
         "2024-03-06 10:00:00|洗车打蜡"},
        {"remark changed there and here", "UPDATE xfxx SET bz = '洗车打蜡'", QDate(2024, 3, 6), "洗车+内饰",
         "操作失败，数据未保存：备注已被其他操作员修改，请关闭后重新打开再修改！", "2024-03-05 10:00:00|洗车打蜡"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from one fresh row with remark 洗车, since earlier cases delete or change
        // it.
        exec(QStringLiteral("DELETE FROM xfxx"));
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, bz) VALUES ('2024030510001', 'A001', 90, "
                            "'2024-03-05 10:00:00', '小李', '洗车')"));
        QList<QByteArray> ports;
        TFrmXGHYXF d(page);
        // Captures port output in place of a printer, so receipts can be counted.
        d.Outputs.port = [&](const QByteArray& b) { ports << b; return true; };
        d.bsSkinStdLabel9->setText(QStringLiteral("2024030510001"));
        d.bsSkinStdLabel12->setText(QStringLiteral("A001"));
        d.bsSkinStdLabel5->setText(QStringLiteral("2024-03-05 10:00:00"));
        d.bsSkinCalcCurrencyEdit1->setText(QStringLiteral("90"));
        d.bsSkinDateEdit2->setDate(QDate(2024, 3, 5));
        d.show();
        // The other connection writes after show() and before any edit here, the order the
        // conflict checks depend on.
        ASSERT_TRUE(execAsAnotherCounter(c.otherSql));
        // Checked so that a save that succeeds prints; each refused case must print nothing.
        d.bsSkinCheckRadioBox4->setChecked(true);
        d.bsSkinDateEdit2->setDate(c.date);
        // An empty remark leaves Edit1 as filled in, so the remark counts as unchanged here.
        if (!c.remark.isEmpty())
            d.Edit1->setText(c.remark);
        prompt.clear();
        ConsumeResultFlag = false;
        d.Action2Execute();
        // Every expected outcome follows from the message: empty means saved, flag set, dialog
        // closed, one receipt; otherwise refused, dialog open, no receipt.
        EXPECT_EQ(prompt.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(ConsumeResultFlag, c.message.isEmpty());
        EXPECT_EQ(d.isVisible(), !c.message.isEmpty());
        EXPECT_EQ(ports.size(), c.message.isEmpty() ? 1 : 0);  // a receipt only of a saved consumption
        // In the deleted cases there is no row and the scalar reads as an empty string, matching
        // the empty row field.
        EXPECT_EQ(scalar(QStringLiteral("SELECT xfrq || '|' || bz FROM xfxx")).toString(), c.row);
        EXPECT_EQ(count(QStringLiteral("xfxx")), c.row.isEmpty() ? 0 : 1);
    }
}

// The other counter changes the remark while the modify dialog is open and
// the remark is changed here too: after the refusal the history shows the
// stored remark, and the dialog opened again starts from it and saves. A
// consumption deleted there before the dialog opens: the save says it is
// gone, and the history no longer shows it.
TEST_F(ConsumptionEditorTest, AfterARefusedModifyTheHistoryShowsWhatIsStored)
{
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, bz) VALUES ('2024030510001', 'A001', 90, "
                        "'2024-03-05 10:00:00', '小李', '洗车')"));
    page->CxHuiyuanXinXi(kDiscountCard);
    // Column 3 of the first history row is the remark shown for the single consumption.
    const auto listedRemark = [&] { return Child<QTableView>(page, "DBGridEh2")->model()->index(0, 3).data().toString(); };
    // Runs work inside the modal and presses F4 if the dialog is still open after a refusal, so
    // N3Click can return.
    const auto modify = [&](const std::function<void(QWidget*)>& work) {
        prompt.clear();
        WorkModal([&](QWidget* d) {
            work(d);
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_F4);
        });
        page->N3Click();
    };
    modify([&](QWidget* d) {
        // The other counter changes the remark while the dialog is open, and the remark is then
        // edited here too, so the save is refused.
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE xfxx SET bz = '洗车打蜡'")));
        Child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("洗车+内饰"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("操作失败，数据未保存：备注已被其他操作员修改，请关闭后重新打开再修改！")});
    // After the refusal the history was read again and shows the remark stored by the other
    // counter.
    EXPECT_EQ(listedRemark(), QStringLiteral("洗车打蜡"));
    modify([&](QWidget* d) {
        // Reopening starts from the stored remark, so this edit is no longer in conflict and
        // saves.
        EXPECT_EQ(Child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("洗车打蜡"));
        Child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("洗车+内饰"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listedRemark(), QStringLiteral("洗车+内饰"));

    // Deleted before the dialog opens; the history still lists it until the failed save reads it
    // again.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM xfxx")));
    modify([&](QWidget* d) { QTest::keyClick(d, Qt::Key_F5); });
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：消费记录“2024030510001”已不存在")});
    EXPECT_EQ(Child<QTableView>(page, "DBGridEh2")->model()->rowCount(), 0);
}

// The history is read again after a modify (saved, refused, or of a
// consumption deleted at another counter meanwhile) and after a delete (done,
// or of one deleted there): the operator's consumption stays current, else the
// one now in its place, and the grid stays scrolled where it was.
TEST_F(ConsumptionEditorTest, TheHistoryReadAgainKeepsTheOperatorsPlace)
{
    // Sixty rows, ids 2024030510001 to 2024030510060 at 10:00 to 10:59, give the grid enough rows
    // to scroll.
    for (int i = 1; i <= 60; ++i)
        exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, bz) VALUES (?, 'A001', 10, ?, '小李', '洗车')"),
             {QStringLiteral("20240305%1").arg(10000 + i), QStringLiteral("2024-03-05 10:%1:00").arg(i - 1, 2, 10, QLatin1Char('0'))});
    auto* grid = Child<QTableView>(page, "DBGridEh2");
    const auto idAt = [&](int row) { return static_cast<SqlListModel*>(grid->model())->Text(row, QStringLiteral("id")); };
    const auto listed = [&](const QString& id) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (idAt(r) == id)
                return true;
        return false;
    };
    // Always presses F5, then F4 only when a refusal left the dialog open.
    const auto modify = [&](const std::function<void(QWidget*)>& work) {
        WorkModal([&](QWidget* d) {
            work(d);
            QTest::keyClick(d, Qt::Key_F5);
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_F4);
        });
        page->N3Click();
    };
    const auto deleteThere = [this](const QString& id) {
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM xfxx WHERE id = '%1'").arg(id)));
    };
    const QString gone = QStringLiteral("操作失败，数据未保存：消费记录“%1”已不存在");
    struct Case {
        const char* name;
        std::function<void(const QString& id)> act;
        QString message;  // %1: the consumption
        bool stays;       // the consumption is still listed, and current
    };
    // stays is true only while the consumption still exists; after a delete, done here or there,
    // the row that took its place becomes current.
    const Case cases[] = {
        {"modify saved", [&](const QString&) {
             modify([](QWidget* d) { Child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("洗车打蜡")); });
         }, {}, true},
        {"modify refused: the remark changed there too", [&](const QString& id) {
             modify([&](QWidget* d) {
                 ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE xfxx SET bz = '内饰' WHERE id = '%1'").arg(id)));
                 Child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("洗车+内饰"));
             });
         }, QStringLiteral("操作失败，数据未保存：备注已被其他操作员修改，请关闭后重新打开再修改！"), true},
        {"modify of a consumption deleted there", [&](const QString& id) {
             modify([&](QWidget*) { deleteThere(id); });
         }, gone, false},
        {"deleted", [&](const QString&) {
             prompt.answers = {PromptAnswer::Ok};
             page->N1Click();
         }, {}, false},
        {"delete of a consumption deleted there", [&](const QString& id) {
             deleteThere(id);
             prompt.answers = {PromptAnswer::Ok};
             page->N1Click();
         }, gone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads the member again, so the history reflects the previous case's changes.
        page->CxHuiyuanXinXi(kDiscountCard);
        // Row 30 is centred and the scroll value must be above 0, so a reread that jumps back to
        // the top is detected.
        const int row = 30;
        const QModelIndex at = grid->model()->index(row, 1);
        grid->setCurrentIndex(at);
        grid->scrollTo(at, QAbstractItemView::PositionAtCenter);
        const int scrolled = grid->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        const QString id = idAt(row);
        // The id one row down, which moves up to row 30 once the current consumption leaves the
        // list.
        const QString next = idAt(row + 1);
        prompt.clear();
        c.act(id);
        QStringList said = prompt.texts();
        // The delete question is removed, so only the outcome messages are compared.
        said.removeAll(QStringLiteral("是否删除该消费信息？"));
        EXPECT_EQ(said, c.message.isEmpty() ? QStringList() : QStringList{QString(c.message).replace(QStringLiteral("%1"), id)});
        ASSERT_TRUE(grid->currentIndex().isValid());
        // The current cell stays at row 30, column 1, and the scroll position is unchanged,
        // whichever consumption now fills that row.
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_EQ(grid->currentIndex().column(), 1);
        EXPECT_EQ(idAt(grid->currentIndex().row()), c.stays ? id : next);
        EXPECT_EQ(listed(id), c.stays);
        EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(ConsumptionEditorTest, ReprintUsesTheStoredConsumption)
{
    // Three goods lines whose hjje add to 7 + 12.5 + 70.5 = 90, equal to xfje, which the summary
    // prints as 消费3项，合计：90元.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy) VALUES ('2024030510001', 'A001', 90, "
                        "'2024-03-05 10:00:00', '小李')"));
    exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, hjje, dzl, zhje) VALUES "
                        "('2024030510001', 'A001', '6901', 3.5, 2, 7, 1, 3.5), "
                        "('2024030510001', 'A001', '6902', 12.5, 1, 12.5, 1, 12.5), "
                        "('2024030510001', 'A001', '6903', 10, 7, 70.5, 1, 10)"));
    struct Case {
        const char* name;
        QString mode, copies;
        int memos, ports;
        bool flag;
    };
    // Mode "1" with two copies gives two report memos and no port output; mode "0" gives one port
    // buffer; zero copies prints nothing, leaves the flag unset and shows one prompt.
    const Case cases[] = {
        {"report printer, two copies: two previews", "1", "2", 2, 0, true},
        {"receipt printer", "0", "1", 0, 1, true},
        {"zero copies: saved, no flag", "1", "0", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePrinterIni(c.mode, c.copies);
        prompt.clear();
        QStringList memos;
        QList<QByteArray> ports;
        TFrmXGHYXF d(page);
        d.Outputs.report = [&](const QString& m) { memos << m; return true; };
        d.Outputs.port = [&](const QByteArray& b) { ports << b; return true; };
        d.bsSkinStdLabel9->setText(QStringLiteral("2024030510001"));
        d.bsSkinStdLabel12->setText(QStringLiteral("A001"));
        d.bsSkinStdLabel17->setText(QStringLiteral("张三"));
        d.bsSkinStdLabel15->setText(QStringLiteral("50"));
        d.bsSkinStdLabel11->setText(QStringLiteral("小李"));
        d.bsSkinStdLabel5->setText(QStringLiteral("2024-03-05 10:00:00"));
        d.bsSkinCalcCurrencyEdit1->setText(QStringLiteral("90"));
        d.bsSkinDateEdit2->setDate(QDate(2024, 3, 5));
        d.show();
        d.bsSkinCheckRadioBox4->setChecked(true);
        ConsumeResultFlag = false;
        d.Action2Execute();
        // The dialog closes in all three cases, including zero copies.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(ConsumeResultFlag, c.flag);
        ASSERT_EQ(memos.size(), c.memos);
        ASSERT_EQ(ports.size(), c.ports);
        if (c.memos) {
            // The report memo is split on CRLF and compared line by line, starting with title1
            // from writePrinterIni.
            const QStringList lines = memos[0].split(QStringLiteral("\r\n"));
            EXPECT_EQ(lines, (QStringList{QStringLiteral("欢迎光临"),
                                          QStringLiteral("出单时间：2024-03-05 10:00:00,操作员：小李 "),
                                          QStringLiteral("流水单号：2024030510001,会员卡号：A001"),
                                          QStringLiteral("会员姓名：张三,会员积分：50"),
                                          QStringLiteral("消费备注：消费3项，合计：90元")}));
        }
        if (c.ports) {
            const QByteArray& b = ports[0];
            // Port output is bytes, so the expected text is encoded with ToGb18030 before
            // searching.
            EXPECT_TRUE(b.contains(ToGb18030(QStringLiteral("消费3项，合计：90元"))));
            EXPECT_TRUE(b.contains(ToGb18030(QStringLiteral("出单时间：2024-03-05 10:00:00"))));
            // On the port the name and points run together with no comma, unlike the memo line.
            EXPECT_TRUE(b.contains(ToGb18030(QStringLiteral("会员姓名：张三会员积分：50"))));
            EXPECT_FALSE(b.contains(ToGb18030(QStringLiteral("优惠金额:"))));
        }
        if (c.copies == QLatin1String("0"))
            EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("打印数量不能为0，请先设置数量！")});
    }
}

// A member picked from a long browse list (one still fetching as it scrolls),
// then another counter writes: this counter's delete must still go through.
TEST_F(ConsumptionEditorTest, DeleteAfterALongMemberListWhileAnotherCounterWrites)
{
    const QString id = checkout(kDiscountCard, 100);
    // 600 filler members make the browse list long enough that it is still fetching, which
    // canFetchMore confirms below.
    for (int i = 0; i < 600; ++i)
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc) VALUES (?, '填充', '0', '折扣卡')"),
             {QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'))});
    page->Button3Click();
    auto* list = Child<QTableView>(page, "DBGridEh1");
    ASSERT_TRUE(list->model()->canFetchMore({}));
    // Row 0 is picked; the following ASSERT confirms it is the discount card.
    list->setCurrentIndex(list->model()->index(0, 0));
    Child<QPushButton>(page, "bsSkinButton6")->click();
    ASSERT_EQ(page->ShownCardNo(), kDiscountCard);
    // Another connection writes to sp while this counter holds the long list open.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE sp SET sl = 7 WHERE id = '6902'")));
    prompt.answers = {PromptAnswer::Ok};
    page->N1Click();
    // Only the question appears and the consumption is gone: the other counter's write did not
    // block the delete.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("是否删除该消费信息？")});
    EXPECT_EQ(count(QStringLiteral("xfxx"), QStringLiteral("id = ?"), {id}), 0);
}
