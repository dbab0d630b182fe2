/*
 * Implements the exchange goods dialog. The add fields Edit1..Edit4 and the modify fields
 * DBEdit1..DBEdit4 share one grid, and both actions go through save. LoadRow fills the modify
 * fields from the row of OriginalKey and records the row for change detection. save runs the text
 * checks of ExchangeGoods::Check, then parses stock and points, and hands everything to
 * ExchangeGoods::Save. The dialog finishes only when Report accepts the result.
 */
#include "settings/exchange_goods_dialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/row_write.h"
#include "data/formats.h"
#include "settings/exchange_goods.h"
#include "widgets/form_helpers.h"
#include "widgets/number_fields.h"

TFrmDHSPSZ::TFrmDHSPSZ(QWidget* owner) : CatalogueDialog(owner, QStringLiteral("兑换商品设置"), "TFrmDHSPSZ")
{
    auto* grid = new QGridLayout;
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    Edit3 = NamedLineEdit("Edit3", this);
    Edit4 = NamedLineEdit("Edit4", this);
    AddCaptioned(grid, QStringLiteral("商品编号："), Edit1, 0, 0);
    AddCaptioned(grid, QStringLiteral("商品名称："), Edit2, 1, 0);
    AddCaptioned(grid, QStringLiteral("库存数量："), Edit3, 2, 0);
    AddCaptioned(grid, QStringLiteral("兑换积分："), Edit4, 3, 0);
    grid->setColumnStretch(1, 1);
    DBEdit1 = AddBoundField(grid, Edit1, "DBEdit1");
    DBEdit2 = AddBoundField(grid, Edit2, "DBEdit2");
    DBEdit3 = AddBoundField(grid, Edit3, "DBEdit3");
    DBEdit4 = AddBoundField(grid, Edit4, "DBEdit4");
    // Exchange goods keep their name.
    DBEdit2->setReadOnly(true);
    DBEdit2->setEnabled(false);
    Body()->addLayout(grid);

    // Stock and points start at "0" and accept decimal keys only.
    for (QLineEdit* e : {Edit3, Edit4}) {
        e->setText(QStringLiteral("0"));
        DecimalKeyFilter(e);
        ExitDefault(e, QStringLiteral("0"));
    }
    EnterMovesFocus({Edit1, Edit2, Edit3, Edit4});
    // The modify chain skips DBEdit2 because the name field is disabled.
    EnterMovesFocus({DBEdit1, DBEdit3, DBEdit4});
    Edit1->setFocus();
    setMinimumWidth(340);
}

void TFrmDHSPSZ::LoadRow()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, spmc, sl, dhjf FROM dhsp WHERE id = ?"), {OriginalKey()}, q);
    // If the query is not active or finds no row, nothing is recorded as loaded; focus still moves
    // to DBEdit1.
    if (q.isActive() && q.next()) {
        SetLoaded(RowValues(q));
        DBEdit1->setText(q.value(0).toString());
        DBEdit2->setText(q.value(1).toString());
        DBEdit3->setText(Money::fromVariant(q.value(2)).toString());
        DBEdit4->setText(Money::fromVariant(q.value(3)).toString());
    }
    DBEdit1->setFocus();
}

void TFrmDHSPSZ::Action2Execute() { save(Edit1, Edit2, Edit3, Edit4); }

void TFrmDHSPSZ::Action3Execute() { save(DBEdit1, DBEdit2, DBEdit3, DBEdit4); }

void TFrmDHSPSZ::save(QLineEdit* id, QLineEdit* name, QLineEdit* stock, QLineEdit* points)
{
    // In modify mode, a row that was never loaded is refused before any field is read.
    if (IsModify() && !CheckLoaded(ExchangeGoodsGoneText(OriginalKey())))
        return;
    ExchangeGoodsEdit e;
    e.modify = IsModify();
    e.originalId = OriginalKey();
    if (IsModify())
        e.loaded = *Loaded();
    e.id = id->text();
    e.name = name->text();
    e.stock = stock->text();
    e.points = points->text();
    const QString refusal = ExchangeGoods::Check(e);
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        return;
    }
    // Nothing is written from a field that holds no number. A stock shown from
    // the database may be below zero (exchanges beyond it); a typed one may not.
    Money stockValue;
    Money pointsValue;
    // The points field is parsed only after the stock field passes.
    if (!CheckFieldMoney(stock, QStringLiteral("库存数量"), &stockValue, {}, false, IsModify()) ||
        !CheckFieldMoney(points, QStringLiteral("兑换积分"), &pointsValue))
        return;
    const SaveResult r = ExchangeGoods::Save(e, stockValue, pointsValue);
    // A refused or failed save leaves the dialog open.
    if (!Report(r, id))
        return;
    if (IsModify())
        FinishModify();
    else
        FinishAdd();
}
