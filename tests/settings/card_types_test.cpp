// Card levels and stored-value tiers: the page, its two dialogs and the tier
// descriptions.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/shared_values.h"
#include "modal.h"
#include "settings/card_catalogue.h"
#include "settings/card_types_page.h"
#include "settings/level_dialog.h"
#include "settings/tier_dialog.h"
#include "settings_helpers.h"

namespace {

using CardTypes = PageTest<TFrmHYKSZ>;

// Sets each edit to the text at the same index. texts must have at least as many entries as edits.
void fill(const QList<QLineEdit*>& edits, const QStringList& texts)
{
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(texts[i]);
}

}  // namespace

// The kind name is matched after trimming, and an unknown kind yields an empty text. The
// multiplier text is per100 / 100 with trailing zeros dropped: 105 gives "1.05", 110 gives "1.1",
// 100 gives "1".
TEST(TierDescription, ByKindInTheGeneralNumberForm)
{
    struct Case {
        QString yhzl;
        QVariant yhl, ljxf, zhje;
        QString text;
    };
    const Case cases[] = {
        {"存款优惠", "1.05", 0.0, 0.0, "交费100元实际存入卡中 105元"},
        {" 存款优惠 ", "1.1", 0.0, 0.0, "交费100元实际存入卡中 110元"},
        {"存款优惠", "1", 0.0, 0.0, "交费100元实际存入卡中 100元"},
        {"消费金额转现金", {}, 1000.0, 12.5, "累计消费 1000元转换现金 12.5元"},
        {"计次卡", {}, 100.0, 10.0, "交费 100元可消费 10次"},
        {"其他", "1.05", 100.0, 10.0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TierDescription(c.yhzl, c.yhl, c.ljxf, c.zhje), c.text) << c.yhzl.toStdString();

    const std::pair<int, const char*> multipliers[] = {{100, "1"}, {105, "1.05"}, {110, "1.1"}, {1005, "10.05"}};
    for (const auto& [per100, text] : multipliers)
        EXPECT_EQ(DepositMultiplierText(Money::fromUnits(per100 * 10000LL)), text);
}

TEST_F(CardTypes, LevelChecksInTheirOrderAndWriteNothing)
{
    // With the row the fixture already holds, zkk has two rows. Every refused save must leave it
    // at two.
    exec("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('01', '银卡', 0.9, 0, 100)");
    struct Case {
        QStringList fields;  // Edit1..Edit5
        QString message;
    };
    // Each case fails one check and passes all earlier ones. The duplicate code is checked before
    // the empty name, a blank of spaces counts as empty, and a rate of "." is refused.
    const Case cases[] = {
        {{"01", "", "1.00", "", ""}, "会员卡编号重复请重新输入"},
        {{" ", "金卡", "1.00", "1", "2"}, "编号不能为空"},
        {{"02", " ", "1.00", "1", "2"}, "等级名称不能为空"},
        {{"02", "金卡", "1.00", "", "2"}, "折扣区间不能为空"},
        {{"02", "金卡", "1.00", "1", " "}, "折扣区间不能为空"},
        {{"02", "金卡", ".", "1", "2"}, "折扣率不正确！"},
    };
    for (const Case& c : cases) {
        TFrmZKKSZ dialog(nullptr);
        fill({dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.Edit5}, c.fields);
        prompt.clear();
        // ResultFlag is reset each time, so a true left over from before cannot hide a save.
        ResultFlag = false;
        dialog.Action2Execute();
        ASSERT_EQ(prompt.shown.size(), 1) << c.message.toStdString();
        EXPECT_EQ(prompt.shown[0].text, c.message);
        EXPECT_EQ(prompt.shown[0].title, "错误");
        EXPECT_FALSE(ResultFlag);
        EXPECT_EQ(count("zkk"), 2);
    }
}

TEST_F(CardTypes, AddAModifyAndDeleteALevelThroughThePage)
{
    open();
    // Add: the rate emptied saves 0.
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmZKKSZ*>(w);
        ASSERT_NE(d, nullptr);
        SaveShot(d, "level_dialog_add");
        // The padded code and name are stored trimmed, and the emptied rate is stored as 0.
        fill({d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit5}, {" 01 ", " 银卡 ", "", "0", "100"});
        d->Edit3->setFocus();
        d->bsSkinXFormButton1->click();
    });
    // Button1 opens the add dialog modally, and the handler above fills and saves it.
    page->Button1->click();
    EXPECT_EQ(prompt.texts(), QStringList{"输入成功！"});
    EXPECT_EQ(prompt.shown[0].title, "提示");
    EXPECT_EQ(scalar("SELECT kmc || '|' || zkl || '|' || xx FROM zkk WHERE id = '01'").toString(), "银卡|0.0|100.0");
    EXPECT_TRUE(column(page->DBGridEh1, 0).contains("01"));

    // Modify: one UPDATE keyed by the old code; a taken code is refused.
    exec("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('02', '金卡', 0.8, 100, 500)");
    open();
    prompt.clear();
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "01"));
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmZKKSZ*>(w);
        // In modify mode the dialog shows the DBEdit fields loaded from the row and hides the
        // add-mode Edit1.
        EXPECT_FALSE(d->DBEdit1->isHidden());
        EXPECT_TRUE(d->Edit1->isHidden());
        EXPECT_EQ(d->DBEdit2->text(), "银卡");
        EXPECT_EQ(d->DBEdit3->text(), "0");
        d->DBEdit1->setText("02");
        // F5 saves like the button. Here it is refused, and the dialog stays open for the second
        // try.
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(prompt.texts(), QStringList{"会员卡编号重复请重新输入"});
        d->DBEdit1->setText("03");
        d->DBEdit3->setText("0.95");
        QTest::keyClick(d, Qt::Key_F5);
    });
    page->Button2->click();
    // The rename replaced row 01 rather than adding a row: 01 is gone, and the count is 3, from
    // the fixture row plus 02 and 03.
    EXPECT_EQ(count("zkk", "id = '01'"), 0);
    EXPECT_EQ(scalar("SELECT zkl FROM zkk WHERE id = '03'").toDouble(), 0.95);
    EXPECT_EQ(scalar("SELECT kmc FROM zkk WHERE id = '02'").toString(), "金卡");
    EXPECT_EQ(count("zkk"), 3);

    // Delete asks first; Cancel keeps the row.
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "03"));
    prompt.clear();
    // The scripted answer is returned to the delete confirmation.
    prompt.answers = {PromptAnswer::Cancel};
    page->Button3->click();
    EXPECT_EQ(prompt.texts(), QStringList{"你确信要删除吗？"});
    EXPECT_EQ(count("zkk", "id = '03'"), 1);
    prompt.answers = {PromptAnswer::Ok};
    page->Button3->click();
    EXPECT_EQ(count("zkk", "id = '03'"), 0);
    EXPECT_FALSE(column(page->DBGridEh1, 0).contains("03"));
    SaveShot(page, "card_types_page");
}

