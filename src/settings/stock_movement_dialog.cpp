/*
 * Shows one goods row and records a stock-in or a return of it. The constructor lays out the kind
 * choice, the read-only goods values, the quantity and remark fields, and the save and close
 * buttons; F5 and F4 run the same actions as the buttons. Action2Execute validates the quantity,
 * then builds a StockMovement from the shown goods, the chosen kind and the operator, and hands it
 * to StockMovements::Record. Only a recorded movement sets ResultFlag and closes with accept.
 */
#include "settings/stock_movement_dialog.h"

#include <QKeyEvent>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "settings/stock_movement.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/number_fields.h"

namespace {
QLabel* valueLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: #0000c0;"));
    return l;
}
}  // namespace

TFrmSPJTH::TFrmSPJTH(QWidget* owner, const ShownGoods& goods) : QDialog(owner), m_goods(goods)
{
    setObjectName(QStringLiteral("TFrmSPJTH"));
    setWindowTitle(QStringLiteral("商品进退货"));
    PrepareModalForm(this);

    auto* root = new QVBoxLayout(this);
    bsSkinRadioButton1 = new QRadioButton(QStringLiteral("商品进货"), this);
    bsSkinRadioButton1->setObjectName(QStringLiteral("bsSkinRadioButton1"));
    // Stock-in is the default, and the button group keeps exactly one of the two kinds checked.
    bsSkinRadioButton1->setChecked(true);
    bsSkinRadioButton2 = new QRadioButton(QStringLiteral("商品退货"), this);
    bsSkinRadioButton2->setObjectName(QStringLiteral("bsSkinRadioButton2"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(bsSkinRadioButton1);
    kinds->addButton(bsSkinRadioButton2);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(bsSkinRadioButton1);
    kindRow->addWidget(bsSkinRadioButton2);
    kindRow->addStretch();
    root->addLayout(kindRow);

    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* ig = new QGridLayout(info);
    lblId = valueLabel("lblId", goods.id, info);
    lblName = valueLabel("lblName", goods.name, info);
    lblPurchasePrice = valueLabel("lblPurchasePrice", goods.purchasePrice, info);
    lblPrice = valueLabel("lblPrice", goods.price, info);
    lblStock = valueLabel("lblStock", goods.stock.toString(), info);
    AddCaptioned(ig, QStringLiteral("商品编号："), lblId, 0, 0);
    AddCaptioned(ig, QStringLiteral("商品名称："), lblName, 1, 0);
    AddCaptioned(ig, QStringLiteral("进货单价："), lblPurchasePrice, 2, 0);
    AddCaptioned(ig, QStringLiteral("预定售价："), lblPrice, 3, 0);
    AddCaptioned(ig, QStringLiteral("库存数量："), lblStock, 4, 0);
    ig->setColumnStretch(1, 1);
    root->addWidget(info);

    auto* fields = new QGridLayout;
    // The field starts as 0, which the save treats as nothing to move.
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DecimalKeyFilter(Edit1);
    ExitDefault(Edit1, QStringLiteral("0"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The caption stays 进货数量 for a return too; the radio buttons alone decide the sign.
    AddCaptioned(fields, QStringLiteral("进货数量："), Edit1, 0, 0);
    AddCaptioned(fields, QStringLiteral("备注："), Edit2, 1, 0);
    fields->setColumnStretch(1, 1);
    root->addLayout(fields);
    EnterMovesFocus({Edit1, Edit2});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton1 = PlainButton(QStringLiteral("保存(F5)"), "bsSkinXFormButton1", this);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("关闭(F4)"), "bsSkinXFormButton2", this);
    buttons->addWidget(bsSkinXFormButton1);
    buttons->addWidget(bsSkinXFormButton2);
    root->addLayout(buttons);

    AddKeyAction(this, "Action1", QStringLiteral("关闭(F4)"), Qt::Key_F4, [this] { Action1Execute(); });
    AddKeyAction(this, "Action2", QStringLiteral("保存(F5)"), Qt::Key_F5, [this] { Action2Execute(); });
    connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmSPJTH::Action2Execute);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmSPJTH::Action1Execute);

    Edit1->setFocus();
    Edit1->selectAll();
    resize(360, 340);
}

void TFrmSPJTH::Action1Execute() { reject(); }

void TFrmSPJTH::Action2Execute()
{
    const QString typed = Edit1->text().trimmed();
    // Nothing to move: close without writing.
    if (typed.isEmpty() || typed == QLatin1String("0")) {
        reject();
        return;
    }
    // The parsed double is discarded, because CheckFieldNumber serves only as the check; the
    // quantity is parsed to Money from the field's text further down.
    double ignored = 0;
    if (!CheckFieldNumber(Edit1, QStringLiteral("进货数量"), &ignored))
        return;
    StockMovement m;
    m.goodsId = m_goods.id;
    // The shown stock goes along, but Record reads the stored stock again. For example, with 10
    // stored and a return of 3, the new stock is 7 whatever figure the dialog showed.
    m.shownStock = m_goods.stock;
    m.quantity = Money::parse(ReadFieldNumber(Edit1->text(), QString()).text);
    m.isReturn = bsSkinRadioButton2->isChecked();
    m.remark = Edit2->text();
    m.operatorName = OperatorName;
    const SaveResult r = StockMovements::Record(m);
    // On failure the dialog stays open with the typed values, so the user can retry or close.
    if (!r.ok()) {
        ShowSaveFailure(this, r.message);
        return;
    }
    ShowMessage(this, QStringLiteral("提示"), QStringLiteral("输入成功！"), PromptIcon::Information);
    ResultFlag = true;
    accept();
}

void TFrmSPJTH::keyPressEvent(QKeyEvent* event)
{
    // Keys that SaveOrCloseKey does not take go on to the default dialog handling.
    if (!SaveOrCloseKey(event, [this] { Action2Execute(); }, [this] { Action1Execute(); }))
        QDialog::keyPressEvent(event);
}
