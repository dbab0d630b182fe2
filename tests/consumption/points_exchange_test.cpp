// Exchanging points for exchange goods: picks, quantity changes and deletes keep
// the member's points, the discount account's mirror and the stock in step.
#include <QDir>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "app/shared_values.h"
#include "consumption/exchange_dialog.h"
#include "consumption/points_exchange.h"
#include "consumption_page_fixture.h"
#include "modal.h"

using namespace fixture;

// Consumption page fixture where A001 starts at 100 points on both hyxx and its hyzkk mirror.
// There are four exchange goods: X 30 points with stock 5, Y 40 with stock 1, Z 1 with stock 10,
// and W 5 with stock 3.
class PointsExchangeTest : public ConsumptionPageTest {
protected:
    void SetUp() override
    {
        ConsumptionPageTest::SetUp();
        exec(QStringLiteral("UPDATE hyxx SET hyjf = 100 WHERE hykh = 'A001'"));
        exec(QStringLiteral("UPDATE hyzkk SET jf = 100 WHERE hykh = 'A001'"));
        exec(QStringLiteral("INSERT INTO dhsp (id, spmc, dhjf, sl) VALUES ('X', '水杯', 30, 5), ('Y', '雨伞', 40, 1), "
                            "('Z', '贴纸', 1, 10), ('W', '毛巾', 5, 3)"));
    }
    // Reads the member's hyjf, for A001 unless another card is given.
    Money points(const QString& card = kDiscountCard)
    {
        return money(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {card});
    }
    // The hyzkk jf that must track A001's points after every exchange write.
    Money mirror() { return money(QStringLiteral("SELECT jf FROM hyzkk WHERE hykh = 'A001'")); }
    Money stock(const char* id) { return money(QStringLiteral("SELECT sl FROM dhsp WHERE id = ?"), {QLatin1String(id)}); }
    static Money m(double v) { return Money::fromDouble(v); }
    // Inserts an exchange record directly, charging neither points nor stock, and returns its id
    // as the largest id in dhspjl.
    qint64 record(const char* spid, int sl, double dhjf, const QString& card = kDiscountCard)
    {
        exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh, dhrq, sl, dhjf) VALUES (?, ?, '2026-12-01', ?, ?)"),
             {card, QLatin1String(spid), sl, dhjf});
        return scalar(QStringLiteral("SELECT max(id) FROM dhspjl")).toLongLong();
    }
};

TEST_F(PointsExchangeTest, SavedPickWritesRecordsStockAndPointsTogether)
{
    // Empties the pick list so picks from earlier runs do not count.
    ClearPickedExchange();
    EXPECT_EQ(PickExchangeGoods(QStringLiteral("X"), 2), QString());
    EXPECT_EQ(PickExchangeGoods(QStringLiteral("Y"), 1), QString());
    // 2 × 30 + 40 = 100 points is exactly what A001 holds, so the save succeeds and leaves 0.
    const ExchangeOutcome o = SaveExchange(kDiscountCard);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.points, Money());
    EXPECT_EQ(points(), Money());
    EXPECT_EQ(mirror(), Money());
    // Stock falls by the picked counts: X 5 − 2 = 3 and Y 1 − 1 = 0.
    EXPECT_EQ(stock("X"), m(3));
    EXPECT_EQ(stock("Y"), m(0));
    const QList<ExchangeRecord> r = ExchangeRecords(kDiscountCard);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].spmc, QStringLiteral("水杯"));
    EXPECT_EQ(r[0].sl, m(2));
    // A record stores the points of the whole line, 2 × 30 = 60, not the points of one piece.
    EXPECT_EQ(r[0].dhjf, m(60));
    EXPECT_EQ(r[0].dhrq, QStringLiteral("2026-12-14"));
    EXPECT_EQ(r[1].dhjf, m(40));
    // A saved pick list is emptied.
    EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
}

