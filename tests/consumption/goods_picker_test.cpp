// The goods picker: the stock check across basket and picker, lines moved into
// the basket with their shares, discarding on every other close, and the
// checkout's Ctrl+L.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "app/shared_values.h"
#include "consumption/count_card_dialog.h"
#include "consumption/goods_picker.h"
#include "consumption/goods_picker_dialog.h"
#include "consumption_page_fixture.h"
#include "modal.h"

namespace {

// Works the commission dialog that an added line opens: a share of value for
// the first staff member (none when value is empty), then "确定".
void ShareThenClose(const QString& value)
{
    WorkModal([value](QWidget* c) {
        ASSERT_EQ(c->objectName(), QStringLiteral("TFrmYGTC"));
        if (!value.isEmpty()) {
            Child<QPushButton>(c, "bsSkinButton1")->click();
            Child<QLineEdit>(c, "bsSkinEdit1")->setText(value);
            Child<QPushButton>(c, "bsSkinButton4")->click();
        }
        Child<QPushButton>(c, "bsSkinButton3")->click();
    });
}

class GoodsPickerTest : public ConsumptionPageTest {
protected:
    std::unique_ptr<TFrmXZXFSP> open()
    {
        auto d = std::make_unique<TFrmXZXFSP>();
        d->MemberCardNo = fixture::kDiscountCard;
        d->MemberRate = QStringLiteral("0.95");
        d->show();
        return d;
    }
    // Finds goods by code and adds q of them; a line added gets the share value.
    static void pick(TFrmXZXFSP* d, const QString& code, int q, const QString& share = {}, bool refused = false)
    {
        d->bsSkinEdit1->setText(code);
        d->bsSkinSpinEdit1->setValue(q);
        if (!refused)
            ShareThenClose(share);
        d->Action1->trigger();
    }
};

TEST_F(GoodsPickerTest, StockCountsWhatBasketAndPickerHold)
{
    struct Case {
        bool sellBeyondStock;
        int inBasket;
        std::vector<std::pair<int, bool>> picks;  // quantity, accepted
    };
    const std::vector<Case> cases = {
        {false, 0, {{5, true}}},
        {false, 0, {{6, false}}},
        {true, 0, {{6, true}}},
        {false, 3, {{2, true}, {1, false}}},
    };
    exec(QStringLiteral("UPDATE sp SET sl = 5 WHERE id = '6902'"));
    const GoodsItem towel = ReadGoods(fixture::kTowel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inBasket);
        exec(QStringLiteral("DELETE FROM tempxf"));
        exec(QStringLiteral("DELETE FROM tempsp"));
        setSwitch(QStringLiteral("sfyxxs"), c.sellBeyondStock ? 1 : 0);
        if (c.inBasket > 0)
            addLine(fixture::kDiscountCard, fixture::kTowel, c.inBasket);
        int picked = 0;
        for (const auto& [q, accepted] : c.picks) {
            EXPECT_EQ(AddPickedLine(towel, fixture::kDiscountCard, q, QStringLiteral("0.95")) != 0, accepted) << q;
            picked += accepted ? 1 : 0;
            EXPECT_EQ(count(QStringLiteral("tempsp")), picked);
        }
    }

    // In the dialog the refusal says so and goes back to the quantity.
    exec(QStringLiteral("DELETE FROM tempsp"));
    setSwitch(QStringLiteral("sfyxxs"), 0);
    auto d = open();
    pick(d.get(), fixture::kTowel, 3, {}, true);  // 3 in the basket already
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("消费数量大于库存数量，不能消费！")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(d->focusWidget(), d->bsSkinSpinEdit1);
    EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
}

