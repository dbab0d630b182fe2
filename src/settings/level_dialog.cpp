/*
 * Builds the card-level dialog over the zkk table. The plain edits Edit1–Edit5 feed the add path
 * (Action2Execute). The bound fields DBEdit1–DBEdit5, filled by LoadRow from the row keyed by
 * OriginalKey, feed the modify path (Action3Execute). Both paths build a LevelRow, convert the
 * rate and the two points bounds through CheckFieldMoney, and close through FinishAdd or
 * FinishModify only when Report accepts the result.
 */
#include "settings/level_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "data/data_module.h"
#include "data/row_write.h"
#include "settings/card_catalogue.h"
#include "widgets/number_fields.h"
#include "widgets/form_helpers.h"

TFrmZKKSZ::TFrmZKKSZ(QWidget* owner) : CatalogueDialog(owner, QStringLiteral("折扣卡设置"), "TFrmZKKSZ")
{
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    Edit3 = NamedLineEdit("Edit3", this, QStringLiteral("1.00"));
    Edit4 = NamedLineEdit("Edit4", this);
    Edit5 = NamedLineEdit("Edit5", this);
    DecimalKeyFilter(Edit3);
    ExitDefault(Edit3, QStringLiteral("0.00"));
    DigitKeyFilter(Edit4);
    DigitKeyFilter(Edit5);
    EnterMovesFocus({Edit1, Edit2, Edit3, Edit4, Edit5});

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("编         号："), this), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("等级名称："), this), 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("折  扣  率："), this), 2, 0);
    grid->addWidget(Edit3, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("积分区间："), this), 3, 0);
    grid->addWidget(Edit4, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), 3, 2);
    grid->addWidget(Edit5, 3, 3);
    grid->setColumnMinimumWidth(1, 90);
    grid->setColumnMinimumWidth(3, 90);
    Body()->addLayout(grid);

    DBEdit1 = AddBoundField(grid, Edit1, "DBEdit1");
    DBEdit2 = AddBoundField(grid, Edit2, "DBEdit2");
    DBEdit3 = AddBoundField(grid, Edit3, "DBEdit3");
    DBEdit4 = AddBoundField(grid, Edit4, "DBEdit4");
    DBEdit5 = AddBoundField(grid, Edit5, "DBEdit5");
}

void TFrmZKKSZ::LoadRow()
{
    QSqlQuery q;
    // The row is looked up by the key the dialog was opened with; when no row matches, SetLoaded
    // is never called and the bound fields stay as they were.
    DataModule5->OpenSql(QStringLiteral("SELECT id, kmc, zkl, sx, xx FROM zkk WHERE id = ?"), {OriginalKey()}, q);
    if (!q.next())
        return;
    // The row as read is kept before the fields are filled, so ModifyLevel can later compare it
    // with the edited values.
    SetLoaded(RowValues(q));
    DBEdit1->setText(q.value(0).toString());
    DBEdit2->setText(q.value(1).toString());
    DBEdit3->setText(FormatNumber(q.value(2).toDouble()));
    DBEdit4->setText(FormatNumber(q.value(3).toDouble()));
    DBEdit5->setText(FormatNumber(q.value(4).toDouble()));
}

void TFrmZKKSZ::Action2Execute()
{
    LevelRow row;
    row.id = Edit1->text().trimmed();
    row.kmc = Edit2->text().trimmed();
    // The duplicate check runs before the empty checks, so refusals come in this order: code
    // taken, code empty, name empty, each points bound empty, then any field CheckFieldMoney
    // rejects.
    if (KeyExists("zkk", "id", row.id))
        return (void)Refuse(kDuplicateCardCode, Edit1);
    if (row.id.isEmpty())
        return (void)Refuse(QStringLiteral("编号不能为空"), Edit1);
    if (row.kmc.isEmpty())
        return (void)Refuse(QStringLiteral("等级名称不能为空"), Edit2);
    if (Edit4->text().trimmed().isEmpty())
        return (void)Refuse(QStringLiteral("折扣区间不能为空"), Edit4);
    if (Edit5->text().trimmed().isEmpty())
        return (void)Refuse(QStringLiteral("折扣区间不能为空"), Edit5);
    // Only the rate gets the fallback text "0.00"; the points bounds get none and were already
    // required to be non-empty above.
    if (!CheckFieldMoney(Edit3, QStringLiteral("折扣率"), &row.zkl, QStringLiteral("0.00")) ||
        !CheckFieldMoney(Edit4, QStringLiteral("积分区间"), &row.sx) ||
        !CheckFieldMoney(Edit5, QStringLiteral("积分区间"), &row.xx))
        return;
    if (Report(AddLevel(row), Edit1))
        FinishAdd();
}

void TFrmZKKSZ::Action3Execute()
{
    // A row LoadRow did not find stops the modify with a message naming the original key.
    if (!CheckLoaded(LevelGoneText(OriginalKey())))
        return;
    LevelRow row;
    row.id = DBEdit1->text().trimmed();
    row.kmc = DBEdit2->text().trimmed();
    if (!CheckFieldMoney(DBEdit3, QStringLiteral("折扣率"), &row.zkl) ||
        !CheckFieldMoney(DBEdit4, QStringLiteral("积分区间"), &row.sx) ||
        !CheckFieldMoney(DBEdit5, QStringLiteral("积分区间"), &row.xx))
        return;
    // ModifyLevel gets the original key, the row as loaded and the edited row, so the edited id
    // may differ from the key the row was opened with.
    if (Report(ModifyLevel(OriginalKey(), *Loaded(), row), DBEdit1))
        FinishModify();
}
