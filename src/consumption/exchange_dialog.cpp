/*
 * Builds and drives two modal dialogs for point exchanges. TFrmDHSP lists a member's exchange
 * records, lets the operator change a record's quantity or delete it, and opens TFrmXZDHSP to pick
 * and save new exchange goods. Writes go through ChangeExchangeQuantity, DeleteExchangeRecord,
 * PickExchangeGoods, RemovePickedExchange and SaveExchange; each ExchangeOutcome reports whether
 * the member, a record or goods were found gone, so the dialog closes or reads its lists again.
 * The points travel as text: from TFrmDHSP's points label into ExchangePoints, to the picker's
 * Labelzkl, and back through ExchangeRestPoints, with ResultFlag telling whether the picker saved.
 */
#include "consumption/exchange_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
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

#include "app/prompt.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/consumption_boxes_ui.h"
#include "consumption/points_exchange.h"
#include "data/formats.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/list_place.h"

namespace {
// Column 0 keeps the record id under Qt::UserRole, which currentRecord, ListPlace and the removals
// read back; cells needs at least one entry so item(row, 0) exists.
void setRow(QStandardItemModel* m, int row, const QStringList& cells, qint64 id)
{
    for (int c = 0; c < cells.size(); ++c)
        m->setItem(row, c, new QStandardItem(cells.at(c)));
    m->item(row, 0)->setData(id, Qt::UserRole);
}

// A refusal wins over an error and is shown with its own title; an outcome with neither shows
// nothing.
void showOutcome(QWidget* parent, const ExchangeOutcome& o)
{
    if (!o.refusal.isEmpty())
        ShowMessage(parent, o.refusalTitle, o.refusal);
    else if (!o.error.isEmpty())
        ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + o.error);
}
// One button: its object name, its UTF-8 caption and the dialog slot its click calls.
template <class Dialog>
struct ActionButton {
    const char* name;
    const char* text;
    void (Dialog::*slot)();
};

// The right-aligned row of action buttons both exchange dialogs end with.
template <class Dialog>
void addActionButtons(Dialog* d, QVBoxLayout* root, std::initializer_list<ActionButton<Dialog>> actions)
{
    auto* buttons = new QHBoxLayout;
    // The stretch placed before the buttons pushes them to the right edge.
    buttons->addStretch();
    for (const auto& a : actions) {
        QPushButton* b = PlainButton(QString::fromUtf8(a.text), a.name, d);
        b->setMinimumSize(110, 32);
        QObject::connect(b, &QPushButton::clicked, d, a.slot);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
}
}  // namespace

// ---------------------------------------------------------------- TFrmDHSP

