/*
 * Builds and drives a modal member-consumption form: a member values box, a goods search panel, a
 * basket grid, an amount/points-rule/remark box, and settle and close buttons. Typing in the
 * search field refills the goods list, and Enter walks focus from search to goods row to quantity
 * to the add button. bsSkinButton5Click checks stock, adds a basket line, may open the commission
 * dialog, then rebuilds the basket grid and total from the stored basket. F5 runs Action2Execute,
 * which gathers the form into a CheckoutInput for CheckoutEngine::validate, may show the payment
 * dialog or a split question, calls settle, then may print a receipt and accepts. The shared
 * m_busy flag blocks every action, Escape and closing while a checkout runs.
 */
#include "consumption/checkout_dialog.h"
#include "widgets/form_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "consumption/commission_dialog.h"
#include "consumption/consumption_boxes_ui.h"
#include "consumption/goods_list_view.h"
#include "consumption/goods_picker_dialog.h"
#include "payment/payment_dialog.h"
#include "widgets/dialog_hooks.h"
#include "widgets/form_helpers.h"
#include "widgets/sql_list_model.h"
#include "widgets/number_fields.h"
#include "consumption/receipt.h"
#include "app/receipt_settings.h"
#include "consumption/receipt_preview_form.h"

TFrmADDHYXF::TFrmADDHYXF(QWidget* owner) : ScratchListDialog(owner, ClearBasket)
{
    setObjectName(QStringLiteral("TFrmADDHYXF"));
    setWindowTitle(QStringLiteral("增加会员消费"));
    PrepareModalForm(this);
    setModal(true);

    auto* root = new QVBoxLayout(this);

    // Member values.
    auto* memberBox = MakeMemberValuesBox(this, {bsSkinStdLabel12, bsSkinStdLabel17, bsSkinStdLabel21, bsSkinStdLabel22,
                                                 bsSkinStdLabel23, bsSkinStdLabel25, bsSkinStdLabel26, bsSkinStdLabel27});
    // These two labels stay hidden but carry data: Action2Execute reads this one as levelName, and
    // Labelzkl's rate goes to new basket lines, commission lines and the goods picker.
    bsSkinStdLabel11 = new QLabel(memberBox);
    bsSkinStdLabel11->setObjectName(QStringLiteral("bsSkinStdLabel11"));
    bsSkinStdLabel11->hide();
    Labelzkl = new QLabel(memberBox);
    Labelzkl->setObjectName(QStringLiteral("Labelzkl"));
    Labelzkl->hide();
    root->addWidget(memberBox);

    // Actions and their shortcuts.
    Action1 = AddKeyAction(this, "Action1", QStringLiteral("关闭返回(F4)"), QKeySequence(Qt::Key_F4),
                           [this] { Action1Execute(); });
    Action2 = AddKeyAction(this, "Action2", QStringLiteral("收费确定(F5)"), QKeySequence(Qt::Key_F5),
                           [this] { Action2Execute(); });
    Action3 = AddKeyAction(this, "Action3", QStringLiteral("查找(Ctrl+F)"), QKeySequence(Qt::CTRL | Qt::Key_F),
                           [this] { Action3Execute(); });
    Action4 = AddKeyAction(this, "Action4", QStringLiteral("浏览(Ctrl+L)"), QKeySequence(Qt::CTRL | Qt::Key_L),
                           [this] { Action4Execute(); });
    Action5 = AddKeyAction(this, "Action5", QStringLiteral("删除(Ctrl+D)"), QKeySequence(Qt::CTRL | Qt::Key_D),
                           [this] { Action5Execute(); });
    // Buttons are non-auto-default so Enter never clicks one. They are kept in m_actionButtons so
    // setBusy can disable them together with their actions.
    auto actionButton = [this](QAction* a, const char* name, QWidget* parent) {
        auto* b = new QPushButton(a->text(), parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        m_actionButtons << b;
        return b;
    };

    // Goods lines.
    auto* goodsBox = new QGroupBox(QStringLiteral("添加详细消费项目"), this);
    auto* gv = new QVBoxLayout(goodsBox);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("输入商品编码或名称："), goodsBox));
    bsSkinEdit1 = new QLineEdit(goodsBox);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    searchRow->addWidget(bsSkinEdit1, 1);
    searchRow->addWidget(actionButton(Action3, "bsSkinXFormButton1", goodsBox));
    searchRow->addWidget(actionButton(Action4, "bsSkinXFormButton4", goodsBox));
    searchRow->addWidget(actionButton(Action5, "bsSkinXFormButton2", goodsBox));
    gv->addLayout(searchRow);

    // The goods panel starts hidden (see below). It is shown by search or Enter in the search
    // field, and hidden after a line is added, on browse, and by its exit button.
    bsSkinPanel3 = new QFrame(goodsBox);
    bsSkinPanel3->setObjectName(QStringLiteral("bsSkinPanel3"));
    static_cast<QFrame*>(bsSkinPanel3)->setFrameShape(QFrame::StyledPanel);
    auto* pv = new QVBoxLayout(bsSkinPanel3);
    DBGridEh2 = MakeReadOnlyGrid(bsSkinPanel3);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    // Every goods of a first keystroke can match: the list fetches as it scrolls.
    m_goods = new SqlListModel({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("最低折扣")},
                               DBGridEh2,
                               {QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("dw"), QStringLiteral("dj"),
                                QStringLiteral("sl"), QStringLiteral("dzl")});
    DBGridEh2->setModel(m_goods);
    pv->addWidget(DBGridEh2, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(new QLabel(QStringLiteral("消费数目："), bsSkinPanel3));
    bsSkinSpinEdit1 = new QSpinBox(bsSkinPanel3);
    bsSkinSpinEdit1->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    // The lower bound keeps each added line at one or more. The value becomes q in
    // bsSkinButton5Click; for example, 3 is passed on as Money::fromUnits(30000).
    bsSkinSpinEdit1->setRange(1, 10000);
    bsSkinSpinEdit1->setValue(1);
    addRow->addWidget(bsSkinSpinEdit1);
    addRow->addStretch();
    bsSkinButton5 = PlainButton(QStringLiteral("确定"), "bsSkinButton5", bsSkinPanel3);
    bsSkinButton4 = PlainButton(QStringLiteral("新增商品"), "bsSkinButton4", bsSkinPanel3);
    bsSkinButton6 = PlainButton(QStringLiteral("退出"), "bsSkinButton6", bsSkinPanel3);
    addRow->addWidget(bsSkinButton5);
    addRow->addWidget(bsSkinButton4);
    addRow->addWidget(bsSkinButton6);
    pv->addLayout(addRow);
    bsSkinPanel3->setMinimumHeight(200);
    bsSkinPanel3->hide();
    gv->addWidget(bsSkinPanel3, 1);

    // The seven headers match the order of the cells written in reloadBasket.
    DBGridEh1 = MakeItemGrid(goodsBox, "DBGridEh1", m_basket,
                         {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                          QStringLiteral("打折率"), QStringLiteral("数量"), QStringLiteral("折合单价"),
                          QStringLiteral("合计金额")});
    gv->addWidget(DBGridEh1, 1);
    bsSkinStdLabel6 = new QLabel(goodsBox);
    bsSkinStdLabel6->setObjectName(QStringLiteral("bsSkinStdLabel6"));
    // Hidden until showTotal first writes the basket total into it.
    bsSkinStdLabel6->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    bsSkinStdLabel6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bsSkinStdLabel6->hide();
    gv->addWidget(bsSkinStdLabel6);
    root->addWidget(goodsBox, 1);

    // Amount, points rule, remark, receipt.
    auto* payBox = MakeConsumptionEntryBox(this, {m_consumptionStack, bsSkinCalcCurrencyEdit1, bsSkinComboBox1,
                                                  bsSkinDateEdit2, Edit1, bsSkinButton1, bsSkinCheckRadioBox4,
                                                  bsSkinExPanel1, Memo1, bsSkinButton2, bsSkinButton3});
    MakeMoneyField(bsSkinCalcCurrencyEdit1);
    bsSkinDateEdit2->setDate(Today());
    root->addWidget(payBox);

    // Never shown; it only receives the receipt text built after a committed checkout.
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* settle = actionButton(Action2, "bsSkinButtonAction2", this);
    auto* close = actionButton(Action1, "bsSkinButtonAction1", this);
    settle->setMinimumSize(130, 34);
    close->setMinimumSize(130, 34);
    bottom->addWidget(settle);
    bottom->addWidget(close);
    root->addLayout(bottom);

    // Each keystroke reloads the goods list from the current search text.
    connect(bsSkinEdit1, &QLineEdit::textChanged, this, &TFrmADDHYXF::bsSkinEdit1Change);
    // The filter takes Enter on these three widgets to move along the search, pick, quantity, add
    // path.
    bsSkinEdit1->installEventFilter(this);
    DBGridEh2->installEventFilter(this);
    bsSkinSpinEdit1->installEventFilter(this);
    connect(bsSkinButton5, &QPushButton::clicked, this, &TFrmADDHYXF::bsSkinButton5Click);
    // Double-clicking a goods row adds it just as the 确定 button does.
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TFrmADDHYXF::bsSkinButton5Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &TFrmADDHYXF::bsSkinButton4Click);
    connect(bsSkinButton6, &QPushButton::clicked, this, &TFrmADDHYXF::bsSkinButton6Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TFrmADDHYXF::EditRemarkClick);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TFrmADDHYXF::RemarkOkClick);
    connect(bsSkinButton3, &QPushButton::clicked, this, &TFrmADDHYXF::RemarkCloseClick);

    setTabOrder(bsSkinEdit1, DBGridEh2);
    setTabOrder(DBGridEh2, bsSkinSpinEdit1);
    setTabOrder(bsSkinSpinEdit1, bsSkinButton5);
    resize(880, 700);
}