TEST_F(PointsExchangeTest, RefusalsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void()> before;
        QString refusal;
    };
    // The first case picks 60 + 40 + 1 = 101 points. The other two pass the pick and fail only at
    // save, after the points drop to 20 or Y's stock drops to 0.
    const Case cases[] = {
        {"101 points picked of 100", [] {
             PickExchangeGoods(QStringLiteral("X"), 2);
             PickExchangeGoods(QStringLiteral("Y"), 1);
             PickExchangeGoods(QStringLiteral("Z"), 1);
         }, QStringLiteral("兑换商品超出现有积分，不能兑换！")},
        {"another counter spent the points meanwhile", [this] {
             PickExchangeGoods(QStringLiteral("X"), 1);
             exec(QStringLiteral("UPDATE hyxx SET hyjf = 20 WHERE hykh = 'A001'"));
         }, QStringLiteral("兑换商品超出现有积分，不能兑换！")},
        {"another counter took the stock meanwhile", [this] {
             PickExchangeGoods(QStringLiteral("Y"), 1);
             exec(QStringLiteral("UPDATE dhsp SET sl = 0 WHERE id = 'Y'"));
         }, QStringLiteral("兑换数量大于库存数量，不能兑换！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPickedExchange();
        // Each case restores the points and Y's single piece. X's stock is never written here, so
        // it must still read 5.
        exec(QStringLiteral("UPDATE hyxx SET hyjf = 100 WHERE hykh = 'A001'"));
        exec(QStringLiteral("UPDATE dhsp SET sl = 1 WHERE id = 'Y'"));
        c.before();
        // Read after before(), so the second case compares against its lowered 20 points.
        const Money before = points();
        const ExchangeOutcome o = SaveExchange(kDiscountCard);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.refusal, c.refusal);
        EXPECT_EQ(count(QStringLiteral("dhspjl")), 0);
        EXPECT_EQ(points(), before);
        EXPECT_EQ(stock("X"), m(5));
        EXPECT_GT(count(QStringLiteral("tempsp")), 0);  // the picker keeps its lines
    }
}

TEST_F(PointsExchangeTest, PicksCountWhatIsAlreadyPickedAgainstTheStock)
{
    ClearPickedExchange();
    // W has 3 in stock. Picking 2 and then 2 more would make 4 and is refused, while 1 more makes
    // exactly 3 and passes; the refused pick adds no line, which leaves two.
    EXPECT_EQ(PickExchangeGoods(QStringLiteral("W"), 2), QString());
    EXPECT_EQ(PickExchangeGoods(QStringLiteral("W"), 2), QStringLiteral("兑换数量大于库存数量，不能兑换！"));
    EXPECT_EQ(PickExchangeGoods(QStringLiteral("W"), 1), QString());  // equal to the stock is fine
    EXPECT_EQ(count(QStringLiteral("tempsp")), 2);
}