TEST_F(CardTypes, NoCardLevelIsProtectedAfterTheRightCheck)
{
    // The 0000 row is protected. Modify and delete each show one refusal, and the row stays.
    open();
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "0000"));
    page->Button2->click();
    page->Button3->click();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text, "0000级别为默认无卡客户，不能修改！");
    EXPECT_EQ(prompt.shown[1].text, "0000级别为默认无卡客户，不能删除！");
    EXPECT_EQ(prompt.shown[1].icon, PromptIcon::None);
    EXPECT_EQ(count("zkk", "id = '0000'"), 1);

    // With the hyksz right set to 0, every one of the six buttons is refused with the rights
    // message before any other check.
    OperatorRights = QStringList{"hyksz=0"};
    prompt.clear();
    for (QPushButton* b : {page->Button1, page->Button2, page->Button3, page->Button4, page->Button5, page->Button6})
        b->click();
    EXPECT_EQ(prompt.texts(), QStringList(6, "对不起，您没有该权限！"));
}

TEST_F(CardTypes, TierChecksInTheirOrder)
{
    // An existing tier 01, so that the code check has a duplicate to find.
    exec("INSERT INTO czk (id, kmc, yhzl, yhzlid, yhl) VALUES ('01', '充值', '存款优惠', 1, '1.1')");
    struct Case {
        QString code, name;
        int kind;      // box index
        QString step;  // the kind's first field
        QString message;
    };
    // The checks run in order: code, name, duplicate, then the kind's value. 0 for kind 1 and
    // empty for kind 2 are refused. The last two cases pass every check but fail when written, so
    // only the start of the message is compared.
    const Case cases[] = {
        {"", "", 0, "100", "编号不能为空"},
        {"01", "", 0, "100", "优惠名称不能为空"},
        {"01", "新", 0, "100", "会员卡编号重复请重新输入"},
        {"02", "返现", 1, "0", "储值卡优惠设置错误！"},
        {"02", "次卡", 2, "", "储值卡优惠设置错误！"},
        {"02", "太多", 0, "1005", "操作失败，数据未保存："},
        {"0123456", "长编号", 0, "100", "操作失败，数据未保存："},
    };
    for (const Case& c : cases) {
        TFrmJCKSZ d(nullptr);
        d.Edit1->setText(c.code);
        d.Edit2->setText(c.name);
        d.bsSkinComboBox1->setCurrentIndex(c.kind);
        // The first field of each kind, indexed by the box index.
        QLineEdit* first[] = {d.Edit3, d.Edit4, d.Edit6};
        first[c.kind]->setText(c.step);
        prompt.clear();
        d.Action2Execute();
        ASSERT_EQ(prompt.shown.size(), 1) << c.message.toStdString();
        EXPECT_TRUE(prompt.shown[0].text.startsWith(c.message)) << prompt.shown[0].text.toStdString();
        EXPECT_EQ(prompt.shown[0].title, "错误");
        EXPECT_EQ(count("czk"), 1);
    }
}

