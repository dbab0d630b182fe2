// The scratch tables (basket, picked lines, pending shares) while another
// counter holds the database file's write lock: they are emptied when a dialog
// opens and edited without waiting; a dialog whose list cannot be emptied says
// so and does not open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/shared_values.h"
#include "consumption/exchange_dialog.h"
#include "consumption/goods_picker_dialog.h"
#include "consumption_page_fixture.h"
#include "modal.h"
#include "screenshot.h"

namespace {

using namespace fixture;

const QString kEmptyFailed = QStringLiteral("上次的商品列表未能清空，不能打开：");

// Works the commission dialog an added line opens: a share of value for the
// first staff member, then "确定".
void ShareThenClose(const QString& value)
{
    WorkModal([value](QWidget* c) {
        ASSERT_EQ(c->objectName(), QStringLiteral("TFrmYGTC"));
        Child<QPushButton>(c, "bsSkinButton1")->click();
        Child<QLineEdit>(c, "bsSkinEdit1")->setText(value);
        Child<QPushButton>(c, "bsSkinButton4")->click();
        Child<QPushButton>(c, "bsSkinButton3")->click();
    });
}

class ScratchTablesTest : public ConsumptionPageTest {
protected:
    void SetUp() override
    {
        ConsumptionPageTest::SetUp();
        exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id IN ('6901', '6903')"));
        // The last customer's basket line with its share, left when the dialog closed.
        const qint64 line = addLine(kStoredCard, kTowel, 2);
        addShare(line, kStaffId, 5, 1);
    }
};

// The checkout opened while another counter holds the write lock: the last
// customer's line and share are gone at once, and the new customer's lines,
// shares, deletes and picks go on without waiting.
TEST_F(ScratchTablesTest, CheckoutStartsEmptyAndEditsWhileAnotherCounterHoldsTheWriteLock)
{
    page->CxHuiyuanXinXi(kDiscountCard);
    const auto lock = holdWriteLockAsAnotherCounter();
    int rowsAtOpen = -1, rowsAfter = -1;
    WorkModal([&](QWidget* d) {
        rowsAtOpen = Child<QTableView>(d, "DBGridEh1")->model()->rowCount();
        // A line of its own with a share.
        Child<QLineEdit>(d, "bsSkinEdit1")->setText(kCola);
        Child<QTableView>(d, "DBGridEh2")->selectRow(0);
        Child<QSpinBox>(d, "bsSkinSpinEdit1")->setValue(2);
        ShareThenClose(QStringLiteral("4"));
        Child<QPushButton>(d, "bsSkinButton5")->click();
        // Two lines through the picker, one deleted there, the other saved with its share.
        WorkModal([&](QWidget* picker) {
            auto* p = qobject_cast<TFrmXZXFSP*>(picker);
            ASSERT_TRUE(p);
            for (const QString& code : {kGift, kCola}) {
                p->bsSkinEdit1->setText(code);
                p->DBGridEh1->selectRow(0);
                ShareThenClose(QStringLiteral("3"));
                p->Action1->trigger();
            }
            p->Action2->trigger();  // the last picked line (可乐) and its share
            p->Action3->trigger();
            if (p->isVisible()) {
                ADD_FAILURE() << "the picker could not save its lines";
                p->QDialog::reject();
            }
        });
        d->findChild<QAction*>(QStringLiteral("Action4"))->trigger();
        rowsAfter = Child<QTableView>(d, "DBGridEh1")->model()->rowCount();
        Shoot(d, QStringLiteral("checkout_while_another_counter_writes"));
        d->findChild<QAction*>(QStringLiteral("Action1"))->trigger();
    });
    QElapsedTimer clock;
    clock.start();
    Child<QPushButton>(page, "Button7")->click();
    EXPECT_LT(clock.elapsed(), 3000) << "a scratch edit waited on the other counter's lock";
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsAtOpen, 0);
    EXPECT_EQ(rowsAfter, 2);
    EXPECT_EQ(count(QStringLiteral("tempxf")), 2);
    EXPECT_EQ(count(QStringLiteral("tempxf"), QStringLiteral("hykh = ?"), {kDiscountCard}), 2);
    EXPECT_EQ(count(QStringLiteral("tempxf"), QStringLiteral("spid = ?"), {kTowel}), 0);
    EXPECT_EQ(count(QStringLiteral("tempsp")), 0);
    // 4 on the first line, 3 on the picked 礼品; nothing of the last customer.
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 2);
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("hykh = ? AND tempxfid IN (SELECT id FROM tempxf)"),
                    {kDiscountCard}),
              2);
}