TEST_F(PointsExchangeTest, QuantityChangesAndDeletes)
{
    struct Case {
        const char* name;
        int newQuantity;
        double pointsBefore;
        double stockBefore;
        QString refusal;
        double points, stock, recordSl, recordPoints;
    };
    // The record of X holds 2 pieces for 60 points. Raising it to 3 takes 30 more points and one
    // more piece (100 → 70, 5 → 4), while lowering it to 1 gives 30 points and one piece back
    // (130, 6). A refused change leaves points, stock and the record as they were.
    const Case cases[] = {
        {"2 to 3", 3, 100, 5, {}, 70, 4, 3, 90},
        {"2 to 1", 1, 100, 5, {}, 130, 6, 1, 30},
        {"2 to 2", 2, 100, 5, {}, 100, 5, 2, 60},
        {"beyond the points", 3, 20, 5, "修改后的积分大于所有积分,不能兑换！", 20, 5, 2, 60},
        {"beyond the stock", 3, 100, 0, "修改后的兑换商品数目大于现有库存数目,不能兑换！", 100, 0, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM dhspjl"));
        exec(QStringLiteral("UPDATE hyxx SET hyjf = ? WHERE hykh = 'A001'"), {c.pointsBefore});
        exec(QStringLiteral("UPDATE hyzkk SET jf = ? WHERE hykh = 'A001'"), {c.pointsBefore});
        // Points and stock are set to their state after the exchange, because record() charges
        // neither.
        exec(QStringLiteral("UPDATE dhsp SET sl = ? WHERE id = 'X'"), {c.stockBefore});
        const qint64 id = record("X", 2, 60);
        const ExchangeOutcome o = ChangeExchangeQuantity(kDiscountCard, id, c.newQuantity);
        EXPECT_EQ(o.refusal, c.refusal);
        EXPECT_EQ(points(), m(c.points));
        EXPECT_EQ(mirror(), m(c.points));
        EXPECT_EQ(stock("X"), m(c.stock));
        // The record's sl and dhjf follow the new quantity at 30 points a piece.
        EXPECT_EQ(money(QStringLiteral("SELECT sl FROM dhspjl WHERE id = ?"), {id}), m(c.recordSl));
        EXPECT_EQ(money(QStringLiteral("SELECT dhjf FROM dhspjl WHERE id = ?"), {id}), m(c.recordPoints));
    }

    // Goods that no longer exist: a change is refused, a delete still gives the points back.
    exec(QStringLiteral("UPDATE hyxx SET hyjf = 100 WHERE hykh = 'A001'"));
    // No dhsp row has the id GONE.
    const qint64 gone = record("GONE", 2, 60);
    EXPECT_EQ(ChangeExchangeQuantity(kDiscountCard, gone, 1).refusal,
              QStringLiteral("不存在该商品，请添加兑换商品！"));
    // The delete gives the 60 points back even though no goods row exists to take the stock: 100 +
    // 60 = 160.
    EXPECT_TRUE(DeleteExchangeRecord(kDiscountCard, gone).ok);
    EXPECT_EQ(points(), m(160));

    exec(QStringLiteral("UPDATE dhsp SET sl = 5 WHERE id = 'X'"));
    const qint64 id = record("X", 2, 60);
    // Deleting the record of X gives 60 more points (160 + 60 = 220) and returns both pieces to
    // stock (5 + 2 = 7); the outcome reports the new total.
    const ExchangeOutcome d = DeleteExchangeRecord(kDiscountCard, id);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.points, m(220));
    EXPECT_EQ(mirror(), m(220));
    EXPECT_EQ(stock("X"), m(7));
    EXPECT_EQ(count(QStringLiteral("dhspjl"), QStringLiteral("id = ?"), {id}), 0);
}

// Another counter deletes a record or exchange goods after the dialog listed
// them: each write says what is gone and changes neither points nor stock.
TEST_F(PointsExchangeTest, RowsDeletedAtAnotherCounterAreSaidGone)
{
    struct Case {
        const char* name;
        const char* otherSql;
        std::function<QString(qint64 record)> act;  // what the dialog shows after its prefix
        QString said;
    };
    // Folds an outcome into empty text on success, or its refusal joined with its error, so each
    // act returns the text that is said.
    const auto outcome = [](const ExchangeOutcome& o) { return o.ok ? QString() : o.refusal + o.error; };
    const Case cases[] = {
        {"delete a record", "DELETE FROM dhspjl",
         [&](qint64 id) { return outcome(DeleteExchangeRecord(kDiscountCard, id)); }, "该兑换记录已不存在"},
        {"change a record", "DELETE FROM dhspjl",
         [&](qint64 id) { return outcome(ChangeExchangeQuantity(kDiscountCard, id, 1)); },
         "该兑换记录已不存在"},
        {"pick goods", "DELETE FROM dhsp WHERE id = 'X'",
         [](qint64) { return PickExchangeGoods(QStringLiteral("X"), 1, QStringLiteral("水杯")); },
         "兑换商品“X 水杯”已不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts X back after the pick case has deleted it.
        exec(QStringLiteral("INSERT OR IGNORE INTO dhsp (id, spmc, dhjf, sl) VALUES ('X', '水杯', 30, 5)"));
        ClearPickedExchange();
        const qint64 id = record("X", 2, 60);
        // The deletion runs as another counter's write, after this counter already holds the
        // record id.
        ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.otherSql)));
        // Total stock over all goods, so the comparison still holds when the row for X itself is
        // gone.
        const Money stockBefore = money(QStringLiteral("SELECT COALESCE(SUM(sl), 0) FROM dhsp"));
        EXPECT_EQ(c.act(id), c.said);
        EXPECT_EQ(money(QStringLiteral("SELECT COALESCE(SUM(sl), 0) FROM dhsp")), stockBefore);
        // record() charged nothing, so 100 shows the failed write gave back no points either.
        EXPECT_EQ(points(), m(100));
        EXPECT_EQ(mirror(), m(100));
        EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
    }
}

