// Goods categories and goods: the page's lists and filters, the two dialogs,
// and the checkout's way into the goods dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "app/shared_values.h"
#include "modal.h"
#include "settings/category_dialog.h"
#include "settings/goods_dialog.h"
#include "settings/goods_page.h"
#include "settings_helpers.h"
#include "widgets/dialog_hooks.h"
#include "widgets/sql_list_model.h"

namespace {

// Every test starts from categories 01 and 02, both at rate 1, and four goods spread across them.
class Goods : public PageTest<TFrmSPSZ> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        exec("INSERT INTO lb (id, lbmc, lbzk) VALUES ('01', '饮料', 1), ('02', '食品', 1)");
        // 0_1 contains the LIKE wildcard _, so the prefix filter test can tell a literal match
        // from a pattern match. Its tclb 2 and tcje 0.5 are read back by the modify test.
        exec("INSERT INTO sp (id, spmc, lbid, dj, sl, dzl, tclb, tcje) VALUES "
             "('0101', '可乐', '01', 3.5, 10, 1, 1, 5), ('0_1', '雪碧', '01', 3, 5, 1, 2, 0.5), "
             "('0201', '面包', '02', 6, 8, 0.9, 1, 0), ('0211', '蛋糕', '02', 20, 2, 1, 1, 0)");
    }
    // Fills the goods dialog's add fields in order: category, code, name, unit,
    // price, purchase price, quantity, lowest rate.
    static void fillGoods(TFrmPMCSZ_ADD* d, const QStringList& v)
    {
        // setEditText lets a test type a name that matches no category, as the 不存在 case does. v
        // must hold eight entries.
        d->ComboBox1->setEditText(v[0]);
        const QList<QLineEdit*> edits{d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit5, d->Edit6, d->Edit7};
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(v[i + 1]);
    }
    QStringList goodsIds() { return column(page->DBGridEh2, 0); }
};

}  // namespace

TEST_F(Goods, CategoryChecksAddAndModify)
{
    struct Case {
        QStringList fields;  // code, name, rate
        QString message;
    };
    // The first case has an empty name and an empty rate, yet it expects the duplicate message, so
    // the taken code 01 is checked before any empty field.
    const Case cases[] = {
        {{"01", "", ""}, "商品类别编号重复请重新输入"},
        {{"", "日用", "1"}, "商品类别编号不能为空"},
        {{"03", "", "1"}, "类别名称不能为空"},
        {{"03", "日用", " "}, "类别折扣率不能为空"},
        {{"03", "日用", "."}, "类别折扣不正确！"},
    };
    for (const Case& c : cases) {
        // The dialog is built without a page and never shown. Calling Action2Execute runs the save
        // checks directly, with no modal loop to serve.
        TFrmSPLBSZ d(nullptr);
        d.Edit1->setText(c.fields[0]);
        d.Edit2->setText(c.fields[1]);
        d.Edit3->setText(c.fields[2]);
        prompt.clear();
        d.Action2Execute();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        // Still only the two seeded rows, because a refused check writes nothing.
        EXPECT_EQ(count("lb"), 2);
    }

    open();
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmSPLBSZ*>(w);
        d->Edit1->setText("03");
        d->Edit2->setText("日用品");
        d->Edit3->setText("0.8");
        SaveShot(d, "category_dialog_add");
        d->bsSkinXFormButton1->click();
    });
    // Button1 opens the add dialog that the handler above fills.
    page->Button1->click();
    // jm is not typed in the dialog. For the name 日用品 the save stores RYP.
    EXPECT_EQ(scalar("SELECT lbmc || '|' || lbzk || '|' || jm FROM lb WHERE id = '03'").toString(), "日用品|0.8|RYP");
    EXPECT_TRUE(column(page->DBGridEh1, 0).contains("03"));

    // With row 03 selected, Button2 opens the dialog in modify mode, where the name field is shown
    // but locked.
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "03"));
    prompt.clear();
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmSPLBSZ*>(w);
        EXPECT_FALSE(d->DBEdit2->isEnabled());
        EXPECT_EQ(d->DBEdit2->text(), "日用品");
        d->DBEdit1->setText("02");
        d->bsSkinXFormButton1->click();
        // A refused code keeps the dialog open, so the same dialog takes a second try.
        EXPECT_EQ(prompt.texts(), QStringList{"商品类别编号重复请重新输入"});
        d->DBEdit1->setText("04");
        d->DBEdit3->setText("0.75");
        QTest::keyClick(d, Qt::Key_F5);
    });
    page->Button2->click();
    EXPECT_EQ(scalar("SELECT lbmc || '|' || lbzk FROM lb WHERE id = '04'").toString(), "日用品|0.75");
    // Three rows, not four: the modify moved row 03 to code 04 instead of adding a copy.
    EXPECT_EQ(count("lb"), 3);
}

