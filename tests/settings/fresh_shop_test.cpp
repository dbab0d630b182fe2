// A new shop set up from the forms alone: from an empty database, a level, a
// stored-value tier, a category, goods and a points rule, then a checkout of a
// discount-card member that earns points by that rule.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "app/clock.h"
#include "consumption/consumption_window.h"
#include "data/formats.h"
#include "modal.h"
#include "settings/card_types_page.h"
#include "settings/category_dialog.h"
#include "settings/goods_dialog.h"
#include "settings/goods_page.h"
#include "settings/level_dialog.h"
#include "settings/points_page.h"
#include "settings/points_settings.h"
#include "settings/settings_hub_page.h"
#include "settings/tier_dialog.h"
#include "settings_helpers.h"

namespace {

// Each test hosts its pages inside the one widget host, and the fixture deletes whatever page host
// still holds at the end.
class FreshShop : public DbTest {
protected:
    void TearDown() override
    {
        // Runs before DbTest::TearDown, so the page goes while the database fixture is still set
        // up.
        delete CurrentPage(&host);
        DbTest::TearDown();
    }
    // The hub shows its current page inside bsSkinPanel4. qobject_cast gives null when that page
    // is not a Page, which is why every call below is followed by ASSERT_NE.
    template <class Page>
    Page* hosted(TFrmXTSZ* hub)
    {
        return qobject_cast<Page*>(CurrentPage(hub->bsSkinPanel4));
    }
    QWidget host;
};

}  // namespace