TFrmDHSP::TFrmDHSP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmDHSP"));
    setWindowTitle(QStringLiteral("兑换商品"));
    PrepareModalForm(this);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* mg = new QGridLayout(memberBox);
    // These labels are filled by the opener before the dialog is shown; FormShow reads the points
    // label.
    bsSkinStdLabel15 = ValueLabel("bsSkinStdLabel15", memberBox, "blue", 100);
    bsSkinStdLabel19 = ValueLabel("bsSkinStdLabel19", memberBox, "blue", 100);
    bsSkinStdLabel24 = ValueLabel("bsSkinStdLabel24", memberBox, "blue", 100);
    bsSkinStdLabel3 = ValueLabel("bsSkinStdLabel3", memberBox, "blue", 100);
    bsSkinStdLabel20 = ValueLabel("bsSkinStdLabel20", memberBox, "blue", 100);
    bsSkinStdLabel23 = ValueLabel("bsSkinStdLabel23", memberBox, "blue", 100);
    bsSkinStdLabel15->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    bsSkinStdLabel3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    AddCaptioned(mg, QStringLiteral("会员卡号："), bsSkinStdLabel15, 0, 0);
    AddCaptioned(mg, QStringLiteral("会员姓名："), bsSkinStdLabel19, 0, 2);
    AddCaptioned(mg, QStringLiteral("会员级别："), bsSkinStdLabel24, 0, 4);
    AddCaptioned(mg, QStringLiteral("会员积分："), bsSkinStdLabel3, 1, 0);
    AddCaptioned(mg, QStringLiteral("累计金额："), bsSkinStdLabel20, 1, 2);
    AddCaptioned(mg, QStringLiteral("消费次数："), bsSkinStdLabel23, 1, 4);
    root->addWidget(memberBox);

    auto* recordsBox = new QGroupBox(QStringLiteral("兑换记录"), this);
    auto* rv = new QVBoxLayout(recordsBox);
    // The grid is built with m_records, which the rest of the dialog fills and reads as the
    // records model.
    DBGridEh1 = MakeItemGrid(recordsBox, "DBGridEh1", m_records,
                     {QStringLiteral("商品名称"), QStringLiteral("兑换日期"), QStringLiteral("数量"),
                      QStringLiteral("兑换积分")});
    rv->addWidget(DBGridEh1, 1);

    bsSkinPanel1 = new QFrame(recordsBox);
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    bsSkinPanel1->setFrameShape(QFrame::StyledPanel);
    auto* pg = new QGridLayout(bsSkinPanel1);
    lblName = ValueLabel("lblName", bsSkinPanel1, "blue", 100);
    lblPoints = ValueLabel("lblPoints", bsSkinPanel1, "blue", 100);
    lblQuantity = ValueLabel("lblQuantity", bsSkinPanel1, "blue", 100);
    bsSkinSpinEdit1 = new QSpinBox(bsSkinPanel1);
    bsSkinSpinEdit1->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    // The new quantity is kept between 1 and 10000, so a change can never set zero.
    bsSkinSpinEdit1->setRange(1, 10000);
    AddCaptioned(pg, QStringLiteral("商品名称："), lblName, 0, 0);
    AddCaptioned(pg, QStringLiteral("兑换积分："), lblPoints, 0, 2);
    AddCaptioned(pg, QStringLiteral("原始数量："), lblQuantity, 1, 0);
    AddCaptioned(pg, QStringLiteral("修改数量："), bsSkinSpinEdit1, 1, 2);
    bsSkinButton1 = PlainButton(QStringLiteral("确定"), "bsSkinButton1", bsSkinPanel1);
    bsSkinButton2 = PlainButton(QStringLiteral("关闭"), "bsSkinButton2", bsSkinPanel1);
    pg->addWidget(bsSkinButton1, 0, 4);
    pg->addWidget(bsSkinButton2, 1, 4);
    // The modify panel stays hidden until Action2Execute shows it for the current record.
    bsSkinPanel1->hide();
    rv->addWidget(bsSkinPanel1);
    root->addWidget(recordsBox, 1);

    addActionButtons<TFrmDHSP>(this, root,
                               {{"bsSkinButtonAction1", "增加商品(F3)", &TFrmDHSP::Action1Execute},
                                {"bsSkinButtonAction2", "修改商品(F4)", &TFrmDHSP::Action2Execute},
                                {"bsSkinButtonAction3", "删除商品(F5)", &TFrmDHSP::Action3Execute},
                                {"bsSkinButtonAction4", "确定返回(F6)", &TFrmDHSP::Action4Execute}});
    connect(bsSkinButton1, &QPushButton::clicked, this, &TFrmDHSP::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TFrmDHSP::bsSkinButton2Click);
    resize(640, 480);
}

void TFrmDHSP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs only on the first show. Running it again would read back the points text with
    // "分" already appended by showPoints.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmDHSP::FormShow()
{
    // ExchangePoints keeps the bare number; the label shows it with the unit.
    ExchangePoints = bsSkinStdLabel3->text().trimmed();
    showPoints();
    loadRecords();
}

void TFrmDHSP::showPoints()
{
    bsSkinStdLabel3->setText(ExchangePoints + QStringLiteral("分"));
}

void TFrmDHSP::reloadRecords()
{
    // ListPlace remembers the current record by its id before the reload and selects it again
    // afterwards, or keeps the scroll place if it has gone.
    const ListPlace place(DBGridEh1, [this](int row) { return m_records->item(row, 0)->data(Qt::UserRole); });
    loadRecords();
    place.Restore();
}

void TFrmDHSP::refused(const ExchangeOutcome& o)
{
    showOutcome(this, o);
    // With the member gone, no exchange can follow, so the whole dialog closes; a gone record only
    // closes the panel and drops the record from the list.
    if (o.gone == ExchangeOutcome::MemberGone) {
        // Nothing is left to exchange for: the window clears the member.
        reject();
    } else if (o.gone == ExchangeOutcome::RecordGone) {
        bsSkinPanel1->hide();
        reloadRecords();
    }
}

void TFrmDHSP::loadRecords()
{
    // The list is cleared and rebuilt from the stored records of the card, and the first row is
    // made current when there is one.
    m_records->removeRows(0, m_records->rowCount());
    int r = 0;
    for (const ExchangeRecord& x : ExchangeRecords(bsSkinStdLabel15->text()))
        setRow(m_records, r++, {x.spmc, x.dhrq, x.sl.toString(), x.dhjf.toString()}, x.id);
    if (r > 0)
        DBGridEh1->selectRow(0);
}

