/*
 * Provides the card password dialog and the loss-report flow that uses it. changeLoss reads the
 * member and stops early when the member is gone or its card is already in the chosen state.
 * Otherwise it asks for the card password through TFrmHYKGS (non-discount cards) or for a
 * confirmation (discount cards), then lets SetCardLoss write both rows. The shared ResultFlag
 * carries the dialog's answer back to changeLoss and, at the end, tells the caller whether the
 * card's state changed.
 */
#include "members/loss_report_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "members/card_password_form.h"
#include "members/card_state.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmHYKGS::TFrmHYKGS(QWidget* owner, const QString& caption, const QString& cardNo, const QString& name)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmHYKGS"));
    setWindowTitle(caption);
    PrepareModalForm(this);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    const CardPasswordFields fields = MakeCardPasswordFields(this, cardNo, name);
    bsSkinStdLabel3 = fields.cardNo;
    bsSkinStdLabel4 = fields.name;
    bsSkinEdit1 = fields.password;
    root->addLayout(fields.grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinButton1 = PlainButton(QStringLiteral("确定(F5)"), "bsSkinButton1", this);
    bsSkinButton2 = PlainButton(QStringLiteral("取消(F4)"), "bsSkinButton2", this);
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(bsSkinButton2);
    root->addLayout(buttons);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TFrmHYKGS::Action2Execute);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TFrmHYKGS::Action1Execute);
    resize(340, 170);
    // Focus starts in the password edit, so the operator can type at once.
    bsSkinEdit1->setFocus();
}

void TFrmHYKGS::Action2Execute()
{
    // The card number is read back from the label, which holds the trimmed number the constructor
    // received.
    if (!CardPasswordMatches(bsSkinStdLabel3->text(), bsSkinEdit1->text())) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("密码不正确！"), PromptIcon::Information);
        return;
    }
    // changeLoss reads ResultFlag after exec returns to learn that the password matched.
    ResultFlag = true;
    accept();
}

void TFrmHYKGS::Action1Execute()
{
    ResultFlag = false;
    reject();
}

void TFrmHYKGS::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        Action2Execute();
        return;
    case Qt::Key_F4:
    case Qt::Key_Escape:
        Action1Execute();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Because Enter only moves focus, a password is confirmed only by F5 or the 确定 button.
        focusNextChild();  // Enter never confirms
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

namespace {
bool changeLoss(QWidget* parent, const QString& cardNo, bool lost)
{
    // Cleared first, so every early return reports that nothing changed.
    ResultFlag = false;
    const QString card = cardNo.trimmed();
    bool found = false, isLost = false, discount = false;
    QString name;
    {
        // Read and let go before any box: a read held across the question would
        // make the save fail once the other counter writes meanwhile.
        QSqlQuery q;
        DataModule5->OpenSql(QStringLiteral("SELECT zxzt, klxmc, hyxm FROM hyxx WHERE hykh = ?"), {card}, q);
        if (q.isActive() && q.next()) {
            found = true;
            isLost = q.value(0).toString().trimmed() == QLatin1String("1");
            discount = q.value(1).toString().trimmed() == QStringLiteral("折扣卡");
            name = q.value(2).toString();
        }
    }
    if (!found) {  // deleted at another counter since the list showed it
        ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + MemberGoneText(card),
                    PromptIcon::Information);
        // Returning true tells the caller its list is stale.
        return true;
    }
    const QString already = lost ? QStringLiteral("此卡已经挂失") : QStringLiteral("此卡已经是可用状态");
    if (isLost == lost) {
        ShowMessage(parent, QStringLiteral("错误"), already, PromptIcon::Information);
        return true;
    }
    // Any card whose klxmc is not "折扣卡" needs the card password.
    if (!discount) {
        TFrmHYKGS dialog(parent, lost ? QStringLiteral("会员卡挂失") : QStringLiteral("会员卡解除挂失"), card, name);
        dialog.exec();
        if (!ResultFlag)
            return false;
        // Cleared again, so the dialog's true is not taken for a saved change when the write below
        // fails.
        ResultFlag = false;
    } else if (!ConfirmOkCancel(parent, QStringLiteral("提示"),
                                lost ? QStringLiteral("你确信要挂失吗？") : QStringLiteral("你确信要解除挂失吗？"))) {
        return false;
    }
    const CardLossOutcome out = SetCardLoss(card, lost);
    // The state changed at another counter between the read above and this write. The same message
    // is shown, and the list is reported stale.
    if (out.alreadyThere) {
        ShowMessage(parent, QStringLiteral("错误"), already, PromptIcon::Information);
        return true;
    }
    if (!out.error.isEmpty()) {
        ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + out.error,
                    PromptIcon::Information);
        // Only a deleted member makes the list stale; any other database error returns false.
        return out.gone;
    }
    // After a commit, changed is true, so ResultFlag becomes true while the return value stays
    // false.
    ResultFlag = out.changed;
    return false;
}
}  // namespace

bool ReportCardLost(QWidget* parent, const QString& cardNo) { return changeLoss(parent, cardNo, true); }

bool CancelCardLoss(QWidget* parent, const QString& cardNo) { return changeLoss(parent, cardNo, false); }
