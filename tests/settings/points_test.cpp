// The points page: what its save writes, the rules dialog and special goods.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "modal.h"
#include "settings/points_page.h"
#include "settings/points_rules_dialog.h"
#include "settings/points_settings.h"
#include "settings_helpers.h"

namespace {

// Fixture for the points page. SetUp clears the values a loaded page leaves in DefaultRuleId,
// LoadedJf and LoadedJfje, so no test sees another's.
class Points : public PageTest<TFrmJFSZ> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        DefaultRuleId.clear();
        LoadedJf.clear();
        LoadedJfje.clear();
        exec("UPDATE Njfsz SET ifspxfjf = 1");  // an empty database starts with goods points off
    }
    // Packs the switches into one string: cxjfsz, ifspxfjf, qyjsrjf, a bar, then jsrjf, for
    // example "111|5.0".
    QString switches() { return scalar("SELECT cxjfsz || ifspxfjf || qyjsrjf || '|' || jsrjf FROM Njfsz").toString(); }
    // Every rule as jf:mr in id order, for example "10:0,20:1" for an old rule and a newer
    // default.
    QString rules() { return scalar("SELECT group_concat(jf || ':' || mr, ',') FROM (SELECT * FROM jf ORDER BY id)").toString(); }
    // Clears earlier prompts so each save's prompts are checked alone.
    void save()
    {
        prompt.clear();
        page->Button2->click();
    }
};

}  // namespace

TEST_F(Points, AnUnchangedPageWritesOnlyTheSwitches)
{
    exec("UPDATE Njfsz SET cxjfsz = '1', qyjsrjf = 1, jsrjf = 5");
    exec("UPDATE jfje SET jfje = 100");
    open();
    EXPECT_EQ(page->Edit1->text(), "1");  // the empty database's default rule
    EXPECT_EQ(page->Edit2->text(), "100");
    EXPECT_EQ(page->bsSkinComboBox1->currentIndex(), 1);
    EXPECT_TRUE(page->bsSkinSpinEdit2->isEnabled());
    EXPECT_EQ(page->bsSkinSpinEdit2->value(), 5);
    SaveShot(page, "points_page");
    save();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, "修改成功");
    EXPECT_EQ(prompt.shown[0].title, "正确");
    EXPECT_EQ(rules(), "1:1");
    // The rules table is unchanged; only the switches row is rewritten.
    EXPECT_EQ(switches(), "111|5.0");

    // Unticking disables the spin. The save writes qyjsrjf 0 and keeps the stored 5.0.
    page->bsSkinCheckRadioBox2->click();
    EXPECT_FALSE(page->bsSkinSpinEdit2->isEnabled());
    save();
    EXPECT_EQ(switches(), "110|5.0");
    open();  // a fresh page loads the unticked box with the spin disabled
    EXPECT_FALSE(page->bsSkinCheckRadioBox2->isChecked());
    EXPECT_FALSE(page->bsSkinSpinEdit2->isEnabled());
}

TEST_F(Points, AChangedDefaultRuleAddsANewDefaultAndKeepsTheOld)
{
    exec("UPDATE jf SET jf = 10");
    open();
    page->Edit1->setText("20");
    page->Edit2->setText("50");
    save();
    // The old rule stays with mr 0 and the new value is added as the default; the threshold 50 is
    // written too.
    EXPECT_EQ(rules(), "10:0,20:1");
    EXPECT_EQ(scalar("SELECT jfje FROM jfje").toDouble(), 50);
    EXPECT_EQ(page->Edit1->text(), "20");
    // "20.0" where "20" shows is a change as text: the same value once more.
    page->Edit1->setText("20.0");
    save();
    // A third row is added, and the earlier 20 loses its default mark.
    EXPECT_EQ(rules(), "10:0,20:0,20:1");
}