qint64 TFrmDHSP::currentRecord() const
{
    const QModelIndex i = DBGridEh1->currentIndex();
    // Zero stands for no current record, and every caller treats it as nothing to act on.
    if (!i.isValid())
        return 0;
    return m_records->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

void TFrmDHSP::Action1Execute()
{
    // Cleared first so that a true left over from an earlier pick cannot trigger a reload after a
    // cancelled picker.
    ResultFlag = false;
    {
        // The picker lives only inside these braces and is destroyed before the records are read
        // again.
        TFrmXZDHSP picker(this);
        picker.bsSkinStdLabel13->setText(bsSkinStdLabel15->text());
        picker.Labelzkl->setText(ExchangePoints);
        picker.exec();
        if (picker.MemberGone()) {
            // The picker has already shown the message, so this dialog closes silently.
            reject();  // said by the picker
            return;
        }
    }
    if (!ResultFlag)
        return;
    reloadRecords();
    // After a save, the picker leaves the member's remaining points in ExchangeRestPoints.
    ExchangePoints = ExchangeRestPoints;
    showPoints();
}

void TFrmDHSP::Action2Execute()
{
    const QModelIndex i = DBGridEh1->currentIndex();
    if (!i.isValid())
        return;
    lblName->setText(m_records->item(i.row(), 0)->text());
    lblPoints->setText(m_records->item(i.row(), 3)->text());
    lblQuantity->setText(m_records->item(i.row(), 2)->text());
    // The spin box starts at 1, not at the record's quantity, which lblQuantity shows.
    bsSkinSpinEdit1->setValue(1);
    bsSkinPanel1->show();
    bsSkinSpinEdit1->setFocus();
    bsSkinSpinEdit1->selectAll();
}

void TFrmDHSP::bsSkinButton1Click()
{
    const qint64 id = currentRecord();
    if (id == 0)
        return;
    // An unchanged quantity writes nothing: lblQuantity "2" parses to the same Money as 2 × 10000
    // units, so the panel simply closes.
    if (Money::parse(lblQuantity->text()) == Money::fromUnits(std::int64_t(bsSkinSpinEdit1->value()) * 10000)) {
        bsSkinPanel1->hide();
        return;
    }
    const ExchangeOutcome o = ChangeExchangeQuantity(bsSkinStdLabel15->text(), id, bsSkinSpinEdit1->value());
    if (!o.ok) {
        refused(o);
        return;
    }
    // On success o.points carries the member's points after the change.
    ExchangePoints = o.points.toString();
    showPoints();
    reloadRecords();
    bsSkinPanel1->hide();
}

void TFrmDHSP::bsSkinButton2Click() { bsSkinPanel1->hide(); }

void TFrmDHSP::Action3Execute()
{
    const qint64 id = currentRecord();
    if (id == 0)
        return;
    // Deletion asks for confirmation first; a declined prompt leaves everything as it is.
    if (!ConfirmRemoval(this, QStringLiteral("提示"), QStringLiteral("你确信要删除吗？")))
        return;
    const ExchangeOutcome o = DeleteExchangeRecord(bsSkinStdLabel15->text(), id);
    if (!o.ok) {
        refused(o);
        return;
    }
    ExchangePoints = o.points.toString();
    showPoints();
    reloadRecords();
}

void TFrmDHSP::Action4Execute() { accept(); }

void TFrmDHSP::keyPressEvent(QKeyEvent* e)
{
    // F3, F4 and F6 are handled here; any other key reaches QDialog except Return and Enter.
    switch (e->key()) {
    case Qt::Key_F3:
        Action1Execute();
        return;
    case Qt::Key_F4:
        Action2Execute();
        return;
    case Qt::Key_F6:
        Action4Execute();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter move to the next field rather than reaching QDialog's own key handling.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// -------------------------------------------------------------- TFrmXZDHSP

TFrmXZDHSP::TFrmXZDHSP(QWidget* owner) : ScratchListDialog(owner, ClearPickedExchange)
{
    setObjectName(QStringLiteral("TFrmXZDHSP"));
    setWindowTitle(QStringLiteral("选择兑换商品"));
    PrepareModalForm(this);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    // This hidden label and Labelzkl below carry the card number and the points that the opener
    // sets before exec().
    bsSkinStdLabel13 = new QLabel(this);
    bsSkinStdLabel13->setObjectName(QStringLiteral("bsSkinStdLabel13"));
    bsSkinStdLabel13->hide();
    Labelzkl = new QLabel(this);
    Labelzkl->setObjectName(QStringLiteral("Labelzkl"));
    Labelzkl->hide();

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("商品名称或编号："), this));
    bsSkinEdit1 = new QLineEdit(this);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    searchRow->addWidget(bsSkinEdit1, 1);
    searchRow->addWidget(new QLabel(QStringLiteral("兑换数目："), this));
    bsSkinSpinEdit1 = new QSpinBox(this);
    bsSkinSpinEdit1->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    bsSkinSpinEdit1->setRange(1, 10000);
    // Each pick uses the current count, which starts at 1 and stays between 1 and 10000.
    bsSkinSpinEdit1->setValue(1);
    searchRow->addWidget(bsSkinSpinEdit1);
    root->addLayout(searchRow);

    DBGridEh1 = MakeItemGrid(this, "DBGridEh1", m_goods,
                     {QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("库存数量"),
                      QStringLiteral("兑换积分")});
    root->addWidget(DBGridEh1, 1);

    auto* pickedBox = new QGroupBox(QStringLiteral("已选商品"), this);
    auto* pv = new QVBoxLayout(pickedBox);
    DBGridEh2 = MakeItemGrid(pickedBox, "DBGridEh2", m_picked,
                     {QStringLiteral("商品名称"), QStringLiteral("兑换数量"), QStringLiteral("兑换分数")});
    pv->addWidget(DBGridEh2, 1);
    lblFooter = new QLabel(pickedBox);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    lblFooter->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    pv->addWidget(lblFooter);
    root->addWidget(pickedBox, 1);

    addActionButtons<TFrmXZDHSP>(this, root,
                                 {{"bsSkinButtonAction1", "增加商品(F3)", &TFrmXZDHSP::Action1Execute},
                                  {"bsSkinButtonAction2", "删除(Ctrl+D)", &TFrmXZDHSP::Action2Execute},
                                  {"bsSkinButtonAction3", "保存(F5)", &TFrmXZDHSP::Action3Execute},
                                  {"bsSkinButtonAction4", "关闭返回(F4)", &TFrmXZDHSP::Action4Execute}});

    // Every edit of the search text runs a new search and replaces the goods list.
    connect(bsSkinEdit1, &QLineEdit::textChanged, this, &TFrmXZDHSP::bsSkinEdit1Change);
    // Double-clicking a goods row picks it, just as F3 does.
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmXZDHSP::Action1Execute);
    resize(620, 560);
}