TEST_F(Goods, GoodsChecksInTheirOrder)
{
    struct Case {
        QStringList fields;
        QString message;
    };
    // The first case has nothing but the taken code 0101, yet it gets the duplicate message, so
    // that check runs first. Most of the other cases leave one field empty. Only the last case,
    // with every field filled, reaches the format check on the price 5.
    const Case cases[] = {
        {{"", "0101", "", "", "", "", "", ""}, "商品编号重复请重新输入"},
        {{" ", "0301", "牛奶", "瓶", "5", "4", "1", "1"}, "所属类别不能为空"},
        {{"饮料", "", "牛奶", "瓶", "5", "4", "1", "1"}, "商品编号不能为空"},
        {{"饮料", "0301", "", "瓶", "5", "4", "1", "1"}, "商品名称不能为空"},
        {{"饮料", "0301", "牛奶", "瓶", "", "4", "1", "1"}, "预设单价不能为空"},
        {{"饮料", "0301", "牛奶", "瓶", "5", "", "1", "1"}, "进货单价不能为空"},
        {{"饮料", "0301", "牛奶", "瓶", "5", "4", "", "1"}, "商品数量不能为空"},
        {{"饮料", "0301", "牛奶", "瓶", "5", "4", "1", ""}, "最低打折不能为空"},
        {{"饮料", "0301", "牛奶", "瓶", "5.", "4", "1", "1"}, "预设单价不正确！"},
    };
    for (const Case& c : cases) {
        TFrmPMCSZ_ADD d(nullptr);
        fillGoods(&d, c.fields);
        prompt.clear();
        d.Action2Execute();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        // value(0) gives an empty entry when nothing was shown, so the check fails without reading
        // past the end of the list.
        EXPECT_EQ(prompt.shown.value(0).title, "错误");
        EXPECT_EQ(count("sp"), 4);
    }
}

TEST_F(Goods, AddedGoodsByCategoryNameWithDefaultsAndCommission)
{
    // nameToId keeps the later code for a repeated name, so 饮料 maps to 03 below and not to 01.
    exec("INSERT INTO lb (id, lbmc, lbzk) VALUES ('03', '饮料', 1)");  // a second 饮料, later in code order
    open();
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmPMCSZ_ADD*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Categories().nameToId.value("饮料"), "03");
        // The code and the name carry spaces that the save trims, as the stored 0301 and 牛奶 show.
        // Quantity and lowest rate are left empty.
        fillGoods(d, {"饮料", " 0301 ", " 牛奶 ", "瓶", "5", "4", "", ""});
        // Leaving the emptied fields fills their defaults.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // Focus passes through Edit6 and Edit7 so that each loses it once, which fills in 0 and 1.
        // The window must be active for these focus changes to take effect.
        d->Edit6->setFocus();
        d->Edit7->setFocus();
        d->Edit1->setFocus();
        EXPECT_EQ(d->Edit6->text(), "0");
        EXPECT_EQ(d->Edit7->text(), "1");
        // The second radio box switches the commission to a fixed amount, which is stored as tclb
        // 2 with tcje 1.5.
        d->bsSkinCheckRadioBox2->click();
        EXPECT_EQ(d->CommissionLabel->text(), "提成金额：");
        EXPECT_TRUE(d->PercentLabel->isHidden());
        d->bsSkinCurrencyEdit1->setText("1.5");
        SaveShot(d, "goods_dialog_add");
        QTest::keyClick(d->Edit1, Qt::Key_Return);  // Enter moves on, never saves
        EXPECT_EQ(count("sp"), 4);
        d->bsSkinXFormButton1->click();
    });
    page->bsSkinXFormButton4->click();
    EXPECT_EQ(prompt.texts(), QStringList{"输入成功！"});
    // sl 0.0 and dzl 1.0 are the defaults filled in above, and lbid 03 is the later 饮料.
    EXPECT_EQ(scalar("SELECT spmc || '|' || jm || '|' || lbid || '|' || sl || '|' || dzl || '|' || tclb || '|' || tcje "
                     "FROM sp WHERE id = '0301'")
                  .toString(),
              "牛奶|NN|03|0.0|1.0|2|1.5");
    EXPECT_TRUE(goodsIds().contains("0301"));

    // A category text that is no category's name stores an empty code: the goods
    // are kept but drop out of the list.
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmPMCSZ_ADD*>(w);
        // A full, valid entry except for the category text.
        fillGoods(d, {"不存在", "0401", "毛巾", "条", "10", "6", "3", "1"});
        d->bsSkinXFormButton1->click();
    });
    page->bsSkinXFormButton4->click();
    EXPECT_EQ(scalar("SELECT lbid FROM sp WHERE id = '0401'").toString(), "");
    EXPECT_FALSE(goodsIds().contains("0401"));
}

