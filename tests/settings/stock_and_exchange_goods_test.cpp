// Stock movements (movement row and new stock together) and exchange goods.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "settings_helpers.h"
#include "settings/exchange_goods_dialog.h"
#include "settings/goods_page.h"
#include "widgets/sql_list_model.h"
#include "settings/stock_movement_dialog.h"

namespace {

// StockMovementTest seeds goods 6901 with stock 10. shown() builds the row as a list would hand it
// to TFrmSPJTH, and run() types a quantity, picks the kind and presses F5, returning the exec
// result. ExchangeGoodsTest seeds exchange goods D1 for TFrmDHSPSZ in add and modify mode.
// GoodsPageDialogs opens the goods page over one category, one goods row and one exchange row, and
// reaches the same dialogs through its buttons. Each fixture clears ResultFlag, which a successful
// save sets.
class StockMovementTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO sp (id, spmc, jhdj, dj, sl) VALUES ('6901', '可乐', 2, 3.5, 10)"));
        // ResultFlag is global and set by a successful save, so each test starts it false.
        ResultFlag = false;
    }

    ShownGoods shown() const
    {
        // The id carries a trailing space, yet the checks below find the movement under 6901;
        // stock 10 is what the dialog shows.
        return {QStringLiteral("6901 "), QStringLiteral("可乐"), QStringLiteral("2"), QStringLiteral("3.5"),
                Money::parse(QStringLiteral("10"))};
    }

    // Runs the dialog with a quantity typed by keys, the kind chosen and F5.
    int run(const QString& quantity, bool isReturn, const QString& remark = {})
    {
        // The dialog is built first; the handler runs once exec() below shows it.
        TFrmSPJTH dlg(nullptr, shown());
        WorkModal([&](QWidget* w) {
            auto* d = static_cast<TFrmSPJTH*>(w);
            if (isReturn)
                d->bsSkinRadioButton2->click();
            d->Edit1->setFocus();
            // Selecting first makes the typed quantity replace what the field holds.
            d->Edit1->selectAll();
            QTest::keyClicks(d->Edit1, quantity);
            QTest::keyClick(d->Edit1, Qt::Key_Return);  // on to the remark
            // Return in the quantity moves the focus on to the remark field.
            EXPECT_EQ(d->focusWidget(), d->Edit2);
            // insert puts the remark in verbatim, so its leading and trailing spaces reach the
            // database.
            d->Edit2->insert(remark);
            QTest::keyClick(d, Qt::Key_F5);
            // A dialog a refused save left open is rejected, so exec returns Rejected.
            if (d->isVisible())
                d->reject();
        });
        return dlg.exec();
    }
};

TEST_F(StockMovementTest, MovementsSetTheStockPlusTheSignedQuantity)
{
    struct Case {
        const char* quantity;
        bool isReturn;
        double movement;
        double stock;
    };
    // A return negates the quantity and the stock becomes 10 plus it. For example, a return of 3
    // gives a movement of -3 and a stock of 7.
    const Case cases[] = {
        {"3", true, -3, 7},
        {"2.5", false, 2.5, 12.5},
        {"15", true, -15, -5},  // a return may take the stock below zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        // The movement table and the stock are reset, so each case starts from 10.
        exec(QStringLiteral("DELETE FROM spjh"));
        exec(QStringLiteral("UPDATE sp SET sl = 10 WHERE id = '6901'"));
        prompt.clear();
        ResultFlag = false;
        EXPECT_EQ(run(QString::fromLatin1(c.quantity), c.isReturn, QStringLiteral(" 供货商A ")), QDialog::Accepted);
        EXPECT_TRUE(ResultFlag);
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("输入成功！")});
        // The remark is stored with its spaces, the operator is admin, and sl is bound to the
        // signed movement.
        EXPECT_EQ(count(QStringLiteral("spjh"), QStringLiteral("rq = '2026-12-14' AND spid = '6901' AND sl = ? AND czy = 'admin' "
                                                               "AND bz = ' 供货商A '"),
                        {c.movement}),
                  1);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")).toDouble(), c.stock);
    }
}