// m_shown makes FormShow run on the first show only, so showing the dialog again keeps its state.
void TFrmADDHYXF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmADDHYXF::FormShow()
{
    bsSkinCalcCurrencyEdit1->selectAll();
    bsSkinComboBox1->clear();
    // With an empty rule list the index is -1, so currentText is empty. The engine then refuses
    // the checkout with its rule message if rule points are to be computed.
    bsSkinComboBox1->addItems(PointsRuleList());
    bsSkinComboBox1->setCurrentIndex(bsSkinComboBox1->count() > 0 ? 0 : -1);
    // Without the switch the amount always equals the basket total.
    bsSkinCalcCurrencyEdit1->setEnabled(AmountMayBeTyped());
    // The print box starts from the saved receipt setting, not from the previous checkout.
    bsSkinCheckRadioBox4->setChecked(ReceiptSettings::Load().ticksPrint());
    reloadBasket();  // emptied before the dialog appeared
    bsSkinStdLabel6->hide();
    bsSkinEdit1->setFocus();
}

void TFrmADDHYXF::bsSkinEdit1Change() { LoadGoodsList(DBGridEh2, m_goods, bsSkinEdit1->text()); }

// Opens the goods panel and reloads the list. The extra flag is true only when the search text is
// blank.
void TFrmADDHYXF::Action3Execute()
{
    if (m_busy)
        return;
    bsSkinPanel3->show();
    LoadGoodsList(DBGridEh2, m_goods, bsSkinEdit1->text(), bsSkinEdit1->text().trimmed().isEmpty());
}