TEST_F(Goods, FiltersByCategoryAndByCodePrefixTakenLiterally)
{
    open();
    // One entry for all categories, plus one per category.
    EXPECT_EQ(page->bsSkinComboBox1->count(), 3);
    page->bsSkinComboBox1->setCurrentIndex(2);  // 食品
    EXPECT_EQ(goodsIds(), (QStringList{"0201", "0211"}));
    // Typing a code prefix resets the category choice to all categories.
    page->Edit1->setText("01");
    EXPECT_EQ(page->bsSkinComboBox1->currentText(), "所有类别");
    EXPECT_EQ(goodsIds(), QStringList{"0101"});
    page->Edit1->setText("0_");
    // If _ were a wildcard, 0_ would match all four codes, but only 0_1 comes back.
    EXPECT_EQ(goodsIds(), QStringList{"0_1"});
    page->Edit1->setText("%");
    // % is matched as a literal character too, so no code matches.
    EXPECT_TRUE(goodsIds().isEmpty());
    page->Edit1->setText(" ");
    // A blank prefix is treated as no filter and lists all four goods.
    EXPECT_EQ(goodsIds().size(), 4);
    // Columns that come late in the statement are shown too.
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, "0_1"));
    const int row = page->DBGridEh2->currentIndex().row();
    // For 0_1, column 7 shows tcje and column 8 shows the category name.
    EXPECT_EQ(page->DBGridEh2->model()->index(row, 7).data().toString(), "0.5");
    EXPECT_EQ(page->DBGridEh2->model()->index(row, 8).data().toString(), "饮料");
    SaveShot(page, "goods_page");

    // A goods row whose category is deleted leaves the list but not the table.
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "02"));
    prompt.answers = {PromptAnswer::Ok};
    // Button3 deletes the selected category after the confirmation, which prompt.answers accepts.
    page->Button3->click();
    EXPECT_EQ(prompt.texts(), QStringList{"你确信要删除吗？"});
    page->Edit1->setText("");
    // With the prefix cleared, the list shows what remains. 0201 and 0211 belonged to the deleted
    // category 02 and are gone from the list, while sp still holds all four rows.
    EXPECT_EQ(goodsIds(), (QStringList{"0101", "0_1"}));
    EXPECT_EQ(count("sp"), 4);
}

