/*
 * Implements the "选择消费商品" dialog. A searchable goods grid sits above a grid of picked lines. F3,
 * the add button, or a double-click adds the current goods at the spinner's quantity through
 * AddPickedLine. The commission dialog then opens for that new tempsp line, and the picked grid is
 * rebuilt from the database. Ctrl+D deletes the selected picked line. F5 moves every picked line
 * into the basket, sets ResultFlag and accepts. F4 and every other close go through reject, which
 * discards the picked lines and keeps the dialog open if discarding fails.
 */
#include "consumption/goods_picker_dialog.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/commission_dialog.h"
#include "consumption/consumption_boxes_ui.h"
#include "consumption/goods_list_view.h"
#include "consumption/goods_picker.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/sql_list_model.h"

namespace {
// Turns any failure from the picker functions into a message box shown over parent.
void showFailure(QWidget* parent, const std::exception& e)
{
    // A total past the money range is refused before anything is written.
    if (dynamic_cast<const MoneyRangeError*>(&e)) {
        ShowMessage(parent, QStringLiteral("错误"), MoneyRangeText());
        return;
    }
    // Any other exception shows its what() text, read as UTF-8, after the "not saved" prefix.
    ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
}
}  // namespace

// ClearPickedLines is handed to the ScratchListDialog base.
TFrmXZXFSP::TFrmXZXFSP(QWidget* owner) : ScratchListDialog(owner, ClearPickedLines)
{
    setObjectName(QStringLiteral("TFrmXZXFSP"));
    setWindowTitle(QStringLiteral("选择消费商品"));
    setModal(true);
    PrepareModalForm(this);
    auto* root = new QVBoxLayout(this);

    // Each action carries its own shortcut; the buttons below simply trigger these actions, so a
    // key press and a click run the same slot.
    Action1 = AddKeyAction(this, "Action1", QStringLiteral("增加商品(F3)"), QKeySequence(Qt::Key_F3),
                           [this] { Action1Execute(); });
    Action2 = AddKeyAction(this, "Action2", QStringLiteral("删除(Ctrl+D)"), QKeySequence(Qt::CTRL | Qt::Key_D),
                           [this] { Action2Execute(); });
    Action3 = AddKeyAction(this, "Action3", QStringLiteral("保存(F5)"), QKeySequence(Qt::Key_F5),
                           [this] { Action3Execute(); });
    Action4 = AddKeyAction(this, "Action4", QStringLiteral("关闭返回(F4)"), QKeySequence(Qt::Key_F4),
                           [this] { Action4Execute(); });
    // Builds a button labelled with the action's text whose click triggers that action.
    auto actionButton = [](QAction* a, const char* name, QWidget* parent) {
        auto* b = PlainButton(a->text(), name, parent);
        QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
        return b;
    };

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("商品名称或编号："), this));
    bsSkinEdit1 = new QLineEdit(this);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    searchRow->addWidget(bsSkinEdit1, 1);
    searchRow->addWidget(new QLabel(QStringLiteral("消费数目："), this));
    bsSkinSpinEdit1 = new QSpinBox(this);
    bsSkinSpinEdit1->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    // The quantity is limited to 1 through 10000, so AddPickedLine never receives zero or a
    // negative count from this dialog.
    bsSkinSpinEdit1->setRange(1, 10000);
    bsSkinSpinEdit1->setValue(1);
    searchRow->addWidget(bsSkinSpinEdit1);
    searchRow->addWidget(actionButton(Action1, "bsSkinButton1", this));
    root->addLayout(searchRow);

    DBGridEh1 = MakeReadOnlyGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    m_goods = MakeGoodsList(DBGridEh1);
    root->addWidget(DBGridEh1, 1);

    auto* pickedBox = new QGroupBox(QStringLiteral("已选商品"), this);
    auto* pv = new QVBoxLayout(pickedBox);
    DBGridEh2 = MakeReadOnlyGrid(pickedBox);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    // This starting model only shows the headers; reloadPicked replaces it each time the picked
    // lines change.
    m_picked = new QStandardItemModel(0, 6, DBGridEh2);
    m_picked->setHorizontalHeaderLabels({QStringLiteral("商品名称"), QStringLiteral("原价"), QStringLiteral("消费数量"),
                                         QStringLiteral("折扣率"), QStringLiteral("折后价"), QStringLiteral("合计金额")});
    DBGridEh2->setModel(m_picked);
    pv->addWidget(DBGridEh2);
    root->addWidget(pickedBox, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(actionButton(Action2, "bsSkinButton2", this));
    bottom->addWidget(actionButton(Action3, "bsSkinButton3", this));
    bottom->addWidget(actionButton(Action4, "bsSkinButton4", this));
    root->addLayout(bottom);

    connect(bsSkinEdit1, &QLineEdit::textChanged, this, &TFrmXZXFSP::bsSkinEdit1Change);
    // The index passed by doubleClicked is dropped. Action1Execute reads the grid's current row,
    // which the double-click has already made current.
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmXZXFSP::Action1Execute);
    resize(760, 560);
}

void TFrmXZXFSP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs on the first show only, so hiding and showing the dialog again does not reload
    // the lists or move the focus.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmXZXFSP::FormShow()
{
    // The dialog opens listing every goods item, with no filter applied.
    LoadGoodsList(DBGridEh1, m_goods, QString(), true);
    reloadPicked();  // emptied before the dialog appeared
    bsSkinEdit1->setFocus();
}