TEST_F(StockMovementTest, AnotherCountersSaleSinceTheDialogOpenedIsKept)
{
    // The dialog shows 10; another counter sells 2 before the return of 3 is saved.
    TFrmSPJTH dlg(nullptr, shown());
    // The stock now differs from the 10 the dialog was built with.
    exec(QStringLiteral("UPDATE sp SET sl = 8 WHERE id = '6901'"));
    WorkModal([&](QWidget* w) {
        auto* d = static_cast<TFrmSPJTH*>(w);
        d->bsSkinRadioButton2->click();
        d->Edit1->setFocus();
        d->Edit1->selectAll();
        QTest::keyClicks(d->Edit1, QStringLiteral("3"));
        QTest::keyClick(d, Qt::Key_F5);
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    // 5 is 8 minus the return of 3. The save applies the signed quantity to the stock as stored,
    // not to the 10 shown.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")).toDouble(), 5);
}

TEST_F(StockMovementTest, ZeroClosesWithoutWritingAndAFailedStockUpdateWritesNoMovement)
{
    // A zero quantity closes nothing by itself; the handler rejects, with no box and no row.
    EXPECT_EQ(run(QStringLiteral("0"), false), QDialog::Rejected);
    EXPECT_FALSE(ResultFlag);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("spjh")), 0);

    // The trigger aborts every update of sp, so the stock write fails.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_sp BEFORE UPDATE ON sp BEGIN SELECT RAISE(ABORT, '库存写入失败'); END"));
    EXPECT_EQ(run(QStringLiteral("3"), true), QDialog::Rejected);  // stays open until closed
    EXPECT_FALSE(ResultFlag);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    // No movement row exists after the failed stock update, and the stock stays 10.
    EXPECT_EQ(count(QStringLiteral("spjh")), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = '6901'")).toDouble(), 10);
}

TEST_F(StockMovementTest, ShowsTheGoodsRowAndRefusesALonePoint)
{
    TFrmSPJTH dlg(nullptr, shown());
    // The dialog opens on the first kind, not the return.
    EXPECT_TRUE(dlg.bsSkinRadioButton1->isChecked());
    EXPECT_EQ(dlg.lblName->text(), QStringLiteral("可乐"));
    EXPECT_EQ(dlg.lblStock->text(), QStringLiteral("10"));
    dlg.show();
    SaveShot(&dlg, "stock_movement_dialog");
    dlg.Edit1->setText(QStringLiteral("."));
    // Calls the save action directly, without a modal; a lone point is not a quantity.
    dlg.Action2Execute();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("进货数量不正确！")});
    EXPECT_EQ(count(QStringLiteral("spjh")), 0);
}

class ExchangeGoodsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO dhsp (id, spmc, sl, dhjf, jm) VALUES ('D1', '杯子', 3, 100, 'BZ')"));
        ResultFlag = false;
    }
};

TEST_F(ExchangeGoodsTest, AddStoresNumbersAndShortCode)
{
    TFrmDHSPSZ dlg;
    WorkModal([&](QWidget* w) {
        auto* d = static_cast<TFrmDHSPSZ*>(w);
        // The stock field of a new exchange item starts at 0.
        EXPECT_EQ(d->Edit3->text(), QStringLiteral("0"));
        SaveShot(d, "exchange_goods_dialog");
        QTest::keyClicks(d->Edit1, QStringLiteral("D2"));
        // Return moves on from each field, so the whole dialog is filled by keys.
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        d->Edit2->insert(QStringLiteral("雨伞"));
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        d->Edit3->selectAll();
        QTest::keyClicks(d->Edit3, QStringLiteral("20"));
        QTest::keyClick(d->Edit3, Qt::Key_Return);
        d->Edit4->selectAll();
        QTest::keyClicks(d->Edit4, QStringLiteral("150"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_TRUE(ResultFlag);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("输入成功！")});
    // No short code was typed; the dialog derived YS from the name.
    EXPECT_EQ(count(QStringLiteral("dhsp"), QStringLiteral("id = 'D2' AND spmc = '雨伞' AND sl = 20 AND dhjf = 150 AND jm = 'YS'")), 1);
}

TEST_F(ExchangeGoodsTest, AddChecksInTheirOrder)
{
    struct Case {
        const char* id;
        const char* name;
        const char* stock;
        const char* points;
        const char* message;
    };
    // Each case fails at a different check, in this order. " d1 " already clashes with D1 after
    // trimming and case folding, before the empty fields are looked at, and "1." is refused as a
    // stock.
    const Case cases[] = {
        {" d1 ", "", "", "", "商品编号重复请重新输入"},
        {" ", "雨伞", "1", "1", "商品编号不能为空"},
        {"D2", " ", "1", "1", "商品名称不能为空"},
        {"D2", "雨伞", "", "1", "库存数量不能为空"},
        {"D2", "雨伞", "1", "", "兑换积分不能为空"},
        {"D2", "雨伞", "1.", "1", "库存数量不正确！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.clear();
        TFrmDHSPSZ dlg;
        dlg.Edit1->setText(QString::fromUtf8(c.id));
        dlg.Edit2->setText(QString::fromUtf8(c.name));
        dlg.Edit3->setText(QString::fromUtf8(c.stock));
        dlg.Edit4->setText(QString::fromUtf8(c.points));
        dlg.Action2Execute();
        EXPECT_EQ(prompt.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(ResultFlag);
    }
    // None of the refused cases added a row; only D1 remains.
    EXPECT_EQ(count(QStringLiteral("dhsp")), 1);
}

TEST_F(ExchangeGoodsTest, PointsEmptiedAndF5WithTheFocusStillThereIsRefused)
{
    TFrmDHSPSZ dlg;
    WorkModal([&](QWidget* w) {
        auto* d = static_cast<TFrmDHSPSZ*>(w);
        d->Edit1->setText(QStringLiteral("D2"));
        d->Edit2->setText(QStringLiteral("雨伞"));
        d->Edit4->setFocus();
        d->Edit4->selectAll();
        QTest::keyClick(d->Edit4, Qt::Key_Backspace);
        // The points field is empty while focused, and F5 refuses and keeps the dialog open.
        QTest::keyClick(d->Edit4, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    dlg.exec();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("兑换积分不能为空")});
}

TEST_F(ExchangeGoodsTest, ModifyKeepsTheNameAndRefusesATakenCode)
{
    // D9 exists so that moving D1 to the code D9 clashes.
    exec(QStringLiteral("INSERT INTO dhsp (id, spmc, sl, dhjf) VALUES ('D9', '雨伞', 1, 50)"));
    {
        TFrmDHSPSZ dlg;
        dlg.BeginModify(QStringLiteral("D1"));
        EXPECT_TRUE(dlg.IsModify());
        EXPECT_EQ(dlg.DBEdit2->text(), QStringLiteral("杯子"));
        // In modify mode the name is shown but cannot be edited.
        EXPECT_FALSE(dlg.DBEdit2->isEnabled());
        EXPECT_EQ(dlg.DBEdit4->text(), QStringLiteral("100"));
        dlg.DBEdit1->setText(QStringLiteral("D9"));
        // Action3Execute is the modify save, which checks the new code against other rows.
        dlg.Action3Execute();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("商品编号重复请重新输入")});
        EXPECT_FALSE(ResultFlag);
    }
    prompt.clear();
    WorkModal([&](QWidget* w) {
        auto* d = static_cast<TFrmDHSPSZ*>(w);
        // The add-mode id field is hidden in modify mode; DBEdit1 holds the code instead.
        EXPECT_FALSE(d->Edit1->isVisible());
        d->DBEdit1->setText(QStringLiteral("D3"));
        d->DBEdit3->setText(QStringLiteral("7"));
        d->DBEdit4->setText(QStringLiteral("120"));
        QTest::keyClick(d->DBEdit4, Qt::Key_F5);  // F5 runs the modify save
    });
    // RunCatalogueModify opens a new dialog on D1 modally; the handler above changes its code to
    // D3.
    EXPECT_TRUE(RunCatalogueModify(new TFrmDHSPSZ, QStringLiteral("D1")));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("dhsp"), QStringLiteral("id = 'D3' AND spmc = '杯子' AND sl = 7 AND dhjf = 120")), 1);
    // D1 became D3 and D9 stays, so the count is still 2.
    EXPECT_EQ(count(QStringLiteral("dhsp")), 2);
}

class GoodsPageDialogs : public PageTest<TFrmSPSZ> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        exec(QStringLiteral("INSERT INTO lb (id, lbmc, lbzk) VALUES ('01', '饮料', 1)"));
        exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, jhdj, dj, sl) VALUES ('0101', '可乐', '01', 2, 3.5, 10)"));
        exec(QStringLiteral("INSERT INTO dhsp (id, spmc, sl, dhjf) VALUES ('D1', '杯子', 3, 100)"));
        open();
    }
};