TEST_F(Goods, ModifyKeepsTheNameAndIsKeyedByTheOriginalCode)
{
    open();
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, "0_1"));
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmPMCSZ_ADD*>(w);
        // 0_1 was seeded with tclb 2, so the dialog opens with the amount radio box set and 0.5 in
        // the amount field.
        EXPECT_TRUE(d->bsSkinCheckRadioBox2->isChecked());
        EXPECT_EQ(d->CommissionLabel->text(), "提成金额：");
        EXPECT_TRUE(d->PercentLabel->isHidden());
        EXPECT_EQ(d->bsSkinCurrencyEdit1->text(), "0.5");
        EXPECT_EQ(d->ComboBox1->currentText(), "饮料");
        EXPECT_FALSE(d->DBEdit3->isEnabled());
        EXPECT_EQ(d->DBEdit3->text(), "雪碧");
        SaveShot(d, "goods_dialog_modify");
        // 0101 is taken, so the save is refused and the dialog stays open for the next try.
        d->DBEdit2->setText("0101");
        d->bsSkinXFormButton1->click();
        EXPECT_EQ(prompt.texts(), QStringList{"商品编号重复请重新输入"});
        d->DBEdit2->setText("0102");
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText("食品"));
        d->DBEdit5->setText("3.2");
        // The first radio box switches to a percentage, which is stored as tclb 1 with tcje 10.
        d->bsSkinCheckRadioBox1->click();
        d->bsSkinCurrencyEdit1->setText("10");
        QTest::keyClick(d, Qt::Key_F5);
    });
    page->bsSkinXFormButton6->click();
    // No row remains under 0_1, so the save updated the row found by its original code rather than
    // inserting a new one.
    EXPECT_EQ(count("sp", "id = '0_1'"), 0);
    EXPECT_EQ(scalar("SELECT spmc || '|' || lbid || '|' || dj || '|' || tclb || '|' || tcje FROM sp WHERE id = '0102'")
                  .toString(),
              "雪碧|02|3.2|1|10.0");
    // 0101, which was tried and refused above, is unchanged.
    EXPECT_EQ(scalar("SELECT spmc FROM sp WHERE id = '0101'").toString(), "可乐");

    // Delete asks and removes the selected goods only.
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, "0102"));
    prompt.answers = {PromptAnswer::Ok};
    // bsSkinXFormButton10 removes only the selected goods once the confirmation is answered Ok, so
    // 4 rows become 3.
    page->bsSkinXFormButton10->click();
    EXPECT_EQ(count("sp", "id = '0102'"), 0);
    EXPECT_EQ(count("sp"), 3);
}

TEST_F(Goods, CheckoutOpensTheGoodsDialogInAddMode)
{
    // RegisterGoodsDialogHooks sets OpenGoodsAddDialog, which is then called with an owner widget
    // to reach the goods dialog.
    RegisterGoodsDialogHooks();
    ASSERT_TRUE(OpenGoodsAddDialog);
    QWidget owner;
    bool addMode = false;
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmPMCSZ_ADD*>(w);
        ASSERT_NE(d, nullptr);
        addMode = !d->IsModify() && d->Action2 != nullptr && d->Edit1->isVisibleTo(d);
        fillGoods(d, {"饮料", "0302", "果汁", "瓶", "8", "5", "10", "1"});
        QTest::keyClick(d, Qt::Key_F5);
    });
    // Reset first, so that a true value checked below can only come from this dialog's save.
    ResultFlag = false;
    OpenGoodsAddDialog(&owner);
    EXPECT_TRUE(addMode);
    EXPECT_TRUE(ResultFlag);
    // With a single 饮料 here, the category resolves to 01.
    EXPECT_EQ(count("sp", "id = '0302' AND lbid = '01'"), 1);
}

TEST_F(Goods, WritesWhileALongGoodsListIsShownAndAnotherCounterWrote)
{
    // 400 more goods, with codes 90001 to 90400, make the list too long to read at once, so the
    // page's query stays open with rows still to fetch.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO sp (id, spmc, lbid, dj) SELECT printf('9%04d', i), '货' || i, '01', 1 FROM n");
    open();
    ASSERT_TRUE(page->ADOQuery3->canFetchMore());  // the list still reads as it scrolls
    // Written through a second connection while the page's query is open. The add and the delete
    // below must still succeed.
    ASSERT_TRUE(execAsAnotherCounter("INSERT INTO lb (id, lbmc, lbzk) VALUES ('09', '别处', 1)"));
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, "0201"));
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmPMCSZ_ADD*>(w);
        fillGoods(d, {"饮料", "0303", "矿泉水", "瓶", "2", "1", "50", "1"});
        d->bsSkinXFormButton1->click();
        // Rejecting a dialog that was left open keeps the click from blocking when the save fails.
        if (d->isVisible())
            d->reject();
    });
    page->bsSkinXFormButton4->click();
    EXPECT_EQ(prompt.texts(), QStringList{"输入成功！"});
    EXPECT_EQ(count("sp", "id = '0303'"), 1);
    // A delete of the selected category, also with the list shown.
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "02"));
    prompt.answers = {PromptAnswer::Ok};
    page->Button3->click();
    EXPECT_EQ(count("lb", "id = '02'"), 0);
    // The goods list read again after the add still has the goods that were current.
    EXPECT_EQ(page->CurrentGoodsId(), "0201");
    EXPECT_TRUE(goodsIds().contains("0303"));
}
