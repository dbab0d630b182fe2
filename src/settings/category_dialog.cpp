/*
 * Implements the goods category dialog. Edit1..Edit3 are the add fields, and AddBoundField places
 * the modify fields DBEdit1..DBEdit3 in the same grid. LoadRow reads the row of OriginalKey,
 * records it with SetLoaded for change detection and fills the modify fields. Action2Execute
 * validates the add fields in a fixed order, then saves through AddCategory. Action3Execute first
 * checks that a row was loaded, then saves through ModifyCategory, passing the loaded values
 * along.
 */
#include "settings/category_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "data/data_module.h"
#include "data/row_write.h"
#include "settings/goods_catalogue.h"
#include "widgets/number_fields.h"
#include "widgets/form_helpers.h"

TFrmSPLBSZ::TFrmSPLBSZ(QWidget* owner) : CatalogueDialog(owner, QStringLiteral("商品类别设置"), "TFrmSPLBSZ")
{
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    // The rate starts at 1.00, which by the hint below means no discount.
    Edit3 = NamedLineEdit("Edit3", this, QStringLiteral("1.00"));
    DecimalKeyFilter(Edit3);
    ExitDefault(Edit3, QStringLiteral("1"));
    EnterMovesFocus({Edit1, Edit2, Edit3});

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("类别编号："), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("类别名称："), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("类别折扣："), this), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    auto* hint = new QLabel(QStringLiteral("1为不打折，0.8为八折。"), this);
    hint->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(hint, 3, 1);
    auto* meaning = new QLabel(QStringLiteral("类别折扣为销售该商品时的折扣"), this);
    meaning->setObjectName(QStringLiteral("lblRateMeaning"));
    meaning->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(meaning, 4, 1);
    grid->setColumnMinimumWidth(1, 200);
    Body()->addLayout(grid);

    DBEdit1 = AddBoundField(grid, Edit1, "DBEdit1");
    DBEdit2 = AddBoundField(grid, Edit2, "DBEdit2");
    // In modify mode the name is shown but cannot be edited.
    DBEdit2->setReadOnly(true);
    DBEdit2->setEnabled(false);
    DBEdit3 = AddBoundField(grid, Edit3, "DBEdit3");
}

void TFrmSPLBSZ::LoadRow()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, lbmc, lbzk FROM lb WHERE id = ?"), {OriginalKey()}, q);
    // When the row is gone, the fields stay empty and nothing is recorded as loaded.
    if (!q.next())
        return;
    SetLoaded(RowValues(q));
    DBEdit1->setText(q.value(0).toString());
    DBEdit2->setText(q.value(1).toString());
    // The rate is read as a double and shown through FormatNumber.
    DBEdit3->setText(FormatNumber(q.value(2).toDouble()));
}

void TFrmSPLBSZ::Action2Execute()
{
    CategoryRow row;
    row.id = Edit1->text().trimmed();
    row.lbmc = Edit2->text().trimmed();
    // The duplicate test comes before the empty tests, so the order of the checks decides which
    // message the operator sees first.
    if (KeyExists("lb", "id", row.id))
        return (void)Refuse(kDuplicateCategoryCode, Edit1);
    if (row.id.isEmpty())
        return (void)Refuse(QStringLiteral("商品类别编号不能为空"), Edit1);
    if (row.lbmc.isEmpty())
        return (void)Refuse(QStringLiteral("类别名称不能为空"), Edit2);
    if (Edit3->text().trimmed().isEmpty())
        return (void)Refuse(QStringLiteral("类别折扣率不能为空"), Edit3);
    // CheckFieldMoney parses the rate into row.lbzk; if it returns false, nothing is saved.
    if (!CheckFieldMoney(Edit3, QStringLiteral("类别折扣"), &row.lbzk))
        return;
    // The dialog finishes only when Report accepts the result of AddCategory.
    if (Report(AddCategory(row), Edit1))
        FinishAdd();
}

void TFrmSPLBSZ::Action3Execute()
{
    if (!CheckLoaded(CategoryGoneText(OriginalKey())))
        return;
    CategoryRow row;
    row.id = DBEdit1->text().trimmed();
    // The name is taken untrimmed from the read-only field, as it was loaded.
    row.lbmc = DBEdit2->text();
    if (!CheckFieldMoney(DBEdit3, QStringLiteral("类别折扣"), &row.lbzk))
        return;
    // Loaded() is dereferenced only after CheckLoaded has passed.
    if (Report(ModifyCategory(OriginalKey(), *Loaded(), row), DBEdit1))
        FinishModify();
}