// Reached through eventFilter on Enter in the search field. Only blank text reloads the list;
// otherwise the list from the last textChanged stays. Focus moves to the grid only when it has
// rows, selecting row 0 when none is current.
void TFrmADDHYXF::bsSkinEdit1KeyDown()
{
    bsSkinPanel3->show();
    if (bsSkinEdit1->text().trimmed().isEmpty())
        LoadGoodsList(DBGridEh2, m_goods, QString(), true);
    if (m_goods->rowCount() > 0) {
        DBGridEh2->setFocus();
        if (!DBGridEh2->currentIndex().isValid())
            DBGridEh2->selectRow(0);
    }
}

// Rebuilds the grid from BasketRows(). Column 0 of each row carries the line id under
// Qt::UserRole, which Action5Execute uses to delete. The last row is selected so the newest line
// is current; an empty basket selects nothing.
void TFrmADDHYXF::reloadBasket()
{
    m_basket->removeRows(0, m_basket->rowCount());
    int r = 0;
    for (const BasketRow& b : BasketRows()) {
        const QStringList cells{b.spid, b.spmc, b.dj, b.dzl, b.sl, b.zhje, b.hjje};
        for (int c = 0; c < cells.size(); ++c)
            m_basket->setItem(r, c, new QStandardItem(cells.at(c)));
        m_basket->item(r, 0)->setData(b.id, Qt::UserRole);
        ++r;
    }
    if (r > 0)
        DBGridEh1->selectRow(r - 1);
}