TEST_F(FreshShop, SetUpFromTheFormsThenACheckoutEarnsPoints)
{
    // These values are not fixture members, so they are reset by hand before the forms run.
    DefaultRuleId.clear();
    LoadedJf.clear();
    LoadedJfje.clear();
    host.resize(1100, 750);
    host.show();
    auto* hub = static_cast<TFrmXTSZ*>(ShowEmbeddedPage<TFrmXTSZ>(&host));

    // A level and a stored-value tier on the default page.
    auto* cards = hosted<TFrmHYKSZ>(hub);
    ASSERT_NE(cards, nullptr);
    // WorkModal is armed before the click that opens the dialog, because the click returns only
    // once the modal dialog is closed. The code 01 and the name 银卡 are what the member rows at the
    // end refer to, and the 0.9 is the rate the checkout applies.
    WorkModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmZKKSZ*>(w);
        d->Edit1->setText("01");
        d->Edit2->setText("银卡");
        d->Edit3->setText("0.9");
        d->Edit4->setText("0");
        d->Edit5->setText("1000");
        d->bsSkinXFormButton1->click();
    });
    cards->Button1->click();
    // The 110 is the amount credited for a 100 payment, as the grid text checked below spells out.
    WorkModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmJCKSZ*>(w);
        d->Edit1->setText("T1");
        d->Edit2->setText("存百送十");
        d->Edit3->setText("110");
        d->bsSkinXFormButton1->click();
    });
    cards->Button4->click();
    EXPECT_EQ(cards->DBGridEh2->model()->index(0, 3).data().toString(), "交费100元实际存入卡中 110元");

    // A category and goods in it.
    hub->bsSkinXFormButton2->click();
    auto* goods = hosted<TFrmSPSZ>(hub);
    ASSERT_NE(goods, nullptr);
    WorkModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmSPLBSZ*>(w);
        d->Edit1->setText("01");
        d->Edit2->setText("洗护");
        d->bsSkinXFormButton1->click();
    });
    goods->Button1->click();
    // The fields are code, name, unit, price 20, purchase price 12, quantity 10 and lowest rate.
    // The quantity 10 drops to 8 once the checkout sells two.
    WorkModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmPMCSZ_ADD*>(w);
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText("洗护"));
        d->Edit1->setText("8001");
        d->Edit2->setText("洗发水");
        d->Edit3->setText("瓶");
        d->Edit4->setText("20");
        d->Edit5->setText("12");
        d->Edit6->setText("10");
        d->Edit7->setText("0.8");  // lowest rate below the level's, so the level's 0.9 applies
        d->bsSkinXFormButton1->click();
    });
    goods->bsSkinXFormButton4->click();
    EXPECT_EQ(goods->DBGridEh2->model()->rowCount(), 1);

    // Goods points switched on, with a default rule of 5 yuan a point.
    hub->bsSkinXFormButton4->click();
    auto* points = hosted<TFrmJFSZ>(hub);
    ASSERT_NE(points, nullptr);
    EXPECT_FALSE(points->bsSkinCheckRadioBox1->isChecked());  // an empty database has it off
    points->bsSkinCheckRadioBox1->click();
    points->Edit1->setText("5");
    points->Button2->click();
    // prompt has not been cleared since the start, so it holds the message of every save so far:
    // four adds, then the points change.
    EXPECT_EQ(prompt.texts(), (QStringList{"输入成功！", "输入成功！", "输入成功！", "输入成功！", "修改成功"}));
    EXPECT_EQ(scalar("SELECT jf FROM jf WHERE mr = 1").toInt(), 5);
    EXPECT_EQ(scalar("SELECT ifspxfjf FROM Njfsz").toInt(), 1);

    // A discount-card member of the new level buys two pieces: 20 x 2 x 0.9 = 36,
    // at 5 yuan a point 7 points.
    const QString join = DateText(Today());
    // The member is written straight into the tables, with kmc naming the level from the first
    // dialog and all points at zero, so the points after checkout are only those earned here. The
    // hyzkk row ties the card to level code 01.
    exec("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, kmc, knje, hyjf, hyje, syje, zxzt, jrrq) "
         "VALUES ('A001', '张三', '0', '折扣卡', '银卡', 0, 0, 0, 0, 0, ?)",
         {join});
    exec("INSERT INTO hyzkk (hykh, kid, kzt, khrq, jf, ljje, jzzt, zdsj) VALUES ('A001', '01', '可用', ?, 0, 0, 0, '0')",
         {join});
    // The settings hub is removed so that the checkout window is the only page in host.
    delete CurrentPage(&host);
    auto* window = new TFrmHYXF(nullptr, &host);
    window->show();
    auto* search = Child<QLineEdit>(window, "bsSkinEdit1");
    QTest::keyClicks(search, "A001");
    QTest::keyClick(search, Qt::Key_Return);
    // Cleared so that a failure at the xfxx check prints only the checkout's messages.
    prompt.clear();
    RegisterGoodsDialogHooks();  // as the main window does
    bool goodsDialogInAddMode = false;
    // This handler serves the dialog that Button7 opens at the end. Inside it a second WorkModal
    // is armed for the goods dialog that bsSkinButton4 opens, and F4 closes that one again.
    WorkModal([&](QWidget* d) {
        // "新增商品" opens the goods dialog in add mode.
        WorkModal([&](QWidget* g) {
            auto* add = qobject_cast<TFrmPMCSZ_ADD*>(g);
            goodsDialogInAddMode = add && !add->IsModify();
            QTest::keyClick(g, Qt::Key_F4);
        });
        Child<QPushButton>(d, "bsSkinButton4")->click();
        WorkModal([](QWidget* c) { Child<QPushButton>(c, "bsSkinButton3")->click(); });  // commission shares
        // The key events below go to d's focus widget, so d must be the active window again after
        // the nested dialogs have closed.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* goodsSearch = Child<QLineEdit>(d, "bsSkinEdit1");
        QTest::keyClicks(goodsSearch, "8001");
        QTest::keyClick(goodsSearch, Qt::Key_Return);
        // Enter on the goods that were found moves focus to the quantity spin box, which the
        // assertion below checks.
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        auto* spin = Child<QSpinBox>(d, "bsSkinSpinEdit1");
        ASSERT_EQ(d->focusWidget(), spin);
        // Selecting all first makes the typed 2 replace the spin box value rather than add to it.
        spin->selectAll();
        QTest::keyClicks(spin, "2");
        QTest::keyClick(spin, Qt::Key_Return);
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
        // 20 x 2 x 0.9 = 36. The level's 0.9 is used because the goods' lowest rate of 0.8 is
        // below it.
        EXPECT_EQ(Child<QLineEdit>(d, "bsSkinCalcCurrencyEdit1")->text(), "36");
        QTest::keyClick(goodsSearch, Qt::Key_F5);
        // F5 may already have closed d, so F4 is sent only when d is still shown.
        if (d->isVisible())
            QTest::keyClick(d, Qt::Key_F4);
    });
    // The click runs the modal dialog handled above and returns once it closes. The window is then
    // deleted before the database is checked.
    Child<QPushButton>(window, "Button7")->click();
    delete window;
    EXPECT_TRUE(goodsDialogInAddMode);

    ASSERT_EQ(count("xfxx"), 1) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(Money::fromVariant(scalar("SELECT xfje FROM xfxx")), Money::parse("36"));
    // 36 / 5 = 7.2, which is stored as 7 points.
    EXPECT_EQ(scalar("SELECT sdjf FROM xfxx").toInt(), 7);
    EXPECT_EQ(Money::fromVariant(scalar("SELECT hyjf FROM hyxx WHERE hykh = 'A001'")), Money::parse("7"));
    // The 7 points land both on the member row and on the card row, and each of them started at 0.
    EXPECT_EQ(Money::fromVariant(scalar("SELECT jf FROM hyzkk WHERE hykh = 'A001'")), Money::parse("7"));
    // 10 in stock minus the 2 sold.
    EXPECT_EQ(Money::fromVariant(scalar("SELECT sl FROM sp WHERE id = '8001'")), Money::parse("8"));
}
