/*
 * Builds the 会员卡充值 dialog and drives a recharge through it. LoadMember fills the labels from the
 * card's RechargeAccount, and each edit of the amount recomputes the credit field through
 * RechargeCreditText. Saving runs RechargeEngine::Check, then the payment dialog, then
 * RechargeEngine::Apply. Every failure shows a message and re-enables the save button; only a
 * saved recharge sets ResultFlag and accepts.
 */
#include "members/recharge_dialog.h"
#include "widgets/form_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "payment/payment_dialog.h"
#include "widgets/number_fields.h"
#include "widgets/form_helpers.h"

namespace {
// Value labels take their object name from the given C string and use a fixed blue text colour.
QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: #0000c0;"));
    return l;
}
}  // namespace

TFrmHYKCZ::TFrmHYKCZ(QWidget* owner, const QString& cardNo) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmHYKCZ"));
    setWindowTitle(QStringLiteral("会员卡充值"));
    PrepareModalForm(this);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    lblCardNo = valueLabel("lblCardNo", this);
    lblName = valueLabel("lblName", this);
    lblTier = valueLabel("lblTier", this);
    lblBalance = valueLabel("lblBalance", this);
    bsSkinNumericEdit3 = new QLineEdit(QStringLiteral("0"), this);
    bsSkinNumericEdit3->setObjectName(QStringLiteral("bsSkinNumericEdit3"));
    MakeNumberField(bsSkinNumericEdit3, true);
    lblCreditCaption = new QLabel(QStringLiteral("实际充值："), this);
    lblCreditCaption->setObjectName(QStringLiteral("lblCreditCaption"));
    bsSkinNumericEdit4 = new QLineEdit(QStringLiteral("0"), this);
    bsSkinNumericEdit4->setObjectName(QStringLiteral("bsSkinNumericEdit4"));
    MakeMoneyField(bsSkinNumericEdit4);
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblHint->hide();

    AddCaptioned(grid, QStringLiteral("会员卡号："), lblCardNo, 0, 0);
    AddCaptioned(grid, QStringLiteral("会员姓名："), lblName, 1, 0);
    AddCaptioned(grid, QStringLiteral("优惠方式："), lblTier, 2, 0);
    AddCaptioned(grid, QStringLiteral("卡内余额："), lblBalance, 3, 0);
    AddCaptioned(grid, QStringLiteral("充值金额："), bsSkinNumericEdit3, 4, 0);
    grid->addWidget(lblCreditCaption, 5, 0);
    grid->addWidget(bsSkinNumericEdit4, 5, 1);
    AddCaptioned(grid, QStringLiteral("备注信息："), edtRemark, 6, 0);
    grid->addWidget(lblHint, 7, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton2 = PlainButton(QStringLiteral("确定(F5)"), "bsSkinXFormButton2", this);
    bsSkinXFormButton3 = PlainButton(QStringLiteral("取消(F4)"), "bsSkinXFormButton3", this);
    buttons->addWidget(bsSkinXFormButton2);
    buttons->addWidget(bsSkinXFormButton3);
    root->addLayout(buttons);

    AddKeyAction(this, "Action2", QString(), Qt::Key_F5, [this] { Action2Execute(); });
    AddKeyAction(this, "Action1", QString(), Qt::Key_F4, [this] { Action1Execute(); });

    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmHYKCZ::Action2Execute);
    connect(bsSkinXFormButton3, &QPushButton::clicked, this, &TFrmHYKCZ::bsSkinXFormButton3Click);
    connect(bsSkinNumericEdit3, &QLineEdit::textChanged, this, &TFrmHYKCZ::bsSkinNumericEdit3Change);

    resize(380, 300);
    // With an empty card number the labels stay blank and m_account stays a default
    // RechargeAccount.
    if (!cardNo.isEmpty())
        LoadMember(cardNo);
}

void TFrmHYKCZ::LoadMember(const QString& cardNo)
{
    m_account = LoadRechargeAccount(cardNo);
    lblCardNo->setText(m_account.cardNo);
    lblName->setText(m_account.name);
    lblBalance->setText(m_account.balance.toString());
    lblTier->setText(m_account.description);
    // Count cards show the credit as a number of uses, and the hint names the tier's ljxf amount
    // that the paid amount must be a multiple of.
    lblCreditCaption->setText(m_account.isCountCard() ? QStringLiteral("充值次数:") : QStringLiteral("实际充值："));
    lblHint->setText(m_account.isCountCard()
                         ? QStringLiteral("提示：充值金额必须是") + m_account.tier.ljxf.toString() + QStringLiteral("元的倍数")
                         : QString());
}

void TFrmHYKCZ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmHYKCZ::FormShow()
{
    // The visibility is set at each showing, so it follows whichever account is loaded.
    lblHint->setVisible(m_account.isCountCard());
    bsSkinNumericEdit3->setFocus();
    // Selecting the initial "0" lets the first keystroke replace it.
    bsSkinNumericEdit3->selectAll();
}

void TFrmHYKCZ::bsSkinNumericEdit3Change()
{
    const QString credit = RechargeCreditText(m_account, bsSkinNumericEdit3->text(), bsSkinNumericEdit4->text());
    // RechargeCreditText returns the current credit whenever it can't compute one, and writing
    // only on a difference leaves the field and its cursor untouched in that case.
    if (credit != bsSkinNumericEdit4->text())
        bsSkinNumericEdit4->setText(credit);
}

void TFrmHYKCZ::Action2Execute()
{
    // The flag and the disabled button keep F5 or a second click from starting another recharge
    // while the payment dialog is open.
    if (m_saving)
        return;
    m_saving = true;
    bsSkinXFormButton2->setEnabled(false);
    // done() clears both guards and is called on every exit path, including success.
    auto done = [this] {
        m_saving = false;
        bsSkinXFormButton2->setEnabled(true);
    };
    // Check rereads the account by card number instead of trusting m_account, so it sees the card
    // as stored now.
    const RechargeCheck check = RechargeEngine::Check(m_account.cardNo, bsSkinNumericEdit3->text(),
                                                      bsSkinNumericEdit4->text(), edtRemark->text());
    if (check.refusal) {
        ShowMessage(this, check.refusal->title, check.refusal->text, PromptIcon::Information);
        done();
        return;
    }
    // PayConfirmed is cleared before the payment dialog; a false result from RunPaymentDialog ends
    // the save with nothing written.
    PayConfirmed = false;
    if (!RunPaymentDialog(this, check.plan.amount.toString())) {
        done();
        return;
    }
    // The payment split comes from the shared values the payment dialog left behind, and Apply
    // rechecks the card inside its own transaction.
    const RechargeOutcome applied = RechargeEngine::Apply(check.plan, PaymentValues::fromShared());
    if (applied.refusal) {
        ShowMessage(this, applied.refusal->title, applied.refusal->text, PromptIcon::Information);
        done();
        return;
    }
    if (!applied.error.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + applied.error,
                    PromptIcon::Information);
        done();
        return;
    }
    ResultFlag = true;
    done();
    accept();
}

void TFrmHYKCZ::Action1Execute()
{
    ResultFlag = false;
    reject();
}

void TFrmHYKCZ::bsSkinXFormButton3Click() { Action1Execute(); }

void TFrmHYKCZ::keyPressEvent(QKeyEvent* event)
{
    // Enter never saves: it moves to the next field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Escape and F4 both cancel and clear ResultFlag.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4) {
        Action1Execute();
        return;
    }
    // F5 also when the window is not active, so the shortcut did not fire
    if (event->key() == Qt::Key_F5) {
        Action2Execute();
        return;
    }
    QDialog::keyPressEvent(event);
}