// The exchange picker opened while another counter holds the write lock starts
// empty and picks and removes lines without waiting.
TEST_F(ScratchTablesTest, ExchangePickerStartsEmptyWhileAnotherCounterHoldsTheWriteLock)
{
    exec(QStringLiteral("INSERT INTO dhsp (id, spmc, dhjf, sl) VALUES ('X', '水杯', 30, 5)"));
    exec(QStringLiteral("INSERT INTO tempsp (spid, spmc, sl, hjje) VALUES ('X', '水杯', 4, 120)"));
    const auto lock = holdWriteLockAsAnotherCounter();
    QElapsedTimer clock;
    clock.start();
    TFrmXZDHSP d;
    d.bsSkinStdLabel13->setText(kDiscountCard);
    d.Labelzkl->setText(QStringLiteral("100"));
    d.show();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.DBGridEh2->model()->rowCount(), 0);
    d.DBGridEh1->selectRow(0);
    d.bsSkinSpinEdit1->setValue(5);  // all the stock: the stale 4 no longer counts
    d.Action1Execute();
    EXPECT_EQ(d.DBGridEh2->model()->rowCount(), 1);
    d.DBGridEh2->selectRow(0);
    d.Action2Execute();
    EXPECT_EQ(d.DBGridEh2->model()->rowCount(), 0);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    d.Action4Execute();
}

// A list that cannot be emptied: the dialog says so and stays closed, with
// nothing shown of what the list holds.
TEST_F(ScratchTablesTest, DialogWhoseListCannotBeEmptiedDoesNotOpen)
{
    struct Case {
        const char* table;
        std::function<bool()> open;  // whether the dialog became visible
    };
    page->CxHuiyuanXinXi(kDiscountCard);
    // The real road: the consumption window's "增加消费" runs exec(); a dialog
    // that appears anyway is closed again.
    auto openCheckout = [this] {
        bool appeared = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                appeared = true;
                w->close();
            }
        });
        watch.start(20);
        Child<QPushButton>(page, "Button7")->click();
        watch.stop();
        return appeared;
    };
    const std::vector<Case> cases = {
        {"tempxf", openCheckout},
        {"tempygtc", openCheckout},
        {"tempsp",
         [] {
             TFrmXZXFSP d;
             d.show();
             return d.isVisible();
         }},
        {"tempsp",
         [] {
             TFrmXZDHSP d;
             d.show();
             const bool shown = d.isVisible();
             EXPECT_EQ(d.exec(), QDialog::Rejected);
             return shown;
         }},
    };
    exec(QStringLiteral("INSERT INTO tempsp (spid, spmc, sl) VALUES ('6901', '可乐', 1)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        prompt.clear();
        exec(QStringLiteral("CREATE TEMP TRIGGER keep_rows BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, '清空失败'); END")
                 .arg(QLatin1String(c.table)));
        EXPECT_FALSE(c.open());
        exec(QStringLiteral("DROP TRIGGER temp.keep_rows"));
        ASSERT_FALSE(prompt.shown.isEmpty());
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
        EXPECT_TRUE(prompt.shown[0].text.startsWith(kEmptyFailed)) << prompt.shown[0].text.toStdString();
        EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("清空失败")));
    }
    // Nothing was emptied half: the basket kept its line with its share.
    EXPECT_EQ(count(QStringLiteral("tempxf")), 1);
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 1);
    EXPECT_EQ(count(QStringLiteral("tempsp")), 1);
    EXPECT_EQ(count(QStringLiteral("xfxx")), 0);
}

}  // namespace