TEST_F(CardTypes, TiersOfEachKindAndTheirModify)
{
    open();
    struct Add {
        QString code, name;
        int kind;
        QStringList values;  // the kind's fields
        QString description;
    };
    // The kind 0 field takes the deposit per 100: 105 is stored as yhl 1.05.
    const Add adds[] = {
        {"01", "存一百", 0, {"105"}, "交费100元实际存入卡中 105元"},
        {"02", "返现", 1, {"1000", "50"}, "累计消费 1000元转换现金 50元"},
        {"03", "十次", 2, {"100", "10"}, "交费 100元可消费 10次"},
    };
    for (const Add& a : adds) {
        WorkModal([&](QWidget* w) {
            auto* d = qobject_cast<TFrmJCKSZ*>(w);
            d->Edit1->setText(a.code);
            d->Edit2->setText(a.name);
            d->bsSkinComboBox1->setCurrentIndex(a.kind);
            // The other kinds' fields hold their starting values and are not written.
            const QList<QList<QLineEdit*>> fields{{d->Edit3}, {d->Edit4, d->Edit5}, {d->Edit6, d->Edit7}};
            fill(fields[a.kind], a.values);
            if (a.kind == 2)
                SaveShot(d, "tier_dialog_add");
            d->bsSkinXFormButton1->click();
        });
        page->Button4->click();
    }
    EXPECT_EQ(column(page->DBGridEh2, 3),
              (QStringList{"交费100元实际存入卡中 105元", "累计消费 1000元转换现金 50元", "交费 100元可消费 10次"}));
    // yhzlid is 1 for box index 0, and ljxf keeps its starting value.
    EXPECT_EQ(scalar("SELECT yhl || '|' || yhzlid || '|' || ljxf FROM czk WHERE id = '01'").toString(), "1.05|1|0.0");
    EXPECT_EQ(scalar("SELECT yhzl || '|' || ljxf || '|' || zhje FROM czk WHERE id = '03'").toString(),
              "计次卡|100.0|10.0");

    // Kind 1 modify: the box is locked, Edit3 shows yhl × 100 and writes yhl.
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, "01"));
    prompt.clear();
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmJCKSZ*>(w);
        EXPECT_FALSE(d->bsSkinComboBox1->isEnabled());
        // Edit3 shows the stored yhl 1.05 as 105. Typing 110 later stores 1.1.
        EXPECT_EQ(d->Edit3->text(), "105");
        d->Edit3->setText("110");
        // Renaming to 03 is refused as a duplicate, and the dialog stays open. Restoring 01 then
        // saves only the new rate.
        d->DBEdit1->setText("03");  // another tier's code
        d->bsSkinXFormButton1->click();
        EXPECT_EQ(prompt.texts(), QStringList{"会员卡编号重复请重新输入"});
        d->DBEdit1->setText("01");
        d->bsSkinXFormButton1->click();
    });
    page->Button5->click();
    EXPECT_EQ(scalar("SELECT yhl FROM czk WHERE id = '01'").toString(), "1.1");
    EXPECT_EQ(count("czk", "id = '03' AND kmc = '十次'"), 1);

    // Kind 2 modify: its own fields, the step still a whole number above 0.
    ASSERT_TRUE(selectRow(page->DBGridEh2, 0, "02"));
    prompt.clear();
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmJCKSZ*>(w);
        // Tier 02 opens on box index 1 with ljxf in DBEdit5. 0.5 is refused; 500 and 20 save, and
        // the grid's description follows.
        EXPECT_EQ(d->bsSkinComboBox1->currentIndex(), 1);
        EXPECT_EQ(d->DBEdit5->text(), "1000");
        EXPECT_TRUE(d->DBEdit5->isVisibleTo(d));
        SaveShot(d, "tier_dialog_modify");
        d->DBEdit5->setText("0.5");
        d->bsSkinXFormButton1->click();
        EXPECT_EQ(prompt.texts(), QStringList{"储值卡优惠设置错误！"});
        d->DBEdit5->setText("500");
        d->DBEdit6->setText("20");
        d->bsSkinXFormButton1->click();
    });
    page->Button5->click();
    EXPECT_TRUE(selectRow(page->DBGridEh2, 3, "累计消费 500元转换现金 20元"));
}