void TFrmXZDHSP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmXZDHSP::FormShow()
{
    QSqlQuery q;
    AllGoods(q, QStringLiteral("dhsp"));
    // The full list is showing, so readGoodsAgain repeats AllGoods rather than a search.
    m_searched = false;
    fillGoods(q);
    loadPicked();  // emptied before the dialog appeared
    bsSkinEdit1->setFocus();
}

void TFrmXZDHSP::fillGoods(QSqlQuery& q)
{
    // The catalogue grows with the shop: fill a new model, then attach it.
    auto* model = new QStandardItemModel(0, 4, DBGridEh1);
    model->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("库存数量"),
                                      QStringLiteral("兑换积分")});
    // An inactive query, such as one that failed to run, leaves an empty goods list instead of
    // stepping through results.
    while (q.isActive() && q.next()) {
        QList<QStandardItem*> row;
        for (const char* col : {"id", "spmc", "sl", "dhjf"})
            row << new QStandardItem(ColumnText(q, col));
        model->appendRow(row);
    }
    // setModel gives the view a new selection model and leaves the old one alive, so it is deleted
    // here by hand; the old goods model is freed only after the view has switched away from it.
    QItemSelectionModel* oldSelection = DBGridEh1->selectionModel();
    DBGridEh1->setModel(model);
    delete oldSelection;
    delete m_goods;
    m_goods = model;
    if (model->rowCount() > 0)
        DBGridEh1->selectRow(0);
}

void TFrmXZDHSP::loadPicked()
{
    // The picked lines are rebuilt, and ExactSum totals their quantities and points for the
    // footer.
    m_picked->removeRows(0, m_picked->rowCount());
    ExactSum quantity, points;
    int r = 0;
    for (const PickedExchangeLine& l : PickedExchangeLines()) {
        setRow(m_picked, r++, {l.spmc, l.sl.toString(), l.hjje.toString()}, l.id);
        quantity.add(l.sl);
        points.add(l.hjje);
    }
    // The last line is made current, so after a pick the line just added is selected.
    if (r > 0)
        DBGridEh2->selectRow(r - 1);
    // The footer shows the total quantity first, then the total points.
    lblFooter->setText(QStringLiteral("合计：") + FormatNumber(quantity) + QStringLiteral("    ") + FormatNumber(points));
}