// The same in the dialogs: what was said gone leaves their lists, read again
// with the operator's place (the row after a gone one becomes current).
TEST_F(PointsExchangeTest, TheDialogsDropWhatTheySayIsGone)
{
    // Reads the record id that the grid keeps under Qt::UserRole in column 0.
    const auto idOf = [](QTableView* grid, int row) { return grid->model()->index(row, 0).data(Qt::UserRole).toLongLong(); };
    struct Case {
        const char* name;
        std::function<void(QWidget* dialog)> act;
        QStringList said;
    };
    // The dialog puts its own failure text in front of the refusal.
    const QString recordGone = QStringLiteral("操作失败，数据未保存：该兑换记录已不存在");
    const Case cases[] = {
        {"a record changed", [](QWidget* d) {
             QTest::keyClick(d, Qt::Key_F4);
             Child<QSpinBox>(d, "bsSkinSpinEdit1")->setValue(1);
             Child<QPushButton>(d, "bsSkinButton1")->click();
             // The change panel is hidden after confirming, even though the change failed.
             EXPECT_FALSE(Child<QWidget>(d, "bsSkinPanel1")->isVisible());
         }, {recordGone}},
        {"a record deleted", [this](QWidget* d) {
             // The delete first asks for confirmation, which is answered Ok, and only then finds
             // the record gone, hence two prompts.
             prompt.answers = {PromptAnswer::Ok};
             Child<QPushButton>(d, "bsSkinButtonAction3")->click();
         }, {QStringLiteral("你确信要删除吗？"), recordGone}},
    };
    page->CxHuiyuanXinXi(kDiscountCard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM dhspjl"));
        const qint64 first = record("X", 2, 60), second = record("X", 2, 60), third = record("Z", 3, 3);
        // The handler is armed before Button8Click opens the dialog and runs while the dialog is
        // modal.
        WorkModal([&](QWidget* d) {
            auto* grid = Child<QTableView>(d, "DBGridEh1");
            // The middle record is selected and then deleted elsewhere while the dialog still
            // lists it.
            grid->selectRow(1);
            EXPECT_EQ(idOf(grid, 1), second);
            EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM dhspjl WHERE id = %1").arg(second)));
            prompt.clear();
            c.act(d);
            EXPECT_EQ(prompt.texts(), c.said);
            // After the gone message the list is read again: the first record stays and the
            // current row moves to the one after the gone record, the third.
            EXPECT_EQ(grid->model()->rowCount(), 2);
            EXPECT_EQ(idOf(grid, 0), first);
            EXPECT_EQ(grid->currentIndex().row(), 1);
            EXPECT_EQ(idOf(grid, grid->currentIndex().row()), third);
            QTest::keyClick(d, Qt::Key_F6);
        });
        page->Button8Click();
    }
    // Neither failed write touched the points.
    EXPECT_EQ(points(), m(100));

    // Exchange goods deleted there leave the picker's list when a pick says so.
    WorkModal([&](QWidget* d) {
        // The outer handler takes the exchange dialog; inside it, the picker's handler is armed
        // before F3 opens the picker.
        WorkModal([&](QWidget* picker) {
            auto* goods = Child<QTableView>(picker, "DBGridEh1");
            EXPECT_EQ(goods->model()->rowCount(), 4);  // X, Y, Z, W
            // Y is selected and then deleted elsewhere before the pick.
            goods->selectRow(1);
            EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM dhsp WHERE id = 'Y'")));
            prompt.clear();
            QTest::keyClick(picker, Qt::Key_F3);
            EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("兑换商品“Y 雨伞”已不存在")});
            EXPECT_EQ(goods->model()->rowCount(), 3);
            // Y drops out and the current row stays at 1, which now holds Z.
            EXPECT_EQ(goods->currentIndex().row(), 1);
            EXPECT_EQ(goods->model()->index(1, 0).data().toString(), QStringLiteral("Z"));
            QTest::keyClick(picker, Qt::Key_F4);
        });
        QTest::keyClick(d, Qt::Key_F3);
        QTest::keyClick(d, Qt::Key_F6);
    });
    page->Button8Click();
}