TEST_F(Points, ARuleThatIsNotAWholeNumberAboveZeroWritesNothing)
{
    exec("DELETE FROM jf");
    // With no jf rows the page shows "0.00". Every value here, that one included, is refused
    // before any write, even the cxjfsz switch set by the combo.
    for (const QString typed : {"0.00", "20.5", "abc", "0", "-5"}) {
        open();
        EXPECT_EQ(page->Edit1->text(), "0.00");
        page->Edit1->setText(typed);
        page->bsSkinComboBox1->setCurrentIndex(1);
        save();
        EXPECT_EQ(prompt.texts(), QStringList{"积分规则设置错误，请先设置积分规则！"}) << typed.toStdString();
        EXPECT_EQ(count("jf"), 0);
        EXPECT_EQ(scalar("SELECT cxjfsz FROM Njfsz").toString(), "0");
    }
    // A bad threshold is refused by the shared parse, also before anything is written.
    open();
    page->Edit1->setText("5");
    // A threshold ending in a dot is refused with its own message, and still no rule is written.
    page->Edit2->setText("1.");
    save();
    EXPECT_EQ(prompt.texts(), QStringList{"会员累计消费不正确！"});
    EXPECT_EQ(count("jf"), 0);
}

TEST_F(Points, GoodsPointsOffWritesTheSwitchAndTheStoredValueKindOnly)
{
    open();
    page->bsSkinCheckRadioBox1->click();
    // Unticking goods points disables the rule field, so its invalid text is never checked.
    EXPECT_FALSE(page->Edit1->isEnabled());
    page->Edit1->setText("abc");  // neither checked nor saved
    page->Edit2->setText("300");
    page->bsSkinComboBox1->setCurrentIndex(1);
    save();
    EXPECT_EQ(prompt.texts(), QStringList{"修改成功"});
    // cxjfsz 1 from the combo and ifspxfjf 0; jfje stays 0 although 300 was typed, and the rules
    // stay "1:1".
    EXPECT_EQ(scalar("SELECT cxjfsz || ifspxfjf FROM Njfsz").toString(), "10");
    EXPECT_EQ(scalar("SELECT jfje FROM jfje").toDouble(), 0);
    EXPECT_EQ(rules(), "1:1");
    open();
    EXPECT_FALSE(page->bsSkinCheckRadioBox1->isChecked());
    EXPECT_FALSE(page->Edit2->isEnabled());
}

TEST_F(Points, LoadedValuesAreSharedAndKeptWithoutADefaultRule)
{
    exec("UPDATE jf SET jf = 10");
    open();
    // The first load records the default rule's value.
    EXPECT_EQ(LoadedJf, "10");
    exec("UPDATE jf SET mr = 0");
    open();
    EXPECT_EQ(page->Edit1->text(), "0.00");
    EXPECT_TRUE(DefaultRuleId.isEmpty());
    // When no rule is marked default, the earlier LoadedJf is kept. Typing 10 therefore counts as
    // unchanged, and no rule is added.
    EXPECT_EQ(LoadedJf, "10");  // kept: typing 10 is no change, nothing is inserted
    page->Edit1->setText("10");
    save();
    EXPECT_EQ(rules(), "10:0");
}

