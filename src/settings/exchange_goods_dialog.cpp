#include "settings/exchange_goods_dialog.h"

#include <QAction>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "settings/exchange_goods.h"
#include "widgets/form_helpers.h"
#include "widgets/number_fields.h"

TFrmDHSPSZ::TFrmDHSPSZ(QWidget* owner, const QString& originalId)
    : QDialog(owner), m_modify(!originalId.trimmed().isEmpty()), m_originalId(originalId.trimmed())
{
    setObjectName(QStringLiteral("TFrmDHSPSZ"));
    setWindowTitle(QStringLiteral("兑换商品设置"));

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto field = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = field("Edit1");
    Edit2 = field("Edit2");
    Edit3 = field("Edit3");
    Edit4 = field("Edit4");
    AddCaptioned(grid, QStringLiteral("商品编号："), Edit1, 0, 0);
    AddCaptioned(grid, QStringLiteral("商品名称："), Edit2, 1, 0);
    AddCaptioned(grid, QStringLiteral("库存数量："), Edit3, 2, 0);
    AddCaptioned(grid, QStringLiteral("兑换积分："), Edit4, 3, 0);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);
    EnterMovesFocus({Edit1, Edit2, Edit3, Edit4});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton1 = PlainButton(QStringLiteral("保存(F5)"), "bsSkinXFormButton1", this);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("关闭(F4)"), "bsSkinXFormButton2", this);
    buttons->addWidget(bsSkinXFormButton1);
    buttons->addWidget(bsSkinXFormButton2);
    root->addLayout(buttons);

    auto* close = new QAction(QStringLiteral("关闭(F4)"), this);
    close->setObjectName(QStringLiteral("Action1"));
    close->setShortcut(Qt::Key_F4);
    addAction(close);
    // One save action, the add or the modify save, for the button and F5 alike.
    auto* save = new QAction(QStringLiteral("保存(F5)"), this);
    save->setObjectName(m_modify ? QStringLiteral("Action3") : QStringLiteral("Action2"));
    save->setShortcut(Qt::Key_F5);
    addAction(save);
    connect(close, &QAction::triggered, this, &TFrmDHSPSZ::Action1Execute);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmDHSPSZ::Action1Execute);
    if (m_modify) {
        connect(save, &QAction::triggered, this, &TFrmDHSPSZ::Action3Execute);
        connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmDHSPSZ::Action3Execute);
        QSqlQuery q;
        DataModule5->OpenSql(QStringLiteral("SELECT id, spmc, sl, dhjf FROM dhsp WHERE id = ?"), {m_originalId}, q);
        if (q.isActive() && q.next()) {
            Edit1->setText(q.value(0).toString());
            Edit2->setText(q.value(1).toString());
            Edit3->setText(Money::fromVariant(q.value(2)).toString());
            Edit4->setText(Money::fromVariant(q.value(3)).toString());
        }
        // Exchange goods keep their name.
        Edit2->setReadOnly(true);
        Edit2->setEnabled(false);
    } else {
        connect(save, &QAction::triggered, this, &TFrmDHSPSZ::Action2Execute);
        connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmDHSPSZ::Action2Execute);
        for (QLineEdit* e : {Edit3, Edit4}) {
            e->setText(QStringLiteral("0"));
            DecimalKeyFilter(e);
            ExitDefault(e, QStringLiteral("0"));
        }
    }
    Edit1->setFocus();
    resize(340, 200);
}

void TFrmDHSPSZ::Action1Execute() { reject(); }

void TFrmDHSPSZ::Action2Execute()
{
    if (!m_modify)
        save();
}

void TFrmDHSPSZ::Action3Execute()
{
    if (m_modify)
        save();
}

void TFrmDHSPSZ::save()
{
    ExchangeGoodsEdit e;
    e.modify = m_modify;
    e.originalId = m_originalId;
    e.id = Edit1->text();
    e.name = Edit2->text();
    e.stock = Edit3->text();
    e.points = Edit4->text();
    QString refusal = ExchangeGoods::Check(e);
    if (!refusal.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), refusal, PromptIcon::Information);
        return;
    }
    double stock = 0, points = 0;
    if (!CheckFieldNumber(Edit3, QStringLiteral("库存数量"), &stock) ||
        !CheckFieldNumber(Edit4, QStringLiteral("兑换积分"), &points))
        return;
    const ExchangeGoodsResult r =
        ExchangeGoods::Save(e, Money::parse(ReadFieldNumber(Edit3->text(), QString()).text),
                            Money::parse(ReadFieldNumber(Edit4->text(), QString()).text));
    if (!r.refusal.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), r.refusal, PromptIcon::Information);
        return;
    }
    if (!r.ok) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + r.error,
                    PromptIcon::Information);
        return;
    }
    if (!m_modify)
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("输入成功！"), PromptIcon::Information);
    ResultFlag = true;
    accept();
}

void TFrmDHSPSZ::keyPressEvent(QKeyEvent* event)
{
    // F5 and F4 also when the window is not the active one, so the shortcuts
    // did not fire.
    if (event->key() == Qt::Key_F5) {
        save();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        Action1Execute();
        return;
    }
    QDialog::keyPressEvent(event);
}
