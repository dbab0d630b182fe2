/*
 * Builds the goods settings page: read-only grids for categories (lb), exchange goods (dhsp) and
 * goods (sp), each with add, modify and delete buttons, plus a category filter and a code-prefix
 * filter over the goods list. Add and modify open the catalogue dialogs through RunCatalogueAdd
 * and RunCatalogueModify, deletes go through RunWrite with a gone text, and each then reloads its
 * grid. The goods list records in m_goodsShown the query it last ran, so LoadGoods can tell
 * whether its reload shows the same list the operator was looking at. All lists are first read
 * when the page is first shown.
 */
#include "settings/goods_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/shared_values.h"
#include "data/data_module.h"
#include "settings/category_dialog.h"
#include "settings/exchange_goods.h"
#include "settings/exchange_goods_dialog.h"
#include "settings/goods_catalogue.h"
#include "settings/goods_dialog.h"
#include "settings/stock_movement_dialog.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/query_grid_model.h"
#include "widgets/sql_list_model.h"

namespace {

// The first filter item; index 0 means no category filter.
const QString kAllCategories = QStringLiteral("所有类别");

// Model fields in the order of the goods grid captions, so 提成比例（金额） shows tcje and 所属类别 shows the
// joined lbmc.
const QStringList kGoodsFields{"id", "spmc", "dw", "dj", "jhdj", "sl", "dzl", "tcje", "lbmc"};

QTableView* grid(QWidget* parent, const char* name)
{
    QTableView* g = MakeReadOnlyGrid(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

}  // namespace

TFrmSPSZ::TFrmSPSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmSPSZ"));
    setWindowTitle(QStringLiteral("商品设置"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // Categories and exchange goods side by side above the goods.
    auto* top = new QHBoxLayout;
    auto* categories = new QGroupBox(QStringLiteral("商品类别设置"), this);
    auto* catLay = new QHBoxLayout(categories);
    DBGridEh1 = grid(categories, "DBGridEh1");
    // Each column pairs an lb field with its caption; the SELECT * in loadCategories supplies the
    // fields.
    ADOQuery1 = new QueryGridModel({{QStringLiteral("id"), QStringLiteral("编号")},
                                    {QStringLiteral("lbmc"), QStringLiteral("类别名称")},
                                    {QStringLiteral("lbzk"), QStringLiteral("类别折扣")}},
                                   this);
    DBGridEh1->setModel(ADOQuery1);
    catLay->addWidget(DBGridEh1, 1);
    Button1 = PlainButton(QStringLiteral("添加(&A)"), "Button1", categories);
    Button2 = PlainButton(QStringLiteral("修改(&E)"), "Button2", categories);
    Button3 = PlainButton(QStringLiteral("删除(&D)"), "Button3", categories);
    AddButtonColumn(catLay, {Button1, Button2, Button3});

    auto* exchange = new QGroupBox(QStringLiteral("兑换商品设置"), this);
    auto* exLay = new QHBoxLayout(exchange);
    DBGridEh3 = grid(exchange, "DBGridEh3");
    // The same pairing for dhsp, read by SELECT * in LoadExchangeGoods.
    ADOQuery2 = new QueryGridModel({{QStringLiteral("id"), QStringLiteral("编号")},
                                    {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                                    {QStringLiteral("dhjf"), QStringLiteral("兑换积分")},
                                    {QStringLiteral("sl"), QStringLiteral("数量")}},
                                   this);
    DBGridEh3->setModel(ADOQuery2);
    exLay->addWidget(DBGridEh3, 1);
    Button4 = PlainButton(QStringLiteral("添加(&B)"), "Button4", exchange);
    Button5 = PlainButton(QStringLiteral("修改(&F)"), "Button5", exchange);
    Button6 = PlainButton(QStringLiteral("删除(&G)"), "Button6", exchange);
    AddButtonColumn(exLay, {Button4, Button5, Button6});
    top->addWidget(categories, 1);
    top->addWidget(exchange, 1);
    root->addLayout(top, 2);

    auto* goods = new QGroupBox(QStringLiteral("商品名称设置"), this);
    auto* goodsLay = new QVBoxLayout(goods);
    auto* filters = new QHBoxLayout;
    bsSkinComboBox1 = new QComboBox(goods);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->addItem(kAllCategories);
    bsSkinComboBox1->setMinimumWidth(140);
    Edit1 = new QLineEdit(goods);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    filters->addWidget(new QLabel(QStringLiteral("按类别过滤"), goods));
    filters->addWidget(bsSkinComboBox1);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(QStringLiteral("商品编号"), goods));
    filters->addWidget(Edit1);
    filters->addStretch();
    goodsLay->addLayout(filters);
    auto* goodsRow = new QHBoxLayout;
    DBGridEh2 = grid(goods, "DBGridEh2");
    ADOQuery3 = new SqlListModel({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                  QStringLiteral("预售单价"), QStringLiteral("进货单价"), QStringLiteral("数量"),
                                  QStringLiteral("最低折扣"), QStringLiteral("提成比例（金额）"),
                                  QStringLiteral("所属类别")},
                                 this, kGoodsFields);
    DBGridEh2->setModel(ADOQuery3);
    goodsRow->addWidget(DBGridEh2, 1);
    bsSkinXFormButton4 = PlainButton(QStringLiteral("添加商品"), "bsSkinXFormButton4", goods);
    bsSkinXFormButton5 = PlainButton(QStringLiteral("商品进退货"), "bsSkinXFormButton5", goods);
    bsSkinXFormButton6 = PlainButton(QStringLiteral("修改商品"), "bsSkinXFormButton6", goods);
    bsSkinXFormButton10 = PlainButton(QStringLiteral("删除商品"), "bsSkinXFormButton10", goods);
    AddButtonColumn(goodsRow, {bsSkinXFormButton4, bsSkinXFormButton5, bsSkinXFormButton6, bsSkinXFormButton10});
    goodsLay->addLayout(goodsRow, 1);
    root->addWidget(goods, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    Button7 = PlainButton(QStringLiteral("退出(&C)"), "Button7", this);
    bottom->addWidget(Button7);
    root->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, &TFrmSPSZ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmSPSZ::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmSPSZ::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmSPSZ::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFrmSPSZ::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFrmSPSZ::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TFrmSPSZ::Button7Click);
    connect(bsSkinXFormButton4, &QPushButton::clicked, this, &TFrmSPSZ::bsSkinXFormButton4Click);
    connect(bsSkinXFormButton5, &QPushButton::clicked, this, &TFrmSPSZ::bsSkinXFormButton5Click);
    connect(bsSkinXFormButton6, &QPushButton::clicked, this, &TFrmSPSZ::bsSkinXFormButton6Click);
    connect(bsSkinXFormButton10, &QPushButton::clicked, this, &TFrmSPSZ::bsSkinXFormButton10Click);
    // Double-clicks on the category, goods and exchange grids do what their modify buttons do.
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmSPSZ::Button2Click);
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TFrmSPSZ::bsSkinXFormButton6Click);
    connect(DBGridEh3, &QTableView::doubleClicked, this, &TFrmSPSZ::Button5Click);
    connect(bsSkinComboBox1, &QComboBox::currentIndexChanged, this, &TFrmSPSZ::bsSkinComboBox1Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmSPSZ::Edit1Change);
}

void TFrmSPSZ::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // m_shown makes FormShow run once per page object rather than on every reshow; Button7Click
    // deletes the page.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmSPSZ::FormShow()
{
    loadCategories();
    LoadExchangeGoods();
    LoadGoods();
    // The filter box is filled once per hosting.
    const QSignalBlocker block(bsSkinComboBox1);
    // Blocked so appending the names after 所有类别 does not fire bsSkinComboBox1Change, which would
    // read the goods again; the index stays 0.
    bsSkinComboBox1->addItems(LoadCategoryMaps().names);
}

void TFrmSPSZ::loadCategories()
{
    // The place is taken by id before the reload and restored after the model's Load.
    const ListPlace place(DBGridEh1, QStringLiteral("id"));
    ADOQuery1->Load(QStringLiteral("SELECT * FROM lb"));
    place.Restore();
}

void TFrmSPSZ::LoadExchangeGoods()
{
    const ListPlace place(DBGridEh3, QStringLiteral("id"));
    ADOQuery2->Load(QStringLiteral("SELECT * FROM dhsp"));
    place.Restore();
}

void TFrmSPSZ::LoadGoods()
{
    // All goods after a save, also when a category or a code was chosen: the
    // goods that were current stay current when listed (else, that list being
    // another, the first row).
    const GoodsQuery all = AllGoods();
    // Compared before readGoods overwrites m_goodsShown: e.g. with a category filter shown,
    // sameList is false and Restore gets false.
    const bool sameList = all == m_goodsShown;
    const ListPlace place(DBGridEh2, QStringLiteral("id"));
    readGoods(all);
    place.Restore(sameList);
}

void TFrmSPSZ::readGoods(const GoodsQuery& q)
{
    // Recorded first so the next LoadGoods can compare its query with it.
    m_goodsShown = q;
    ADOQuery3->Load(q.sql, q.values);
}

void TFrmSPSZ::showGoods(const GoodsQuery& q)
{
    readGoods(q);
    // A new filter starts at the first row instead of keeping the place.
    SelectFirstRow(DBGridEh2);
}

QString TFrmSPSZ::CurrentGoodsId() const
{
    const int row = SelectedRow(DBGridEh2);
    // An empty id stands for no selected row, and callers return on it.
    return row < 0 ? QString() : ADOQuery3->Value(row, QStringLiteral("id")).toString();
}

QString TFrmSPSZ::CurrentExchangeGoodsId() const
{
    const int row = SelectedRow(DBGridEh3);
    return row < 0 ? QString() : ADOQuery2->Value(row, QStringLiteral("id")).toString();
}

void TFrmSPSZ::bsSkinComboBox1Change(int index)
{
    // Index 0 is 所有类别 and -1 an empty box; both list all goods.
    if (index <= 0) {
        showGoods(AllGoods());
        return;
    }
    // Filters by the item's text, which GoodsOfCategory matches against b.lbmc with =.
    showGoods(GoodsOfCategory(bsSkinComboBox1->itemText(index)));
}

void TFrmSPSZ::Edit1Change(const QString& text)
{
    {
        // The category filter is reset without its handler, since the code filter replaces the
        // list rather than narrowing it; e.g. typing 01 lists all goods whose code starts with 01,
        // whatever category was chosen before.
        const QSignalBlocker block(bsSkinComboBox1);
        bsSkinComboBox1->setCurrentIndex(0);
    }
    const QString prefix = text.trimmed();
    // A blank or all-space prefix lists all goods.
    showGoods(prefix.isEmpty() ? AllGoods() : GoodsByCodePrefix(prefix));
}

void TFrmSPSZ::Button1Click()
{
    // Categories are reloaded only when RunCatalogueAdd returns true.
    if (RunCatalogueAdd(new TFrmSPLBSZ(this)))
        loadCategories();
}

void TFrmSPSZ::Button2Click()
{
    const int row = SelectedRow(DBGridEh1);
    if (row < 0)
        return;
    // The modify dialog opens on the code of the selected row; the categories are reloaded
    // whatever its result.
    RunCatalogueModify(new TFrmSPLBSZ(this), ADOQuery1->Value(row, QStringLiteral("id")).toString());
    loadCategories();
}

void TFrmSPSZ::Button3Click()
{
    const int row = SelectedRow(DBGridEh1);
    // Nothing happens with no row selected or when ConfirmDelete is declined.
    if (row < 0 || !ConfirmDelete(this))
        return;
    // The delete is keyed by the stored id value, while the gone text uses the grid's text of it.
    RunWrite(this, QStringLiteral("DELETE FROM lb WHERE id = ?"), {ADOQuery1->Value(row, QStringLiteral("id"))},
             CategoryGoneText(ADOQuery1->Text(row, QStringLiteral("id"))));
    loadCategories();
}

void TFrmSPSZ::Button4Click()
{
    // Exchange goods are reloaded only when RunCatalogueAdd returns true.
    if (RunCatalogueAdd(new TFrmDHSPSZ(this)))
        LoadExchangeGoods();
}

void TFrmSPSZ::Button5Click()
{
    const QString id = CurrentExchangeGoodsId();
    if (id.isEmpty())
        return;
    // The exchange list is reloaded whatever the dialog's result.
    RunCatalogueModify(new TFrmDHSPSZ(this), id);
    LoadExchangeGoods();
}

void TFrmSPSZ::Button6Click()
{
    const int row = SelectedRow(DBGridEh3);
    if (row < 0 || !ConfirmDelete(this))
        return;
    // Same pattern as the category delete, against dhsp with the exchange gone text.
    RunWrite(this, QStringLiteral("DELETE FROM dhsp WHERE id = ?"), {ADOQuery2->Value(row, QStringLiteral("id"))},
             ExchangeGoodsGoneText(ADOQuery2->Text(row, QStringLiteral("id"))));
    LoadExchangeGoods();
}

// The page deletes itself from the event loop rather than closing.
void TFrmSPSZ::Button7Click() { deleteLater(); }

void TFrmSPSZ::bsSkinXFormButton4Click()
{
    if (RunCatalogueAdd(new TFrmPMCSZ_ADD(this)))
        LoadGoods();
}

void TFrmSPSZ::bsSkinXFormButton5Click()
{
    const int row = SelectedRow(DBGridEh2);
    if (row < 0)
        return;
    // The dialog shows the row as the list shows it; the new stock is computed from it.
    const ShownGoods goods{ADOQuery3->Text(row, QStringLiteral("id")), ADOQuery3->Text(row, QStringLiteral("spmc")),
                           ADOQuery3->Text(row, QStringLiteral("jhdj")), ADOQuery3->Text(row, QStringLiteral("dj")),
                           Money::parse(ADOQuery3->Text(row, QStringLiteral("sl")))};
    // Cleared before the modal dialog so only a true left by this run reloads the goods.
    ResultFlag = false;
    // The dialog lives on the stack, and exec blocks until it closes.
    TFrmSPJTH dialog(this, goods);
    dialog.exec();
    if (ResultFlag)
        LoadGoods();
}

void TFrmSPSZ::bsSkinXFormButton6Click()
{
    const QString id = CurrentGoodsId();
    if (id.isEmpty())
        return;
    // The dialog opens on the id of the current goods row; the list is reloaded afterwards
    // whatever its result.
    RunCatalogueModify(new TFrmPMCSZ_ADD(this), id);
    LoadGoods();
}

void TFrmSPSZ::bsSkinXFormButton10Click()
{
    const QString id = CurrentGoodsId();
    if (id.isEmpty() || !ConfirmDelete(this))
        return;
    // GoodsGoneText covers a row another counter has already deleted; the list is reloaded in
    // either case.
    RunWrite(this, QStringLiteral("DELETE FROM sp WHERE id = ?"), {id}, GoodsGoneText(id));
    LoadGoods();
}