TEST_F(GoodsPageDialogs, StockMovementFromTheGoodsListReloadsIt)
{
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, QStringLiteral("0101")));
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmSPJTH*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lblStock->text(), QStringLiteral("10"));
        EXPECT_EQ(d->lblPurchasePrice->text(), QStringLiteral("2"));
        d->bsSkinRadioButton2->click();
        d->Edit1->setText(QStringLiteral("3"));
        QTest::keyClick(d->Edit1, Qt::Key_F5);
    });
    // Opens the stock movement dialog for the selected goods row.
    page->bsSkinXFormButton5->click();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp WHERE id = '0101'")).toDouble(), 7);
    // ADOQuery3 shows the new stock, so the list was read again after the dialog closed.
    EXPECT_EQ(page->ADOQuery3->Text(0, QStringLiteral("sl")), QStringLiteral("7"));  // the list was read again
}

TEST_F(GoodsPageDialogs, ExchangeGoodsButtonsAddAndModify)
{
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmDHSPSZ*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->IsModify());
        d->Edit1->setText(QStringLiteral("D2"));
        d->Edit2->setText(QStringLiteral("雨伞"));
        d->Edit4->setText(QStringLiteral("150"));
        QTest::keyClick(d->Edit1, Qt::Key_F5);
    });
    // With no row selected first, Button4 opens the dialog in add mode.
    page->Button4->click();
    EXPECT_EQ(page->DBGridEh3->model()->rowCount(), 2);

    ASSERT_TRUE(selectRow(page->DBGridEh3, 0, QStringLiteral("D1")));
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmDHSPSZ*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsModify());
        EXPECT_EQ(d->DBEdit2->text(), QStringLiteral("杯子"));
        d->DBEdit3->setText(QStringLiteral("9"));
        QTest::keyClick(d->DBEdit3, Qt::Key_F5);
    });
    page->Button5->click();
    EXPECT_EQ(count(QStringLiteral("dhsp"), QStringLiteral("id = 'D1' AND sl = 9 AND dhjf = 100")), 1);
    // D2 was saved with stock 0, the field's default, because Edit3 was left untouched.
    EXPECT_EQ(count(QStringLiteral("dhsp"), QStringLiteral("id = 'D2' AND sl = 0 AND dhjf = 150")), 1);
}

}  // namespace