TEST_F(GoodsPickerTest, SaveMovesLinesWithTheirSharesOtherClosesDiscard)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id IN ('6901', '6903')"));
    exec(QStringLiteral("INSERT INTO tempygtc (yg, tcje, tempxfid) VALUES (1, 1, 99)"));  // another basket line's
    {
        auto d = open();
        pick(d.get(), fixture::kCola, 3, QStringLiteral("4"));
        pick(d.get(), fixture::kGift, 1, QStringLiteral("2"));
        ASSERT_EQ(d->DBGridEh2->model()->rowCount(), 2);
        // 3.5 x 3 at the goods' 0.9 and the member's 0.95: the larger rate.
        auto cell = [&](int r, int c) { return d->DBGridEh2->model()->index(r, c).data().toString(); };
        EXPECT_EQ(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4), cell(0, 5)}),
                  (QStringList{"可乐", "3.5", "3", "0.95", "3.325", "9.975"}));
        ResultFlag = false;
        QTest::keyClick(d.get(), Qt::Key_F5);
        EXPECT_TRUE(ResultFlag);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
    ASSERT_EQ(count(QStringLiteral("tempxf")), 2);
    const qint64 cola = scalar(QStringLiteral("SELECT id FROM tempxf WHERE spid = '6901'")).toLongLong();
    const qint64 gift = scalar(QStringLiteral("SELECT id FROM tempxf WHERE spid = '6903'")).toLongLong();
    EXPECT_EQ(count(QStringLiteral("tempxf"), QStringLiteral("id = ? AND hjje = 9.975 AND zhje = 3.325 AND dzl = 0.95 "
                                                             "AND sl = 3 AND hykh = 'A001'"),
                    {cola}),
              1);
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tempxfid = ? AND tcje = 4"), {cola}), 1);
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tempxfid = ? AND tcje = 2"), {gift}), 1);

    // Reopened: a new line with a share, Ctrl+D takes only that share (ids are never reused).
    {
        auto d = open();
        pick(d.get(), fixture::kCola, 1, QStringLiteral("3"));
        EXPECT_EQ(count(QStringLiteral("tempygtc")), 4);
        QTest::keyClick(d.get(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(d->DBGridEh2->model()->rowCount(), 0);
        EXPECT_EQ(count(QStringLiteral("tempygtc")), 3);
        EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tcje = 3")), 0);
    }
    // F4 and the title bar's close both discard the lines and their shares.
    for (int how = 0; how < 2; ++how) {
        auto d = open();
        pick(d.get(), fixture::kCola, 1, QStringLiteral("5"));
        pick(d.get(), fixture::kGift, 2, QStringLiteral("5"));
        EXPECT_EQ(count(QStringLiteral("tempygtc")), 5);
        ResultFlag = false;
        if (how == 0)
            QTest::keyClick(d.get(), Qt::Key_F4);
        else
            d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(ResultFlag);
        EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
        EXPECT_EQ(count(QStringLiteral("tempygtc")), 3);
        EXPECT_EQ(count(QStringLiteral("tempxf")), 2);
    }
}

TEST_F(GoodsPickerTest, CheckoutBrowseAddsThePickedLinesToTheBasket)
{
    page->CxHuiyuanXinXi(fixture::kDiscountCard);
    QString total;
    int basketRows = 0;
    WorkModal([&](QWidget* checkout) {
        WorkModal([&](QWidget* picker) {
            auto* d = qobject_cast<TFrmXZXFSP*>(picker);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->MemberCardNo, fixture::kDiscountCard);
            EXPECT_EQ(d->MemberRate, QStringLiteral("0.95"));
            pick(d, fixture::kCola, 2);
            pick(d, fixture::kGift, 1);
            const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
            QDir().mkpath(dir);
            d->grab().save(dir + QStringLiteral("/goods_picker_dialog.png"));
            d->Action3->trigger();
        });
        checkout->findChild<QAction*>(QStringLiteral("Action4"))->trigger();
        basketRows = Child<QTableView>(checkout, "DBGridEh1")->model()->rowCount();
        total = Child<QLabel>(checkout, "bsSkinStdLabel6")->text();
        checkout->findChild<QAction*>(QStringLiteral("Action1"))->trigger();
    });
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_EQ(basketRows, 2);
    EXPECT_EQ(total, QStringLiteral("商品金额合计：16.65元"));  // 3.5 x 2 x 0.95 + 10
}