void TFrmXZXFSP::bsSkinEdit1Change()
{
    // Each keystroke requeries the list, and the first match becomes current.
    LoadGoodsList(DBGridEh1, m_goods, bsSkinEdit1->text());
}

void TFrmXZXFSP::reloadPicked()
{
    // A fresh model, filled before it is shown.
    auto* model = new QStandardItemModel(0, 6, DBGridEh2);
    model->setHorizontalHeaderLabels({QStringLiteral("商品名称"), QStringLiteral("原价"), QStringLiteral("消费数量"),
                                      QStringLiteral("折扣率"), QStringLiteral("折后价"), QStringLiteral("合计金额")});
    int r = 0;
    for (const BasketRow& b : PickedRows()) {
        const QStringList cells{b.spmc, b.dj, b.sl, b.dzl, b.zhje, b.hjje};
        for (int c = 0; c < cells.size(); ++c)
            model->setItem(r, c, new QStandardItem(cells.at(c)));
        // The tempsp id is kept in column 0's UserRole. Action2Execute reads it from there to know
        // which line to delete.
        model->item(r, 0)->setData(b.id, Qt::UserRole);
        ++r;
    }
    // The view is switched to the new model before the old one is deleted, so it never refers to a
    // freed model.
    DBGridEh2->setModel(model);
    delete m_picked;
    m_picked = model;
    // The last row is selected when any rows exist.
    if (r > 0)
        DBGridEh2->selectRow(r - 1);
}

void TFrmXZXFSP::Action1Execute()
{
    // An empty id means there is no current row, or the goods item was deleted elsewhere. In the
    // deleted case ReadCurrentGoods has already told the operator and reloaded the list.
    const GoodsItem goods = ReadCurrentGoods(this, DBGridEh1, m_goods);
    if (goods.id.isEmpty())
        return;
    const int q = bsSkinSpinEdit1->value();
    qint64 lineId = 0;
    try {
        lineId = AddPickedLine(goods, MemberCardNo, q, MemberRate);
    } catch (const std::exception& e) {
        showFailure(this, e);
        return;
    }
    // A return of 0 means the stock check refused the quantity. Focus goes back to the quantity so
    // the operator can lower it.
    if (lineId == 0) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("消费数量大于库存数量，不能消费！"));
        bsSkinSpinEdit1->setFocus();
        return;
    }
    CommissionLine line;
    line.goodsId = goods.id;
    line.goodsName = goods.spmc;
    line.priceText = goods.dj.toString();
    line.quantityText = QString::number(q);
    // The rate is worked out the same way AddPickedLine priced the line, so the commission dialog
    // sees the stored rate.
    line.rateText = LineRateText(goods.dzlText, MemberRate);
    line.cardNo = MemberCardNo;
    line.lineId = lineId;
    // The line is named by its table and tempsp id, so the shares the commission dialog saves are
    // tied to this picked line.
    line.lineTable = QStringLiteral("tempsp");
    line.saveMode = 0;
    RunCommissionDialog(this, line);
    // The grid is rebuilt however the commission dialog ended, because the line already exists in
    // tempsp.
    reloadPicked();
}

void TFrmXZXFSP::Action2Execute()
{
    const QModelIndex idx = DBGridEh2->currentIndex();
    if (!idx.isValid())
        return;
    try {
        // The line id comes from the UserRole stored by reloadPicked, not from the row number.
        DeletePickedLine(m_picked->item(idx.row(), 0)->data(Qt::UserRole).toLongLong());
    } catch (const std::exception& e) {
        showFailure(this, e);
    }
    // The grid is rebuilt even after a failure, so it always shows what tempsp holds.
    reloadPicked();
}

void TFrmXZXFSP::Action3Execute()
{
    try {
        MovePickedLinesToBasket();
    } catch (const std::exception& e) {
        showFailure(this, e);
        return;
    }
    // ResultFlag is set only after the move committed, so a caller reading true knows the basket
    // holds the lines.
    ResultFlag = true;
    done(QDialog::Accepted);
}

void TFrmXZXFSP::Action4Execute() { reject(); }

// QDialog routes Escape and the window's close button through reject, so these closes also discard
// the picked lines.
void TFrmXZXFSP::reject()
{
    try {
        DiscardPickedLines();
    } catch (const std::exception& e) {
        // When discarding fails the dialog stays open, and its lines remain for another try.
        showFailure(this, e);
        return;
    }
    QDialog::reject();
}

void TFrmXZXFSP::keyPressEvent(QKeyEvent* e)
{
    // Reached when a shortcut did not take the key (window not active).
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QAction* a = nullptr;
    // These are the same keys as the actions' shortcuts, mapped to the same actions.
    if (e->key() == Qt::Key_F3)
        a = Action1;
    else if (ctrl && e->key() == Qt::Key_D)
        a = Action2;
    else if (e->key() == Qt::Key_F5)
        a = Action3;
    else if (e->key() == Qt::Key_F4)
        a = Action4;
    if (a) {
        a->trigger();
        return;
    }
    // Return and Enter move the focus onward instead of reaching QDialog, which would otherwise
    // press a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on; it never saves.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