namespace {
// Overwrites the amount field with the basket total each time the basket changes, so any typed
// amount is lost. It also shows the total in the red label.
void showTotal(TFrmADDHYXF* d)
{
    const QString total = BasketTotal().toString();
    d->bsSkinCalcCurrencyEdit1->setText(total);
    d->bsSkinStdLabel6->setText(QStringLiteral("商品金额合计：") + total + QStringLiteral("元"));
    d->bsSkinStdLabel6->show();
}
}  // namespace

// An empty goods id means no row was read, and nothing happens. The stock check, the write, the
// optional commission dialog and the grid refresh run in that order.
void TFrmADDHYXF::bsSkinButton5Click()
{
    if (m_busy)
        return;
    const GoodsItem goods = ReadCurrentGoods(this, DBGridEh2, m_goods);
    if (goods.id.isEmpty())
        return;
    const int q = bsSkinSpinEdit1->value();
    // StockAllowsAdding returns true at once when the sfyxxs switch is on. Otherwise it compares
    // the basket's quantity of this goods plus q with the stock.
    if (!StockAllowsAdding(goods.id, Money::fromUnits(std::int64_t(q) * 10000))) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("消费数量大于库存数量，不能消费！"));
        bsSkinSpinEdit1->setFocus();
        return;
    }
    qint64 lineId = 0;
    try {
        lineId = AddBasketLine(goods, bsSkinStdLabel12->text(), q, Labelzkl->text());
    } catch (const MoneyRangeError&) {
        ShowMessage(this, QStringLiteral("错误"), MoneyRangeText());
        bsSkinSpinEdit1->setFocus();
        return;
    } catch (const std::exception& e) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
        return;
    }
    // A zero line id skips the commission dialog, but the basket is still reloaded below.
    if (lineId != 0) {
        CommissionLine line;
        line.goodsId = goods.id;
        line.goodsName = goods.spmc;
        line.priceText = goods.dj.toString();
        line.quantityText = QString::number(q);
        line.rateText = LineRateText(goods.dzlText, Labelzkl->text());
        line.cardNo = bsSkinStdLabel12->text();
        line.lineId = lineId;
        // Ties the commission shares to a row of the basket table by lineId.
        line.lineTable = QStringLiteral("tempxf");
        RunCommissionDialog(this, line);
    }
    reloadBasket();
    showTotal(this);
    bsSkinPanel3->hide();
    // Focus returns to the search field with its text selected, so the next typing replaces it.
    bsSkinEdit1->setFocus();
    bsSkinEdit1->selectAll();
}