// Picked lines past the money range: the picker refuses the line that would
// take the basket's total out of range, writing nothing, and the checkout
// goes on with the lines it took.
TEST_F(GoodsPickerTest, LinesPastTheMoneyRangeAreRefusedBeforeTheCheckoutSumsThem)
{
    exec(QStringLiteral("INSERT INTO sp (id, spmc, dj, sl, dzl) VALUES ('BIG', '大件', 9999999999, 100, 1)"));
    page->CxHuiyuanXinXi(fixture::kDiscountCard);
    QString total;
    QStringList refusals;
    int picked = 0;
    WorkModal([&](QWidget* checkout) {
        WorkModal([&](QWidget* picker) {
            auto* d = qobject_cast<TFrmXZXFSP*>(picker);
            ASSERT_TRUE(d);
            for (int i = 0; i < 10; ++i)
                pick(d, QStringLiteral("BIG"), 1);
            pick(d, QStringLiteral("BIG"), 1, {}, true);  // 109,999,999,989: refused
            refusals = prompt.texts();
            picked = count(QStringLiteral("tempsp"));
            d->Action3->trigger();
        });
        checkout->findChild<QAction*>(QStringLiteral("Action4"))->trigger();
        total = Child<QLabel>(checkout, "bsSkinStdLabel6")->text();
        checkout->findChild<QAction*>(QStringLiteral("Action1"))->trigger();
    });
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_EQ(refusals, QStringList{MoneyRangeText()});
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(picked, 10);
    EXPECT_EQ(total, QStringLiteral("商品金额合计：99999999990元"));

    // With the basket nearly full, a picked line that fits alone is refused
    // too, and a save that would overflow moves nothing.
    exec(QStringLiteral("DELETE FROM tempxf"));
    exec(QStringLiteral("DELETE FROM tempsp"));
    const GoodsItem big = ReadGoods(QStringLiteral("BIG"));
    for (int i = 0; i < 10; ++i)
        ASSERT_GT(AddBasketLine(big, fixture::kDiscountCard, 1, QStringLiteral("1")), 0);
    EXPECT_THROW(AddPickedLine(big, fixture::kDiscountCard, 1, QStringLiteral("1")), MoneyRangeError);
    EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
    exec(QStringLiteral("INSERT INTO tempsp (spid, hykh, spmc, dj, sl, dzl, hjje, zhje) "
                        "VALUES ('BIG', 'A001', '大件', 9999999999, 1, 1, 9999999999, 9999999999)"));
    EXPECT_THROW(MovePickedLinesToBasket(), MoneyRangeError);
    EXPECT_EQ(count(QStringLiteral("tempxf")), 10);
    EXPECT_EQ(count(QStringLiteral("tempsp")), 1);
}

// Another counter writes while the checkout lists many goods (a list still
// fetching as it scrolls): adding a line with its share and picking lines still work.
// Goods another counter deleted after a list showed them: picking them from the
// checkout, the goods picker or the count-card dialog says they are gone
// instead of doing nothing, and they leave the list (the goods after them, or
// before them at the end, become current).
TEST_F(GoodsPickerTest, PickingGoodsDeletedAtAnotherCounterSaysTheyAreGone)
{
    // Selects 可乐 in a goods list, then another counter deletes it.
    int colaRow = -1;
    QString afterCola;
    const auto selectThenDeleteCola = [&](QTableView* list) {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString() == fixture::kCola)
                list->selectRow(r);
        ASSERT_EQ(list->currentIndex().siblingAtColumn(0).data().toString(), fixture::kCola);
        colaRow = list->currentIndex().row();
        ASSERT_GT(list->model()->rowCount(), 1);
        const bool last = colaRow + 1 == list->model()->rowCount();
        afterCola = list->model()->index(last ? colaRow - 1 : colaRow + 1, 0).data().toString();
        colaRow = last ? colaRow - 1 : colaRow;
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM sp WHERE id = '6901'")));
    };
    const auto colaLeftTheList = [&](QTableView* list) {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            EXPECT_NE(list->model()->index(r, 0).data().toString(), fixture::kCola);
        EXPECT_EQ(list->currentIndex().row(), colaRow);
        EXPECT_EQ(list->currentIndex().siblingAtColumn(0).data().toString(), afterCola);
    };
    struct Case {
        const char* name;
        std::function<void()> pick;  // lists the goods, selects 可乐, deletes it there, picks it here
    };
    const Case cases[] = {
        {"checkout",
         [&] {
             page->CxHuiyuanXinXi(fixture::kDiscountCard);
             WorkModal([&](QWidget* checkout) {
                 checkout->findChild<QAction*>(QStringLiteral("Action3"))->trigger();  // every goods
                 selectThenDeleteCola(Child<QTableView>(checkout, "DBGridEh2"));
                 Child<QPushButton>(checkout, "bsSkinButton5")->click();
                 colaLeftTheList(Child<QTableView>(checkout, "DBGridEh2"));
                 checkout->findChild<QAction*>(QStringLiteral("Action1"))->trigger();
             });
             Child<QPushButton>(page, "Button7")->click();
         }},
        {"goods picker",
         [&] {
             auto d = open();
             selectThenDeleteCola(d->DBGridEh1);
             d->Action1->trigger();
             colaLeftTheList(d->DBGridEh1);
         }},
        {"count card",
         [&] {
             TFrmADDHYXF_CS d;
             d.bsSkinStdLabel29->setText(fixture::kCountCard);
             d.show();
             selectThenDeleteCola(d.DBGridEh2);
             d.bsSkinXFormButton4->click();
             EXPECT_TRUE(d.bsSkinStdLabel13->text().isEmpty());
             colaLeftTheList(d.DBGridEh2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("INSERT OR IGNORE INTO sp (id, spmc, dj, sl, dzl) VALUES ('6901', '可乐', 3, 100, 0.9)"));
        prompt.clear();
        c.pick();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("商品“6901 可乐”已不存在")});
        EXPECT_EQ(count(QStringLiteral("tempxf")) + count(QStringLiteral("tempsp")), 0);
    }
}