void TFrmXZDHSP::bsSkinEdit1Change()
{
    QSqlQuery q;
    NameOrCodeSearch(bsSkinEdit1->text(), q, QStringLiteral("dhsp"));
    m_searched = true;
    fillGoods(q);
}

void TFrmXZDHSP::readGoodsAgain()
{
    // Goods are identified by the code text in column 0, so the same goods stay current across the
    // reread.
    const ListPlace place(DBGridEh1, [this](int row) { return QVariant(m_goods->item(row, 0)->text()); });
    QSqlQuery q;
    // The list is read again with the same kind of query it currently shows.
    if (m_searched)
        NameOrCodeSearch(bsSkinEdit1->text(), q, QStringLiteral("dhsp"));
    else
        AllGoods(q, QStringLiteral("dhsp"));
    fillGoods(q);
    place.Restore();
}

void TFrmXZDHSP::Action1Execute()
{
    const QModelIndex i = DBGridEh1->currentIndex();
    if (!i.isValid())
        return;
    QString refusal;
    bool gone = false;
    try {
        // PickExchangeGoods returns refusal text, empty when the pick was recorded, and sets gone
        // when the goods were found deleted.
        refusal = PickExchangeGoods(m_goods->item(i.row(), 0)->text(), bsSkinSpinEdit1->value(),
                                    m_goods->item(i.row(), 1)->text(), &gone);
    } catch (const MoneyRangeError&) {
        // A money range error gets its own message; any other exception shows its text as an
        // unsaved operation.
        ShowMessage(this, QStringLiteral("错误"), MoneyRangeText());
        return;
    } catch (const std::exception& e) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
        return;
    }
    if (!refusal.isEmpty()) {
        ShowMessage(this, QStringLiteral("提示"), refusal);
        // Only a refusal that found the goods deleted reads the goods list again; other refusals
        // leave it as it is.
        if (gone)
            readGoodsAgain();
        // Focus returns to the count so the operator can correct it.
        bsSkinSpinEdit1->setFocus();
        return;
    }
    loadPicked();
}

void TFrmXZDHSP::Action2Execute()
{
    const QModelIndex i = DBGridEh2->currentIndex();
    if (!i.isValid())
        return;
    try {
        RemovePickedExchange(m_picked->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
    } catch (const std::exception& e) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.what()));
    }
    // The picked list is read again even after a failed removal, so it shows what is stored,
    // keeping the current line by its id.
    const ListPlace place(DBGridEh2, [this](int row) { return m_picked->item(row, 0)->data(Qt::UserRole); });
    loadPicked();
    place.Restore();
}

void TFrmXZDHSP::Action3Execute()
{
    // The save is made for the card number that the opener put into the hidden label.
    const ExchangeOutcome o = SaveExchange(bsSkinStdLabel13->text());
    if (!o.ok) {
        showOutcome(this, o);
        if (o.gone == ExchangeOutcome::MemberGone) {
            // m_memberGone lets TFrmDHSP see through MemberGone() after exec() that it must close
            // too.
            m_memberGone = true;
            ResultFlag = false;
            reject();
        } else if (o.gone == ExchangeOutcome::GoodsGone) {
            // Gone goods make the goods list be read again while the picker stays open with its
            // lines.
            readGoodsAgain();
        }
        return;
    }
    // The remaining points are handed back through the shared value, and ResultFlag tells the
    // opener to reload its records.
    ExchangeRestPoints = o.points.toString();
    ResultFlag = true;
    accept();
}

void TFrmXZDHSP::Action4Execute()
{
    // Closing without a save clears ResultFlag, so the opener leaves its records and points as
    // they are.
    ResultFlag = false;
    reject();
}

void TFrmXZDHSP::keyPressEvent(QKeyEvent* e)
{
    // Only Ctrl+D removes a line; a plain D falls through to QDialog.
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F3)
        Action1Execute();
    else if (ctrl && e->key() == Qt::Key_D)
        Action2Execute();
    else if (e->key() == Qt::Key_F5)
        Action3Execute();
    else if (e->key() == Qt::Key_F4)
        Action4Execute();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        focusNextChild();
    else
        QDialog::keyPressEvent(e);
}