void TFrmADDHYXF::Action5Execute()
{
    if (m_busy)
        return;
    // The confirmation is asked before the current row is checked; with no current basket row
    // nothing is deleted.
    if (!ConfirmRemoval(this, QStringLiteral("提示"), QStringLiteral("你确信要删除吗？")))
        return;
    const QModelIndex idx = DBGridEh1->currentIndex();
    if (!idx.isValid())
        return;
    try {
        DeleteBasketLine(m_basket->item(idx.row(), 0)->data(Qt::UserRole).toLongLong());
    } catch (const std::exception& e) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
    }
    // Reloads even after a failed delete, so the grid shows what the database holds.
    reloadBasket();
    showTotal(this);
}

void TFrmADDHYXF::Action4Execute()
{
    if (m_busy)
        return;
    // Cleared first so a true left from earlier cannot trigger a reload. The basket is reloaded
    // only if ResultFlag is true once exec returns.
    ResultFlag = false;
    bsSkinPanel3->hide();
    TFrmXZXFSP picker(this);
    picker.MemberCardNo = bsSkinStdLabel12->text().trimmed();
    picker.MemberRate = Labelzkl->text().trimmed();
    picker.exec();
    if (ResultFlag) {
        reloadBasket();
        showTotal(this);
    }
}

void TFrmADDHYXF::bsSkinButton4Click()
{
    // The hook may be unset, in which case the button does nothing.
    ResultFlag = false;
    // The goods list is not refreshed: the operator searches again.
    if (OpenGoodsAddDialog)
        OpenGoodsAddDialog(this);
}

void TFrmADDHYXF::bsSkinButton6Click() { bsSkinPanel3->hide(); }

// Copies the one-line remark into the editor page of the stack. RemarkOkClick copies it back and
// returns to page 0; RemarkCloseClick returns without copying.
void TFrmADDHYXF::EditRemarkClick()
{
    Memo1->setPlainText(Edit1->text());
    m_consumptionStack->setCurrentWidget(bsSkinExPanel1);
    Memo1->setFocus();
}

void TFrmADDHYXF::RemarkOkClick()
{
    Edit1->setText(Memo1->toPlainText());
    m_consumptionStack->setCurrentIndex(0);
}

void TFrmADDHYXF::RemarkCloseClick() { m_consumptionStack->setCurrentIndex(0); }

void TFrmADDHYXF::Action1Execute()
{
    if (m_busy)
        return;
    reject();
}

// bsSkinButton5 is handled on its own because it is not one of m_actionButtons.
void TFrmADDHYXF::setBusy(bool busy)
{
    m_busy = busy;
    for (QAction* a : {Action1, Action2, Action3, Action4, Action5})
        a->setEnabled(!busy);
    for (QWidget* b : m_actionButtons)
        b->setEnabled(!busy);
    bsSkinButton5->setEnabled(!busy);
}