TEST_F(GoodsPickerTest, AnotherCounterWritesWhileTheCheckoutListsManyGoods)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id = '6901'"));
    for (int i = 0; i < 600; ++i)
        exec(QStringLiteral("INSERT INTO sp (id, spmc, dj, sl, dzl) VALUES (?, ?, 1, 1, 1)"),
             {QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("填充")});
    auto otherCounterWrites = [this](int stock) {
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE sp SET sl = %1 WHERE id = '6902'").arg(stock)));
    };
    page->CxHuiyuanXinXi(fixture::kDiscountCard);
    WorkModal([&](QWidget* checkout) {
        checkout->findChild<QAction*>(QStringLiteral("Action3"))->trigger();  // every goods
        auto* goods = Child<QTableView>(checkout, "DBGridEh2");
        ASSERT_TRUE(goods->model()->canFetchMore({}));
        goods->selectRow(0);  // 可乐
        otherCounterWrites(3);
        ShareThenClose(QStringLiteral("4"));
        Child<QPushButton>(checkout, "bsSkinButton5")->click();

        checkout->findChild<QAction*>(QStringLiteral("Action3"))->trigger();
        otherCounterWrites(4);
        WorkModal([&](QWidget* picker) {
            auto* d = qobject_cast<TFrmXZXFSP*>(picker);
            ASSERT_TRUE(d);
            ASSERT_TRUE(d->DBGridEh1->model()->canFetchMore({}));
            otherCounterWrites(5);
            d->DBGridEh1->selectRow(2);  // 礼品
            ShareThenClose({});
            d->Action1->trigger();
            d->Action3->trigger();
        });
        checkout->findChild<QAction*>(QStringLiteral("Action4"))->trigger();
        EXPECT_EQ(count(QStringLiteral("tempxf")), 2);
        EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tcje = 4 AND tempxfid > 0")), 1);

        // Deleting a line and settling with the goods listed again.
        checkout->findChild<QAction*>(QStringLiteral("Action3"))->trigger();
        otherCounterWrites(6);
        prompt.answers.push_back(PromptAnswer::Ok);
        checkout->findChild<QAction*>(QStringLiteral("Action5"))->trigger();
        EXPECT_EQ(count(QStringLiteral("tempxf")), 1);
        checkout->findChild<QAction*>(QStringLiteral("Action3"))->trigger();
        otherCounterWrites(7);
        checkout->findChild<QAction*>(QStringLiteral("Action2"))->trigger();
        if (checkout->isVisible())
            checkout->findChild<QAction*>(QStringLiteral("Action1"))->trigger();
    });
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("你确信要删除吗？")});
    EXPECT_EQ(count(QStringLiteral("xfxx")), 1);
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("tcje = 4")), 1);
}

}  // namespace
