/*
 * Records one consumption against a count card. Typing in the search field or pressing 查询
 * refilters the goods grid, and a click on a row or 选择 copies that row into the selection.
 * Confirming, by F5 or its button, checks the chosen uses against the uses stored now and asks the
 * operator before handing one CountCardInput to CountCardEngine::commit. Only a written result
 * goes on to the commission dialog, sets ConsumeResultFlag and accepts. A refusal or failure shows
 * its text and leaves the dialog open with the selection kept.
 */
#include "consumption/count_card_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/commission_dialog.h"
#include "consumption/count_card_engine.h"
#include "consumption/goods_list_view.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/sql_list_model.h"

TFrmADDHYXF_CS::TFrmADDHYXF_CS(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmADDHYXF_CS"));
    setWindowTitle(QStringLiteral("消费次数"));
    setModal(true);
    PrepareModalForm(this);
    auto* root = new QVBoxLayout(this);

    auto* memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* mg = new QGridLayout(memberBox);
    bsSkinStdLabel29 = ValueLabel("bsSkinStdLabel29", memberBox, "red", 90);
    bsSkinStdLabel4 = ValueLabel("bsSkinStdLabel4", memberBox, "red", 90);
    bsSkinStdLabel6 = ValueLabel("bsSkinStdLabel6", memberBox, "blue", 90);
    bsSkinStdLabel7 = ValueLabel("bsSkinStdLabel7", memberBox, "blue", 90);
    AddCaptioned(mg, QStringLiteral("会员卡号："), bsSkinStdLabel29, 0, 0);
    AddCaptioned(mg, QStringLiteral("会员姓名："), bsSkinStdLabel4, 0, 2);
    AddCaptioned(mg, QStringLiteral("剩余次数："), bsSkinStdLabel6, 1, 0);
    AddCaptioned(mg, QStringLiteral("消费次数："), bsSkinStdLabel7, 1, 2);
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(3, 1);
    root->addWidget(memberBox);

    // Both actions are made before the bottom buttons, which copy their captions and trigger them;
    // keyPressEvent sends F4 and F5 to the same actions.
    Action1 = AddKeyAction(this, "Action1", QStringLiteral("取消(F4)"), QKeySequence(Qt::Key_F4),
                           [this] { Action1Execute(); });
    Action2 = AddKeyAction(this, "Action2", QStringLiteral("确定(F5)"), QKeySequence(Qt::Key_F5),
                           [this] { Action2Execute(); });

    auto* goodsBox = new QGroupBox(QStringLiteral("会员消费项目（单击选择）"), this);
    auto* gv = new QVBoxLayout(goodsBox);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("商品名称或编号："), goodsBox));
    Edit3 = new QLineEdit(goodsBox);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    searchRow->addWidget(Edit3, 1);
    bsSkinXFormButton1 = PlainButton(QStringLiteral("查询(&F)"), "bsSkinXFormButton1", goodsBox);
    searchRow->addWidget(bsSkinXFormButton1);
    gv->addLayout(searchRow);
    DBGridEh2 = MakeReadOnlyGrid(goodsBox);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    m_goods = MakeGoodsList(DBGridEh2);
    gv->addWidget(DBGridEh2, 1);

    auto* pick = new QGridLayout;
    bsSkinXFormButton4 = PlainButton(QStringLiteral("选择(&S)"), "bsSkinXFormButton4", goodsBox);
    pick->addWidget(bsSkinXFormButton4, 0, 0);
    bsSkinStdLabel13 = ValueLabel("bsSkinStdLabel13", goodsBox, "red", 90);
    bsSkinStdLabel14 = ValueLabel("bsSkinStdLabel14", goodsBox, "red", 90);
    AddCaptioned(pick, QStringLiteral("已选商品编号："), bsSkinStdLabel13, 0, 1);
    AddCaptioned(pick, QStringLiteral("已选商品名称："), bsSkinStdLabel14, 0, 3);
    pick->addWidget(new QLabel(QStringLiteral("本次消费："), goodsBox), 1, 1);
    auto* usesRow = new QHBoxLayout;
    bsSkinSpinEdit2 = new QSpinBox(goodsBox);
    bsSkinSpinEdit2->setObjectName(QStringLiteral("bsSkinSpinEdit2"));
    // The lower bound of 1 means a commit always consumes at least one use.
    bsSkinSpinEdit2->setRange(1, 10000);
    bsSkinSpinEdit2->setValue(1);
    usesRow->addWidget(bsSkinSpinEdit2);
    usesRow->addWidget(new QLabel(QStringLiteral("次"), goodsBox));
    usesRow->addStretch();
    pick->addLayout(usesRow, 1, 2);
    Edit1 = new QLineEdit(goodsBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    pick->addWidget(new QLabel(QStringLiteral("备注信息："), goodsBox), 2, 1);
    pick->addWidget(Edit1, 2, 2, 1, 3);
    pick->setColumnStretch(4, 1);
    gv->addLayout(pick);
    root->addWidget(goodsBox, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = PlainButton(Action2->text(), "bsSkinButtonAction2", this);
    auto* cancel = PlainButton(Action1->text(), "bsSkinButtonAction1", this);
    ok->setMinimumSize(110, 30);
    cancel->setMinimumSize(110, 30);
    connect(ok, &QPushButton::clicked, Action2, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, Action1, &QAction::trigger);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    root->addLayout(bottom);

    // Every edit reruns the query, so the 查询 button only repeats what typing has already done.
    connect(Edit3, &QLineEdit::textChanged, this, &TFrmADDHYXF_CS::Edit3Change);
    connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmADDHYXF_CS::bsSkinXFormButton1Click);
    connect(DBGridEh2, &QTableView::clicked, this, &TFrmADDHYXF_CS::DBGridEh2CellClick);
    connect(bsSkinXFormButton4, &QPushButton::clicked, this, &TFrmADDHYXF_CS::bsSkinXFormButton4Click);
    resize(720, 560);
}