TEST_F(Points, SpecialGoodsAddModifyAndDelete)
{
    // Padded id and name in sp. The tssp rows written later hold the trimmed values.
    exec("INSERT INTO sp (id, spmc, jm, lbid, dj) VALUES ('6901 ', ' 可乐', 'KL', '01', 3.5), ('7001', '雪碧', 'XB', '01', 3)");
    open();
    // The filter matches by id prefix and by name, each time leaving one row.
    page->Edit3->setText("69");
    ASSERT_EQ(page->DBGridEh1->model()->rowCount(), 1);
    page->Edit3->setText(QStringLiteral("雪"));
    ASSERT_EQ(page->DBGridEh1->model()->rowCount(), 1);
    EXPECT_EQ(page->DBGridEh1->model()->index(0, 0).data().toString(), "7001");
    page->Edit3->clear();
    ASSERT_TRUE(selectRow(page->DBGridEh1, 0, "6901"));
    page->Edit4->setText("5");
    page->Button1->click();
    page->Button1->click();  // the same goods twice: no check
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(count("tssp", "spid = '6901' AND spmc = '可乐' AND jm = 'KL' AND lbid = '01' AND dj = 3.5 AND jf = 5"), 2);

    // Row 1 is the second tssp row. Changing it to 8 gives "5,8" in rowid order.
    page->DBGridEh3->selectRow(1);
    page->bsSkinXFormButton8->click();
    EXPECT_TRUE(page->bsSkinGroupBox1->isVisible());
    EXPECT_EQ(page->GoodsNameLabel->text(), "可乐");
    page->DBEdit1->setText("8");
    page->bsSkinXFormButton2->click();
    EXPECT_FALSE(page->bsSkinGroupBox1->isVisible());
    EXPECT_EQ(scalar("SELECT group_concat(jf, ',') FROM (SELECT jf FROM tssp ORDER BY rowid)").toString(), "5,8");

    // A double-click on a special goods row asks before deleting it.
    page->DBGridEh3->selectRow(0);
    prompt.answers = {PromptAnswer::Cancel};
    // The double-click is emitted directly. The cancelled answer leaves both rows.
    emit page->DBGridEh3->doubleClicked(page->DBGridEh3->model()->index(0, 0));
    EXPECT_EQ(prompt.texts(), QStringList{"你确信要删除吗？"});
    EXPECT_EQ(count("tssp"), 2);
    page->DBGridEh3->selectRow(0);
    prompt.answers = {PromptAnswer::Ok};
    // The delete button asks the same question; Ok removes row 0, leaving only the 8.
    page->bsSkinXFormButton9->click();
    EXPECT_EQ(scalar("SELECT group_concat(jf, ',') FROM tssp").toString(), "8");
}

TEST_F(Points, RulesDialogAddModifyAndDelete)
{
    TFrmXFJF d(nullptr);
    d.show();
    EXPECT_EQ(d.DBGridEh1->model()->rowCount(), 1);
    d.Action1->trigger();
    EXPECT_TRUE(d.bsSkinGroupBox1->isVisible());
    struct Case {
        QString jf;
        bool isDefault;
        QString message;
    };
    // Refusals in order: a second default while one exists, a blank value, a non-whole number.
    // Then 15 is accepted as a non-default rule.
    const Case cases[] = {
        {"", true, "已经存在默认积分，请先修改"},
        {" ", false, "积分不能为空"},
        {"2.5", false, "积分规则设置错误，请先设置积分规则！"},
        {"15", false, "输入成功！"},
    };
    for (const Case& c : cases) {
        d.Edit1->setText(c.jf);
        d.bsSkinCheckRadioBox1->setChecked(c.isDefault);
        prompt.clear();
        d.bsSkinXFormButton5->click();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
    }
    EXPECT_EQ(rules(), "1:1,15:0");
    EXPECT_FALSE(d.bsSkinGroupBox1->isVisible());
    SaveShot(&d, "points_rules_dialog");

    // The modify box may make a second default.
    d.DBGridEh1->selectRow(1);
    d.Action2->trigger();
    EXPECT_TRUE(d.bsSkinGroupBox2->isVisible());
    EXPECT_EQ(d.DBEdit1->text(), "15");
    d.DBEdit1->setText("12");
    d.DBCheckBox1->setChecked(true);
    // The modify box accepts a second default, giving "1:1,12:1".
    d.bsSkinXFormButton7->click();
    EXPECT_EQ(rules(), "1:1,12:1");

    // Even the default rule can be deleted.
    d.DBGridEh1->selectRow(0);
    prompt.clear();
    prompt.answers = {PromptAnswer::Ok};
    d.Action3->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{"你确信要删除吗？"});
    // Only the modified rule remains, still marked default.
    EXPECT_EQ(rules(), "12:1");
}