TEST_F(PointsExchangeTest, StoredValueMembersHoldPointsOnlyOnTheMember)
{
    const Money mirrorBefore = mirror();
    ClearPickedExchange();
    PickExchangeGoods(QStringLiteral("W"), 2);
    ASSERT_TRUE(SaveExchange(kStoredCard).ok);
    EXPECT_EQ(points(kStoredCard), m(10));
    // The stored card has no hyzkk row, so its exchange writes no mirror and leaves A001's mirror
    // as it was.
    EXPECT_EQ(mirror(), mirrorBefore);
    EXPECT_EQ(count(QStringLiteral("hyzkk"), QStringLiteral("hykh = ?"), {kStoredCard}), 0);
}

TEST_F(PointsExchangeTest, AFailingStockUpdateLeavesEverything)
{
    ClearPickedExchange();
    PickExchangeGoods(QStringLiteral("X"), 1);
    // The temp trigger aborts every update of dhsp with its own message, so the stock write fails
    // partway through the save.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_dhsp BEFORE UPDATE ON dhsp BEGIN SELECT RAISE(ABORT, '库存写入失败'); END"));
    const ExchangeOutcome o = SaveExchange(kDiscountCard);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains(QStringLiteral("库存写入失败")));
    // The record insert and the points change in the same save do not survive the failed stock
    // write.
    EXPECT_EQ(count(QStringLiteral("dhspjl")), 0);
    EXPECT_EQ(points(), m(100));
    EXPECT_EQ(stock("X"), m(5));
    const qint64 id = record("X", 2, 60);
    // Delete and change also write stock, so the trigger fails both, and the record and points
    // stay.
    EXPECT_FALSE(DeleteExchangeRecord(kDiscountCard, id).ok);
    EXPECT_FALSE(ChangeExchangeQuantity(kDiscountCard, id, 1).ok);
    EXPECT_EQ(points(), m(100));
    EXPECT_EQ(count(QStringLiteral("dhspjl")), 1);
}

TEST_F(PointsExchangeTest, TheDialogsFromTheConsumptionWindow)
{
    page->CxHuiyuanXinXi(kDiscountCard);
    QString pointsShown, pickerTitle;
    int records = -1;
    // The screenshots are saved under build/screenshots, so the folder is created first.
    QDir().mkpath(QStringLiteral("build/screenshots"));
    WorkModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("兑换商品"));
        EXPECT_EQ(Child<QLabel>(d, "bsSkinStdLabel3")->text(), QStringLiteral("100分"));
        // Armed before the F3 below opens the picker.
        WorkModal([&](QWidget* picker) {
            pickerTitle = picker->windowTitle();
            auto* goods = Child<QTableView>(picker, "DBGridEh1");
            EXPECT_EQ(goods->model()->rowCount(), 4);
            auto* search = Child<QLineEdit>(picker, "bsSkinEdit1");
            search->setText(QStringLiteral("水杯"));
            EXPECT_EQ(goods->model()->rowCount(), 1);
            // A lowercase y still finds the goods coded Y.
            search->setText(QStringLiteral("y"));  // codes ignore case
            EXPECT_EQ(goods->model()->rowCount(), 1);
            search->clear();
            EXPECT_EQ(goods->model()->rowCount(), 4);
            goods->selectRow(0);  // X, 30 points
            Child<QSpinBox>(picker, "bsSkinSpinEdit1")->setValue(2);
            QTest::keyClick(picker, Qt::Key_F3);
            goods->selectRow(1);  // Y, 40 points
            Child<QSpinBox>(picker, "bsSkinSpinEdit1")->setValue(1);
            QTest::keyClick(picker, Qt::Key_F3);
            // 3 pieces picked for 60 + 40 = 100 points.
            EXPECT_EQ(Child<QLabel>(picker, "lblFooter")->text(), QStringLiteral("合计：3    100"));
            picker->grab().save(QStringLiteral("build/screenshots/exchange_picker.png"));
            QTest::keyClick(picker, Qt::Key_F5);
            // F4 closes the picker only if F5 left it open, so the handler always returns.
            if (picker->isVisible())
                QTest::keyClick(picker, Qt::Key_F4);
        });
        // After the picker's save the dialog shows 0 points left and two records.
        QTest::keyClick(d, Qt::Key_F3);
        pointsShown = Child<QLabel>(d, "bsSkinStdLabel3")->text();
        records = Child<QTableView>(d, "DBGridEh1")->model()->rowCount();
        // Change the first record (2 pieces, 60 points) to 1 piece.
        QTest::keyClick(d, Qt::Key_F4);
        Child<QSpinBox>(d, "bsSkinSpinEdit1")->setValue(1);
        d->grab().save(QStringLiteral("build/screenshots/exchange.png"));
        // Lowering the record of X from 2 to 1 gives back 30 points and one piece: 0 + 30 = 30
        // points and stock 5 − 2 + 1 = 4.
        Child<QPushButton>(d, "bsSkinButton1")->click();
        QTest::keyClick(d, Qt::Key_F6);
    });
    page->Button8Click();
    EXPECT_EQ(pickerTitle, QStringLiteral("选择兑换商品"));
    EXPECT_EQ(pointsShown, QStringLiteral("0分"));
    EXPECT_EQ(records, 2);
    EXPECT_EQ(points(), m(30));
    EXPECT_EQ(stock("X"), m(4));
    // The window shows the member again with the points left.
    EXPECT_EQ(page->CurrentMemberPoints, QStringLiteral("30"));
    // No step of the whole flow may raise a prompt.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

