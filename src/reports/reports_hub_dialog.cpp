/*
 * A modal menu of eight report buttons in a two-column grid. Each button's slot asks CheckRight
 * for its right and opens the matching report form modally through openReport only when the check
 * passes. The constructor builds every button from one table of object name, caption, slot and
 * grid cell, and connects each click to its slot. It chains the tab order in table order, so focus
 * moves from button 1 to button 8 even where the grid places them otherwise: button 3 sits at row
 * 1 column 1 and button 4 at row 1 column 0.
 */
#include "reports/reports_hub_dialog.h"

#include <QGridLayout>
#include <QPushButton>

#include "app/rights.h"
#include "reports/exchange_stats_form.h"
#include "reports/goods_consumption_form.h"
#include "reports/member_consumption_form.h"
#include "reports/member_situation_form.h"
#include "reports/overall_stats_form.h"
#include "reports/recharge_stats_form.h"
#include "reports/staff_commission_form.h"
#include "reports/stock_stats_form.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

namespace {
// Builds Form on the stack with owner as its parent and runs its modal loop. The form is destroyed
// when exec returns, so nothing of one opening carries into the next.
template <class Form>
void openReport(QWidget* owner)
{
    Form form(owner);
    form.exec();
}
}  // namespace

TFrmTJBB::TFrmTJBB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmTJBB"));
    setWindowTitle(QStringLiteral("统计报表"));
    PrepareModalForm(this);

    struct Button {
        const char* name;
        const char* caption;
        void (TFrmTJBB::*slot)();
        // row and column give the cell in the grid layout; the table uses rows 0 to 3 and columns
        // 0 to 1.
        int row, column;
    } const buttons[] = {
        {"bsSkinXFormButton1", "会员情况统计", &TFrmTJBB::bsSkinXFormButton1Click, 0, 0},
        {"bsSkinXFormButton2", "会员消费统计", &TFrmTJBB::bsSkinXFormButton2Click, 0, 1},
        {"bsSkinXFormButton3", "兑换商品统计", &TFrmTJBB::bsSkinXFormButton3Click, 1, 1},
        {"bsSkinXFormButton4", "会员充值统计", &TFrmTJBB::bsSkinXFormButton4Click, 1, 0},
        {"bsSkinXFormButton5", "商品消费统计", &TFrmTJBB::bsSkinXFormButton5Click, 2, 1},
        {"bsSkinXFormButton6", "库存商品统计", &TFrmTJBB::bsSkinXFormButton6Click, 2, 0},
        {"bsSkinXFormButton7", "综合统计", &TFrmTJBB::bsSkinXFormButton7Click, 3, 0},
        {"bsSkinXFormButton8", "员工提成统计", &TFrmTJBB::bsSkinXFormButton8Click, 3, 1},
    };
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // The button created just before, so each new one can be chained after it with setTabOrder; it
    // is null for the first button, which has nothing before it.
    QWidget* previous = nullptr;
    for (const Button& b : buttons) {
        QPushButton* button = PlainButton(QString::fromUtf8(b.caption), b.name, this);
        button->setMinimumSize(150, 40);
        grid->addWidget(button, b.row, b.column);
        connect(button, &QPushButton::clicked, this, b.slot);
        if (previous)
            setTabOrder(previous, button);  // tab order follows the numbers
        previous = button;
    }
}

// All eight slots share this shape: when the right check fails, no form is opened and the dialog
// stays as it was. This dialog is passed to CheckRight as its widget.
void TFrmTJBB::bsSkinXFormButton1Click()
{
    if (CheckRight(QStringLiteral("hyqktj"), this))
        openReport<TFrmHYQKTJ>(this);
}

void TFrmTJBB::bsSkinXFormButton2Click()
{
    if (CheckRight(QStringLiteral("hyxfbb"), this))
        openReport<TFrmHYXFTJ>(this);
}

void TFrmTJBB::bsSkinXFormButton3Click()
{
    if (CheckRight(QStringLiteral("dhsptj"), this))
        openReport<TFrmDHSPTJ>(this);
}

void TFrmTJBB::bsSkinXFormButton4Click()
{
    if (CheckRight(QStringLiteral("hycztj"), this))
        openReport<TFrmHYCZTJ>(this);
}

// The reports below open here as they are built.
void TFrmTJBB::bsSkinXFormButton5Click()
{
    if (CheckRight(QStringLiteral("spxftj"), this))
        openReport<TFrmSPXFTJ>(this);
}

void TFrmTJBB::bsSkinXFormButton6Click()
{
    if (CheckRight(QStringLiteral("hymxcx"), this))
        openReport<TFrmKCSPTJ>(this);
}
void TFrmTJBB::bsSkinXFormButton7Click()
{
    if (CheckRight(QStringLiteral("tjtb"), this))
        openReport<TFrmZHTJ>(this);
}
void TFrmTJBB::bsSkinXFormButton8Click()
{
    if (CheckRight(QStringLiteral("ygtctj"), this))
        openReport<TFrmYGTCTJ>(this);
}
