// The settings hub: default page, rights on the buttons, a fresh page per click.
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "settings/card_types_page.h"
#include "settings/goods_page.h"
#include "settings/other_settings_page.h"
#include "settings/points_page.h"
#include "settings/settings_hub_page.h"
#include "settings/staff_page.h"
#include "settings_helpers.h"

namespace {

// Shows the TFrmXTSZ hub embedded in a sized, visible host over a fresh database. hosted() reads
// whichever page currently sits in the hub's bsSkinPanel4, so tests can compare pages before and
// after a button click. Each test sets OperatorRights and clears prompt before the click it
// checks. TearDown deletes the page hosted in the outer host before DbTest::TearDown runs.
class SettingsHub : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        host.resize(1000, 700);
        host.show();
        hub = static_cast<TFrmXTSZ*>(ShowEmbeddedPage<TFrmXTSZ>(&host));
    }
    void TearDown() override
    {
        delete CurrentPage(&host);
        DbTest::TearDown();
    }
    Tmain* hosted() const { return CurrentPage(hub->bsSkinPanel4); }
    QWidget host;
    TFrmXTSZ* hub = nullptr;
};

}  // namespace

TEST_F(SettingsHub, ButtonsTopToBottomAndTheCardTypesPageByDefault)
{
    // The global SettingsHostPanel must be the hub's own panel, the one hosted() reads.
    EXPECT_EQ(SettingsHostPanel, hub->bsSkinPanel4);
    // Expected top-to-bottom order; button 4 sits above button 3, so member numbers do not give
    // the order.
    const QList<QPushButton*> order{hub->bsSkinXFormButton1, hub->bsSkinXFormButton2, hub->bsSkinXFormButton4,
                                    hub->bsSkinXFormButton3, hub->bsSkinXFormButton5};
    const QStringList captions{"会员卡设置", "商品设置", "积分设置", "其他设置", "员工设置"};
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->text(), captions[i]);
        // Each button must have autoDefault off.
        EXPECT_FALSE(order[i]->autoDefault());
        // Each button must lie strictly below the one before it; the stream adds the index to a
        // failure.
        if (i > 0)
            EXPECT_GT(order[i]->y(), order[i - 1]->y()) << i;
    }
    EXPECT_NE(qobject_cast<TFrmHYKSZ*>(hosted()), nullptr);
    SaveShot(hub, "settings_hub");
}

TEST_F(SettingsHub, OnlyAnExactZeroRefusesAndTheHostedPageStays)
{
    // button is a member pointer, so one table can name any hub button; value nullptr means no
    // rights line at all.
    struct Case {
        QPushButton* TFrmXTSZ::*button;
        const char* key;
        const char* value;  // nullptr: no line for the key
        bool allowed;
    };
    // Only the exact value "0" refuses. A missing key, "1" and an empty value all allow the page.
    const Case cases[] = {
        {&TFrmXTSZ::bsSkinXFormButton2, "spsz", "0", false},
        {&TFrmXTSZ::bsSkinXFormButton2, "spsz", nullptr, true},
        {&TFrmXTSZ::bsSkinXFormButton2, "spsz", "1", true},
        {&TFrmXTSZ::bsSkinXFormButton4, "jfsz", "0", false},
        {&TFrmXTSZ::bsSkinXFormButton4, "jfsz", "", true},
        {&TFrmXTSZ::bsSkinXFormButton3, "qtsz", "0", false},
        {&TFrmXTSZ::bsSkinXFormButton3, "qtsz", "1", true},
        {&TFrmXTSZ::bsSkinXFormButton5, "ygsz", "0", false},
        {&TFrmXTSZ::bsSkinXFormButton5, "ygsz", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "<none>"));
        // Rights are rebuilt for each case, so one case's line cannot leak into the next.
        OperatorRights.clear();
        if (c.value)
            OperatorRights << QString::fromLatin1(c.key) + "=" + QString::fromLatin1(c.value);
        // Resets the hub to the card-types page, so every case starts from the same hosted page.
        hub->bsSkinXFormButton1Click();
        // QPointer turns null when the page is deleted, which is how an allowed click is detected.
        QPointer<Tmain> before = hosted();
        prompt.clear();
        (hub->*c.button)->click();
        if (c.allowed) {
            EXPECT_TRUE(prompt.shown.isEmpty());
            EXPECT_TRUE(before.isNull());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(prompt.shown[0].text, "对不起，您没有该权限！");
            EXPECT_EQ(prompt.shown[0].title, "提示");
            EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Information);
            // A refusal keeps the very same page hosted, not merely one of the same type.
            EXPECT_EQ(hosted(), before.data());
        }
    }
}

TEST_F(SettingsHub, EveryClickHostsAFreshPage)
{
    // Only hyksz is set to 0; the other buttons have no line and are allowed.
    OperatorRights = QStringList{"hyksz=0"};
    hub->bsSkinXFormButton4->click();
    QPointer<Tmain> first = hosted();
    ASSERT_NE(qobject_cast<TFrmJFSZ*>(first.data()), nullptr);
    hub->bsSkinXFormButton4->click();
    // Clicking the same button again deletes the first page rather than keeping it.
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(qobject_cast<TFrmJFSZ*>(hosted()), nullptr);
    hub->bsSkinXFormButton2->click();
    EXPECT_NE(qobject_cast<TFrmSPSZ*>(hosted()), nullptr);
    hub->bsSkinXFormButton3->click();
    EXPECT_NE(qobject_cast<TFrmQTSZ*>(hosted()), nullptr);
    hub->bsSkinXFormButton5->click();
    EXPECT_NE(qobject_cast<TFrmYGSZ*>(hosted()), nullptr);
    // The card-types button has no right of its own, even for an operator without hyksz.
    hub->bsSkinXFormButton1->click();
    EXPECT_NE(qobject_cast<TFrmHYKSZ*>(hosted()), nullptr);
    EXPECT_TRUE(prompt.shown.isEmpty());
}