// Another counter credits points while the exchange dialog is open: a quantity
// change and a pick beyond the points shown, but within the points stored, go
// through.
TEST_F(PointsExchangeTest, PointsCreditedMeanwhileCanBeExchanged)
{
    // record() charges nothing, so A001 holds 20 points next to an exchange of X worth 60.
    exec(QStringLiteral("UPDATE hyxx SET hyjf = 20 WHERE hykh = 'A001'"));
    exec(QStringLiteral("UPDATE hyzkk SET jf = 20 WHERE hykh = 'A001'"));
    record("X", 2, 60);
    page->CxHuiyuanXinXi(kDiscountCard);
    auto credit = [this](int points) {
        // Writes both hyxx and the hyzkk mirror as another counter would.
        EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyxx SET hyjf = %1 WHERE hykh = 'A001'").arg(points)));
        EXPECT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE hyzkk SET jf = %1 WHERE hykh = 'A001'").arg(points)));
    };
    QStringList shown;
    WorkModal([&](QWidget* d) {
        shown << Child<QLabel>(d, "bsSkinStdLabel3")->text();
        credit(100);
        QTest::keyClick(d, Qt::Key_F4);  // 2 pieces (60 points) to 3: 30 more than the 20 shown
        Child<QSpinBox>(d, "bsSkinSpinEdit1")->setValue(3);
        // The change is checked against the 100 points stored, not the 20 shown: 100 − 30 = 70.
        Child<QPushButton>(d, "bsSkinButton1")->click();
        shown << Child<QLabel>(d, "bsSkinStdLabel3")->text();
        // After the pick 200 − 90 = 110 points remain, and the stock of X goes 5 − 1 − 3 = 1.
        credit(200);
        WorkModal([&](QWidget* picker) {
            Child<QTableView>(picker, "DBGridEh1")->selectRow(0);  // X, 30 points
            Child<QSpinBox>(picker, "bsSkinSpinEdit1")->setValue(3);
            QTest::keyClick(picker, Qt::Key_F3);  // 90 points, beyond the 70 shown
            QTest::keyClick(picker, Qt::Key_F5);
            if (picker->isVisible())
                QTest::keyClick(picker, Qt::Key_F4);
        });
        QTest::keyClick(d, Qt::Key_F3);
        shown << Child<QLabel>(d, "bsSkinStdLabel3")->text();
        QTest::keyClick(d, Qt::Key_F6);
    });
    page->Button8Click();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("20分"), QStringLiteral("70分"), QStringLiteral("110分")}));
    EXPECT_EQ(points(), m(110));
    EXPECT_EQ(mirror(), m(110));
    EXPECT_EQ(stock("X"), m(1));
}
