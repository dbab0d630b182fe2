/*
 * Builds the two boxes that the checkout and modify dialogs share, and the scratch-list gate those
 * dialogs derive from. ScratchListDialog runs its empty function the first time the dialog is to
 * appear, whether through exec() or show(), and stays hidden when that throws. The builders create
 * each widget under the box and write it through the reference fields of the out struct into the
 * caller's own pointers. They then return the box for the caller to place and adjust.
 */
#include "consumption/consumption_boxes_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "app/prompt.h"
#include "widgets/form_helpers.h"

ScratchListDialog::ScratchListDialog(QWidget* owner, std::function<void()> empty)
    : QDialog(owner), m_empty(std::move(empty))
{
}

// Succeeds at most once per dialog. After the first successful empty(), later calls return true
// without emptying again, so the exec() path, which shows the dialog through setVisible, does not
// empty the list twice. A failed empty() leaves m_emptied false, so the next open tries again.
bool ScratchListDialog::emptied()
{
    if (m_emptied)
        return true;
    try {
        m_empty();
        m_emptied = true;
    } catch (const std::exception& e) {
        // The failure is shown over the owner, since this dialog itself never appears.
        ShowMessage(parentWidget(), QStringLiteral("错误"),
                    QStringLiteral("上次的商品列表未能清空，不能打开：") + QString::fromUtf8(e.what()));
    }
    return m_emptied;
}

int ScratchListDialog::exec()
{
    // Refused before QDialog::exec starts its event loop, so the caller sees Rejected just as for
    // a cancelled dialog.
    if (!emptied())
        return QDialog::Rejected;
    return QDialog::exec();
}

void ScratchListDialog::setVisible(bool visible)
{
    // Only showing is gated; hiding always goes through, so a shown dialog can still be closed.
    if (visible && !emptied())
        return;
    QDialog::setVisible(visible);
}

QGroupBox* MakeMemberValuesBox(QWidget* parent, const MemberValueLabels& out)
{
    auto* memberBox = new QGroupBox(QStringLiteral("会员信息"), parent);
    auto* mg = new QGridLayout(memberBox);
    // Each field of out is a reference, so assigning through it stores the new label in the
    // dialog's own member pointer; out being const does not stop that.
    out.cardNo = ValueLabel("bsSkinStdLabel12", memberBox, "red");
    out.name = ValueLabel("bsSkinStdLabel17", memberBox, "red");
    out.level = ValueLabel("bsSkinStdLabel21", memberBox);
    // These two captions start empty and get their object names here, because the opener sets
    // their text by card type.
    out.caption22 = CaptionLabel(QString(), memberBox);
    out.caption22->setObjectName(QStringLiteral("bsSkinStdLabel22"));
    out.value23 = ValueLabel("bsSkinStdLabel23", memberBox);
    out.caption25 = CaptionLabel(QString(), memberBox);
    out.caption25->setObjectName(QStringLiteral("bsSkinStdLabel25"));
    out.value26 = ValueLabel("bsSkinStdLabel26", memberBox);
    out.cumulative = ValueLabel("bsSkinStdLabel27", memberBox);
    // Caption and value alternate over six columns. Row 0 holds card number, name and level; row 1
    // holds the two opener-captioned pairs and the cumulative amount.
    mg->addWidget(CaptionLabel(QStringLiteral("会员卡号："), memberBox), 0, 0);
    mg->addWidget(out.cardNo, 0, 1);
    mg->addWidget(CaptionLabel(QStringLiteral("会员姓名："), memberBox), 0, 2);
    mg->addWidget(out.name, 0, 3);
    mg->addWidget(CaptionLabel(QStringLiteral("会员级别："), memberBox), 0, 4);
    mg->addWidget(out.level, 0, 5);
    mg->addWidget(out.caption22, 1, 0);
    mg->addWidget(out.value23, 1, 1);
    mg->addWidget(out.caption25, 1, 2);
    mg->addWidget(out.value26, 1, 3);
    mg->addWidget(CaptionLabel(QStringLiteral("累计金额："), memberBox), 1, 4);
    mg->addWidget(out.cumulative, 1, 5);
    return memberBox;
}

