// Where the forms open and what their title bars carry.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSqlRecord>
#include <functional>
#include <memory>

#include "consumption/checkout_dialog.h"
#include "consumption/receipt_preview_form.h"
#include "db_fixture.h"
#include "members/add_member_dialog.h"
#include "members/member_details_dialog.h"
#include "members/recharge_dialog.h"
#include "payment/payment_dialog.h"
#include "shell/login_dialog.h"
#include "widgets/form_placement.h"

namespace {
const QRect kOwner(40, 30, 700, 520);

bool hasMinMax(const QWidget* w)
{
    return w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

// The form's centre lies on where's centre, unless the screen is too small
// for that; it always stays inside the screen.
void expectCentredOn(const QWidget* form, const QRect& where)
{
    const QRect area = form->screen()->availableGeometry();
    const QRect g = form->frameGeometry();
    EXPECT_GE(g.left(), area.left());
    EXPECT_GE(g.top(), area.top());
    if (g.width() <= area.width() && g.left() > area.left() && g.right() < area.right())
        EXPECT_LE(std::abs(g.center().x() - where.center().x()), 1) << g.x();
    if (g.height() <= area.height() && g.top() > area.top() && g.bottom() < area.bottom())
        EXPECT_LE(std::abs(g.center().y() - where.center().y()), 1) << g.y();
}
}  // namespace

class FormPlacementTest : public DbTest {};

// Every modal form opens centred on its owner, with a close button and no
// minimise or maximise button.
TEST_F(FormPlacementTest, ModalFormsOpenCentredOnTheirOwner)
{
    QWidget owner;
    owner.setGeometry(kOwner);
    owner.show();
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc) VALUES ('001', '张三', '1', '储值卡')"));

    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    };
    const Case cases[] = {
        {"TFrmADDHYXF", [](QWidget* o) { return new TFrmADDHYXF(o); }},
        {"TFrmSFCT", [](QWidget* o) { return new TFrmSFCT(o); }},
        {"TFrmHYKCZ", [](QWidget* o) { return new TFrmHYKCZ(o, QStringLiteral("001")); }},
        {"TFormTJHY", [](QWidget* o) { return new TFormTJHY(o); }},
        {"TFrmCKHHXX", [](QWidget* o) { return new TFrmCKHHXX(QSqlRecord(), o); }},
        {"Tfpreview", [](QWidget* o) { return new Tfpreview(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> form(c.make(&owner));
        // a small form, so that it fits beside the owner on the test screen
        form->setMinimumSize(0, 0);
        form->resize(300, 200);
        form->show();
        EXPECT_TRUE(form->isWindow());
        EXPECT_FALSE(hasMinMax(form.get()));
        EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
        expectCentredOn(form.get(), owner.frameGeometry());
        // Shown again after the owner moved: centred on it again.
        form->hide();
        owner.move(10, 10);
        form->show();
        expectCentredOn(form.get(), owner.frameGeometry());
        form->hide();
        owner.move(kOwner.topLeft());
    }
}

// The login opens in the middle of the screen even when its owner (the main
// window at start-up) has not settled yet.
TEST_F(FormPlacementTest, LoginOpensInTheMiddleOfTheScreen)
{
    QWidget owner;
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    TFormLogin login(&owner);
    login.show();
    EXPECT_FALSE(hasMinMax(&login));
    expectCentredOn(&login, login.screen()->availableGeometry());
    login.hide();
}

// Without an owner a form opens in the middle of the screen, never beyond its edges.
TEST(FormPlacement, WithoutOwnerOnTheScreenAndNeverBeyondIt)
{
    QWidget lone;
    PrepareModalForm(&lone);
    lone.resize(200, 100);
    lone.show();
    const QRect area = lone.screen()->availableGeometry();
    expectCentredOn(&lone, area);

    QWidget owner;
    owner.setGeometry(area.right() - 100, area.bottom() - 100, 100, 100);
    owner.show();
    QWidget big(&owner);
    PrepareModalForm(&big);
    big.resize(400, 300);
    big.show();
    EXPECT_TRUE(area.contains(big.frameGeometry())) << big.x() << "," << big.y();
}
