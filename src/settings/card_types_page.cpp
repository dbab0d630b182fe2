/*
 * Provides the card settings page: two read-only grids, levels from zkk and tiers from czk, each
 * beside its add, modify and delete buttons. Double-clicking a row runs the modify handler for its
 * grid. Both grids load on the first show only. After each action the affected grid reloads, and
 * ListPlace reselects the row by id. Adds and modifies open catalogue dialogs (TFrmZKKSZ for
 * levels, TFrmJCKSZ for tiers), while deletes write straight through RunWrite with the row's gone
 * text. Every handler first checks the hyksz right, and level 0000 is refused both modify and
 * delete.
 */
#include "settings/card_types_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "settings/card_catalogue.h"
#include "settings/level_dialog.h"
#include "settings/tier_dialog.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/query_grid_model.h"

namespace {

// Each handler starts with this check; a false result ends the handler with nothing done.
bool allowed(QWidget* page) { return CheckRight(QStringLiteral("hyksz"), page); }

// A plain box: the application's title, no icon, OK.
void PlainMessage(QWidget* parent, const QString& text)
{
    // The title is the SoftName and Ver entries of SoftInfo, joined by two spaces.
    const QString title =
        ListValue(SoftInfo, QStringLiteral("SoftName")) + QStringLiteral("  ") + ListValue(SoftInfo, QStringLiteral("Ver"));
    ShowMessage(parent, title, text, PromptIcon::None);
}

}  // namespace

TFrmHYKSZ::TFrmHYKSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmHYKSZ"));
    setWindowTitle(QStringLiteral("会员卡设置"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    auto* levels = new QGroupBox(QStringLiteral("折扣卡设置"), this);
    auto* levelsLay = new QHBoxLayout(levels);
    DBGridEh1 = MakeReadOnlyGrid(levels);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    ADOQuery1 = new QueryGridModel({{QStringLiteral("id"), QStringLiteral("编号")},
                                    {QStringLiteral("kmc"), QStringLiteral("等级名称")},
                                    {QStringLiteral("zkl"), QStringLiteral("折扣率")},
                                    {QStringLiteral("sx"), QStringLiteral("积分区间(上)")},
                                    {QStringLiteral("xx"), QStringLiteral("积分区间(下)")}},
                                   this);
    DBGridEh1->setModel(ADOQuery1);
    levelsLay->addWidget(DBGridEh1, 1);
    Button1 = PlainButton(QStringLiteral("添加(&A)"), "Button1", levels);
    Button2 = PlainButton(QStringLiteral("修改(&E)"), "Button2", levels);
    Button3 = PlainButton(QStringLiteral("删除(&D)"), "Button3", levels);
    AddButtonColumn(levelsLay, {Button1, Button2, Button3});

    auto* tiers = new QGroupBox(QStringLiteral("优惠方式及计次卡模式设置"), this);
    auto* tiersLay = new QHBoxLayout(tiers);
    DBGridEh2 = MakeReadOnlyGrid(tiers);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    ADOQuery2 = new QueryGridModel(
        {{QStringLiteral("id"), QStringLiteral("编号")},
         {QStringLiteral("kmc"), QStringLiteral("优惠名称")},
         {QStringLiteral("yhzl"), QStringLiteral("优惠种类")},
         {QStringLiteral("shuoming"), QStringLiteral("优惠说明"),
          [](const QSqlRecord& r) -> QVariant {
              // shuoming is computed per record, not read from a column. The queries must
              // therefore return yhzl, yhl, ljxf and zhje, which the SELECT * / a.* loads do.
              return TierDescription(r.value(QStringLiteral("yhzl")).toString(), r.value(QStringLiteral("yhl")),
                                     r.value(QStringLiteral("ljxf")), r.value(QStringLiteral("zhje")));
          }}},
        this);
    DBGridEh2->setModel(ADOQuery2);
    tiersLay->addWidget(DBGridEh2, 1);
    Button4 = PlainButton(QStringLiteral("添加(&B)"), "Button4", tiers);
    Button5 = PlainButton(QStringLiteral("修改(&F)"), "Button5", tiers);
    Button6 = PlainButton(QStringLiteral("删除(&G)"), "Button6", tiers);
    AddButtonColumn(tiersLay, {Button4, Button5, Button6});

    root->addWidget(levels, 1);
    root->addWidget(tiers, 1);

    connect(Button1, &QPushButton::clicked, this, &TFrmHYKSZ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmHYKSZ::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmHYKSZ::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmHYKSZ::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFrmHYKSZ::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFrmHYKSZ::Button6Click);
    // A double-click goes through the same handler as the modify button, so the right check and
    // the 0000 guard still apply.
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmHYKSZ::Button2Click);
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TFrmHYKSZ::Button5Click);
}