QGroupBox* MakeConsumptionEntryBox(QWidget* parent, const ConsumptionEntryWidgets& out)
{
    auto* payBox = new QGroupBox(QStringLiteral("消费及打折"), parent);
    auto* pbl = new QVBoxLayout(payBox);
    // Page 0 of the stack holds the entry controls and page 1 the remark editor; the caller
    // switches between them.
    out.stack = new QStackedWidget(payBox);
    auto* controls = new QWidget(out.stack);
    auto* cg = new QGridLayout(controls);
    cg->setContentsMargins(0, 0, 0, 0);
    out.amount = new QLineEdit(controls);
    out.amount->setObjectName(QStringLiteral("bsSkinCalcCurrencyEdit1"));
    out.amount->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    cg->addWidget(CaptionLabel(QStringLiteral("此次消费金额共计："), controls), 0, 0);
    cg->addWidget(out.amount, 0, 1);
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(new QLabel(QStringLiteral("消费"), controls));
    out.pointsRule = new QComboBox(controls);
    out.pointsRule->setObjectName(QStringLiteral("bsSkinComboBox1"));
    out.pointsRule->setMinimumWidth(70);
    ruleRow->addWidget(out.pointsRule);
    ruleRow->addWidget(new QLabel(QStringLiteral("元积一分"), controls));
    ruleRow->addStretch();
    cg->addLayout(ruleRow, 0, 2);
    out.date = new QDateEdit(controls);
    out.date->setObjectName(QStringLiteral("bsSkinDateEdit2"));
    out.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cg->addWidget(CaptionLabel(QStringLiteral("消费日期："), controls), 0, 3);
    cg->addWidget(out.date, 0, 4);
    out.remark = new QLineEdit(controls);
    out.remark->setObjectName(QStringLiteral("Edit1"));
    cg->addWidget(CaptionLabel(QStringLiteral("消费备注："), controls), 1, 0);
    auto* remarkRow = new QHBoxLayout;
    remarkRow->addWidget(out.remark, 1);
    out.editRemark = PlainButton(QStringLiteral("编辑"), "bsSkinButton1", controls);
    remarkRow->addWidget(out.editRemark);
    // The remark row spans columns 1 and 2 and the receipt box spans columns 3 and 4, so the
    // second row lines up under the amount, rule and date of the first.
    cg->addLayout(remarkRow, 1, 1, 1, 2);
    out.printReceipt = new QCheckBox(QStringLiteral("打印小票"), controls);
    out.printReceipt->setObjectName(QStringLiteral("bsSkinCheckRadioBox4"));
    cg->addWidget(out.printReceipt, 1, 3, 1, 2);
    // Column 1, holding the amount and the remark, takes the spare width.
    cg->setColumnStretch(1, 1);
    out.stack->addWidget(controls);

    out.remarkPanel = new QWidget(out.stack);
    out.remarkPanel->setObjectName(QStringLiteral("bsSkinExPanel1"));
    auto* ev = new QVBoxLayout(out.remarkPanel);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->addWidget(new QLabel(QStringLiteral("消费备注"), out.remarkPanel));
    out.remarkEditor = new QPlainTextEdit(out.remarkPanel);
    out.remarkEditor->setObjectName(QStringLiteral("Memo1"));
    out.remarkEditor->setMaximumHeight(60);
    ev->addWidget(out.remarkEditor, 1);
    auto* eb = new QHBoxLayout;
    eb->addStretch();
    out.remarkOk = PlainButton(QStringLiteral("确定"), "bsSkinButton2", out.remarkPanel);
    out.remarkClose = PlainButton(QStringLiteral("关闭"), "bsSkinButton3", out.remarkPanel);
    eb->addWidget(out.remarkOk);
    eb->addWidget(out.remarkClose);
    ev->addLayout(eb);
    out.stack->addWidget(out.remarkPanel);
    // Vertical Maximum keeps the box from growing taller than its pages need.
    out.stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    pbl->addWidget(out.stack);
    return payBox;
}