void TFrmADDHYXF_CS::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown lets FormShow run on the first show only, so showing the dialog again keeps the
    // search text and the list as they were.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmADDHYXF_CS::FormShow()
{
    // On first show the grid is filled with an empty filter, before the operator has typed
    // anything.
    LoadGoodsList(DBGridEh2, m_goods, QString(), true);
    Edit3->setFocus();
}

void TFrmADDHYXF_CS::search()
{
    LoadGoodsList(DBGridEh2, m_goods, Edit3->text());
}

void TFrmADDHYXF_CS::Edit3Change() { search(); }

void TFrmADDHYXF_CS::bsSkinXFormButton1Click() { search(); }

void TFrmADDHYXF_CS::DBGridEh2CellClick()
{
    const GoodsItem g = ReadCurrentGoods(this, DBGridEh2, m_goods);
    // A GoodsItem with an empty id is ignored, so the previous selection and its labels stay as
    // they were.
    if (g.id.isEmpty())
        return;
    m_selectedId = g.id;
    m_selectedName = g.spmc;
    // Price and rate are kept only in members, not on screen; they go both into the commit and
    // into the commission line.
    m_selectedPrice = g.dj;
    m_selectedRate = g.dzlText;
    bsSkinStdLabel13->setText(m_selectedId);
    bsSkinStdLabel14->setText(m_selectedName);
}

void TFrmADDHYXF_CS::bsSkinXFormButton4Click() { DBGridEh2CellClick(); }

void TFrmADDHYXF_CS::Action1Execute()
{
    // While a commit is running, m_busy makes cancel do nothing, through the button, F4 or the
    // action alike.
    if (m_busy)
        return;
    reject();
}

void TFrmADDHYXF_CS::Action2Execute()
{
    if (m_busy)
        return;
    // The selection is judged by the shown id label; DBGridEh2CellClick sets it together with
    // m_selectedId.
    if (bsSkinStdLabel13->text().trimmed().isEmpty()) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("请选择商品！"));
        return;
    }
    const int uses = bsSkinSpinEdit2->value();
    // Against the uses stored now: another counter may have recharged or used the
    // card since bsSkinStdLabel6 was filled. A member gone (or a stored value out
    // of range) is refused by the write with its own text.
    std::optional<Money> left;
    // If the stored value is out of range, left stays empty, the check below is skipped and the
    // write decides.
    try {
        left = RemainingUses(bsSkinStdLabel29->text());
    } catch (const MoneyRangeError&) {
    }
    // One use counts as 10000 Money units. For example, 3 uses become fromUnits(30000); a card
    // holding 20000 units is refused here with kTooManyUses, while one holding 30000 passes.
    if (left && Money::fromUnits(std::int64_t(uses) * 10000) > *left) {
        ShowMessage(this, QStringLiteral("提示"), kTooManyUses);
        return;
    }
    const QString question = QStringLiteral("会员:") + bsSkinStdLabel4->text().trimmed() + QStringLiteral(",消费商品:") +
                             m_selectedName + QStringLiteral(",") + QString::number(uses) +
                             QStringLiteral("次,是否支付？");
    if (!ConfirmOkCancel(this, QStringLiteral("提示"), question))
        return;

    // m_busy stays set until the engine returns, so the actions cannot start a second commit or
    // close the dialog mid-write.
    m_busy = true;
    CountCardInput in;
    in.cardNo = bsSkinStdLabel29->text();
    in.goodsId = m_selectedId;
    in.goodsName = m_selectedName;
    in.price = m_selectedPrice;
    in.rateText = m_selectedRate;
    in.uses = uses;
    in.remark = Edit1->text();
    const CountCardResult r = CountCardEngine().commit(in);
    m_busy = false;
    // The engine's refusal text is shown as it is, and the dialog stays open so the operator can
    // change the goods or uses.
    if (r.status == CountCardResult::Status::Refused) {
        ShowMessage(this, QStringLiteral("提示"), r.text);
        return;
    }
    if (r.status == CountCardResult::Status::Failed) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("结账失败，数据未保存：") + r.text);
        return;
    }

    // Written: the shares go straight to the commission table.
    CommissionLine line;
    line.goodsId = m_selectedId;
    line.goodsName = m_selectedName;
    line.priceText = m_selectedPrice.toString();
    line.rateText = m_selectedRate;
    line.quantityText = QString::number(uses);
    line.cardNo = bsSkinStdLabel29->text();
    line.consumptionId = r.consumptionId;
    line.saveMode = 1;
    // The commission dialog runs before accept. ConsumeResultFlag is set whatever that dialog
    // does, because the consumption is already written.
    RunCommissionDialog(this, line);
    ConsumeResultFlag = true;
    accept();
}

void TFrmADDHYXF_CS::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_F4 || key == Qt::Key_F5) {
        (key == Qt::Key_F4 ? Action1 : Action2)->trigger();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on; it never confirms.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