void TFrmHYKSZ::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    // m_shown makes FormShow run on the first show only; later shows keep the loaded rows and the
    // current selection.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmHYKSZ::FormShow()
{
    ADOQuery1->Load(QStringLiteral("SELECT * FROM zkk"));
    // The first load selects the first row of each grid; later reloads restore the previous
    // selection instead.
    ADOQuery2->Load(QStringLiteral("SELECT a.*, 0 AS tmpfield FROM czk a"));
    SelectFirstRow(DBGridEh1);
    SelectFirstRow(DBGridEh2);
}

void TFrmHYKSZ::loadLevels()
{
    // The place records the selected id before Load replaces the rows; Restore then reselects that
    // id afterwards.
    const ListPlace place(DBGridEh1, QStringLiteral("id"));
    ADOQuery1->Load(QStringLiteral("SELECT * FROM zkk"));
    place.Restore();
}

void TFrmHYKSZ::loadTiers()
{
    const ListPlace place(DBGridEh2, QStringLiteral("id"));
    ADOQuery2->Load(QStringLiteral("SELECT * FROM czk"));
    place.Restore();
}

void TFrmHYKSZ::Button1Click()
{
    // The grid reloads only when the add dialog reports a save.
    if (allowed(this) && RunCatalogueAdd(new TFrmZKKSZ(this)))
        loadLevels();
}

void TFrmHYKSZ::Button2Click()
{
    if (!allowed(this))
        return;
    const int row = SelectedRow(DBGridEh1);
    if (row < 0)
        return;
    const QString id = ADOQuery1->Text(row, QStringLiteral("id"));
    // Level 0000 is refused before any dialog opens.
    if (id == kNoCardLevel) {
        PlainMessage(this, QStringLiteral("0000级别为默认无卡客户，不能修改！"));
        return;
    }
    RunCatalogueModify(new TFrmZKKSZ(this), ADOQuery1->Value(row, QStringLiteral("id")).toString());
    // The return value of RunCatalogueModify is ignored, so the grid reloads even when the dialog
    // was cancelled.
    loadLevels();
}

void TFrmHYKSZ::Button3Click()
{
    if (!allowed(this))
        return;
    const int row = SelectedRow(DBGridEh1);
    if (row < 0)
        return;
    if (ADOQuery1->Text(row, QStringLiteral("id")) == kNoCardLevel) {
        PlainMessage(this, QStringLiteral("0000级别为默认无卡客户，不能删除！"));
        return;
    }
    if (!ConfirmDelete(this))
        return;
    // The delete is keyed by the id value, and the gone text is built from the displayed id. The
    // grid reloads afterwards whatever the result.
    RunWrite(this, QStringLiteral("DELETE FROM zkk WHERE id = ?"), {ADOQuery1->Value(row, QStringLiteral("id"))},
             LevelGoneText(ADOQuery1->Text(row, QStringLiteral("id"))));
    loadLevels();
}

void TFrmHYKSZ::Button4Click()
{
    if (allowed(this) && RunCatalogueAdd(new TFrmJCKSZ(this)))
        loadTiers();
}

void TFrmHYKSZ::Button5Click()
{
    if (!allowed(this))
        return;
    const int row = SelectedRow(DBGridEh2);
    if (row < 0)
        return;
    // Tiers have no protected code, so every selected tier can be modified.
    RunCatalogueModify(new TFrmJCKSZ(this), ADOQuery2->Value(row, QStringLiteral("id")).toString());
    loadTiers();
}

void TFrmHYKSZ::Button6Click()
{
    if (!allowed(this))
        return;
    const int row = SelectedRow(DBGridEh2);
    // The || short-circuits, so confirmation is asked only when a row is selected.
    if (row < 0 || !ConfirmDelete(this))
        return;
    RunWrite(this, QStringLiteral("DELETE FROM czk WHERE id = ?"), {ADOQuery2->Value(row, QStringLiteral("id"))},
             TierGoneText(ADOQuery2->Text(row, QStringLiteral("id"))));
    loadTiers();
}