void TFrmADDHYXF::Action2Execute()
{
    if (m_busy)
        return;
    // One checkout at a time: a second F5 while this one runs does nothing.
    setBusy(true);
    // The destructor clears the busy state on every return below, including early refusals and
    // exceptions.
    struct Release {
        TFrmADDHYXF* d;
        ~Release() { d->setBusy(false); }
    } release{this};

    CheckoutInput in;
    in.cardNo = bsSkinStdLabel12->text().trimmed();
    in.memberName = bsSkinStdLabel17->text().trimmed();
    in.cardType = CardType;
    in.memberValueText = bsSkinStdLabel23->text();
    in.cumulativeText = bsSkinStdLabel27->text();
    // The level name comes from the hidden label, not from the visible level label.
    in.levelName = bsSkinStdLabel11->text();
    in.amountText = bsSkinCalcCurrencyEdit1->text();
    in.remark = Edit1->text();
    in.pointsRule = bsSkinComboBox1->currentText();

    CheckoutEngine engine;
    // A refusal here is shown and nothing is written. Settle validates again on its own.
    const CheckoutPlan plan = engine.validate(in);
    if (!plan.ok) {
        ShowMessage(this, plan.refusalTitle, plan.refusalText);
        return;
    }
    // The plan holds the trimmed amount, with "0" for blank: " 12.5 " becomes "12.5". The field
    // and input are updated so what is shown is what settles.
    if (bsSkinCalcCurrencyEdit1->text() != plan.amountText) {
        bsSkinCalcCurrencyEdit1->setText(plan.amountText);
        in.amountText = plan.amountText;
    }

    std::optional<PaymentValues> payment;
    if (plan.showPayment) {
        // Only stored-value plans pass a balance, with a blank balance sent as "0". Other cards
        // pass an empty string.
        const QString balance = plan.enableStoredValue ? (plan.balanceText.trimmed().isEmpty() ? QStringLiteral("0")
                                                                                               : plan.balanceText)
                                                       : QString();
        if (!RunPaymentDialog(this, plan.dueText, balance, in.cardNo))
            return;  // not paid: nothing written, the basket stays
        payment = PaymentValues::fromShared();
    } else if (plan.askSplit) {
        if (!ConfirmOkCancel(this, QStringLiteral("提示"), plan.splitQuestion))
            return;
    }

    const CheckoutResult result = engine.settle(in, payment);
    if (!result.ok) {
        // An empty refusal title means an unexpected failure, so the generic unsaved prefix is
        // added.
        if (!result.refusalTitle.isEmpty())
            ShowMessage(this, result.refusalTitle, result.error);
        else
            ShowMessage(this, QStringLiteral("错误"), QStringLiteral("结账失败，数据未保存：") + result.error);
        return;
    }

    // Committed. Printing can only report its own errors from here on.
    if (bsSkinCheckRadioBox4->isChecked()) {
        try {
            EnsureReceiptPreview();
            const ReceiptSettings settings = ReceiptSettings::Load();
            Memo2->setPlainText(ReceiptMemoText(result.receipt, settings));
            PrintReceipt(result.receipt, this);
        } catch (const std::exception&) {
        }
    }
    ConsumeResultFlag = true;
    // Cleared before accept(); Release then re-enables the controls when the function returns.
    m_busy = false;
    accept();
}

// The fallback triggers a mapped action only when it is enabled. A mapped key is always consumed,
// even while busy.
void TFrmADDHYXF::keyPressEvent(QKeyEvent* e)
{
    // Reached when a shortcut did not take the key (window not active).
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QAction* a = nullptr;
    if (key == Qt::Key_F4)
        a = Action1;
    else if (key == Qt::Key_F5)
        a = Action2;
    else if (ctrl && key == Qt::Key_F)
        a = Action3;
    else if (ctrl && key == Qt::Key_L)
        a = Action4;
    else if (ctrl && key == Qt::Key_D)
        a = Action5;
    if (a) {
        if (a->isEnabled())
            a->trigger();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on; it never settles.
        focusNextChild();
        return;
    }
    // While busy, Escape is swallowed so QDialog cannot reject mid-checkout.
    if (key == Qt::Key_Escape && m_busy)
        return;
    QDialog::keyPressEvent(e);
}

// Returning true stops Enter from reaching the watched widget. All other events go on unchanged.
bool TFrmADDHYXF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == bsSkinEdit1) {
                bsSkinEdit1KeyDown();
                return true;
            }
            if (watched == DBGridEh2) {
                // Enter on a goods row goes on to its quantity.
                bsSkinSpinEdit1->setFocus();
                bsSkinSpinEdit1->selectAll();
                return true;
            }
            if (watched == bsSkinSpinEdit1) {
                bsSkinButton5->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Ignoring the close while busy keeps the window's close button from abandoning a running
// checkout.
void TFrmADDHYXF::closeEvent(QCloseEvent* e)
{
    if (m_busy) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
