// The consumption window's "会员查询" opens the member situation statistics
// under their right.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/shared_values.h"
#include "consumption_page_fixture.h"
#include "modal.h"

TEST_F(ConsumptionPageTest, MemberStatisticsButtonOpensTheStatisticsOnlyWithTheRight)
{
    // With hyqktj set to "0" among the operator rights the click is refused with exactly one
    // prompt, and no modal handler is armed for a form.
    SetListValue(OperatorRights, QStringLiteral("hyqktj"), QStringLiteral("0"));
    prompt.clear();
    Child<QPushButton>(page, "bsSkinSpeedButtonHYCX")->click();  // refused: no form
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("对不起，您没有该权限！"));

    // Clearing the rights lets the same click open a modal, which the armed handler names and
    // closes so that the click returns.
    OperatorRights.clear();
    QString name;
    WorkModal([&](QWidget* d) {
        name = d->objectName();
        d->close();
    });
    Child<QPushButton>(page, "bsSkinSpeedButtonHYCX")->click();
    EXPECT_EQ(name, QStringLiteral("TFrmHYQKTJ"));
}
