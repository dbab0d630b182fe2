/*
 * Lists the staff rows in a read-only grid and opens the staff dialog to add or modify one, or
 * deletes the selected row through StaffStore. The model is loaded on first show and reloaded by
 * Inidate after each save or delete. Each reload puts the selection back on the same id. Modify is
 * reached both from its button and from a double-click on the grid.
 */
#include "settings/staff_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "settings/staff_dialog.h"
#include "settings/staff_store.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/query_grid_model.h"

TFrmYGSZ::TFrmYGSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmYGSZ"));
    setWindowTitle(QStringLiteral("员工设置"));

    DBGridEh3 = MakeReadOnlyGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    ADOQuery1 = new QueryGridModel({{QStringLiteral("id"), QStringLiteral("编号")},
                                    {QStringLiteral("ygmc"), QStringLiteral("员工名称")},
                                    {QStringLiteral("zw"), QStringLiteral("职务")},
                                    {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                                    {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                                    {QStringLiteral("bz"), QStringLiteral("备注")}},
                                   this);
    DBGridEh3->setModel(ADOQuery1);
    bsSkinXFormButton7 = PlainButton(QStringLiteral("添加"), "bsSkinXFormButton7", this);
    bsSkinXFormButton8 = PlainButton(QStringLiteral("修改"), "bsSkinXFormButton8", this);
    bsSkinXFormButton9 = PlainButton(QStringLiteral("删除"), "bsSkinXFormButton9", this);

    auto* title = new QLabel(QStringLiteral("员工设置"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(title);
    buttons->addStretch();
    buttons->addWidget(bsSkinXFormButton7);
    buttons->addWidget(bsSkinXFormButton8);
    buttons->addWidget(bsSkinXFormButton9);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addLayout(buttons);
    root->addWidget(DBGridEh3, 1);

    connect(bsSkinXFormButton7, &QPushButton::clicked, this, &TFrmYGSZ::bsSkinXFormButton7Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmYGSZ::bsSkinXFormButton8Click);
    connect(bsSkinXFormButton9, &QPushButton::clicked, this, &TFrmYGSZ::bsSkinXFormButton9Click);
    // A double-click runs the same handler as the modify button, so it likewise does nothing
    // without a selected row.
    connect(DBGridEh3, &QTableView::doubleClicked, this, &TFrmYGSZ::bsSkinXFormButton8Click);
}

void TFrmYGSZ::showEvent(QShowEvent* event)
{
    Tmain::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        Inidate();
    }
}

void TFrmYGSZ::Inidate()
{
    // The place is taken before the reload and restored after it, keyed by id, so the selection
    // follows the same staff member even when rows shift position.
    const ListPlace place(DBGridEh3, QStringLiteral("id"));
    ADOQuery1->Load(QStringLiteral("SELECT id, ygmc, zw, lxdh, lxdz, bz FROM ygxx"));
    place.Restore();
}

int TFrmYGSZ::RowCount() const { return ADOQuery1->rowCount(); }

void TFrmYGSZ::SelectRow(int row)
{
    // Out-of-range rows are ignored, including -1 and any row of an empty list.
    if (row < 0 || row >= ADOQuery1->rowCount())
        return;
    DBGridEh3->setCurrentIndex(ADOQuery1->index(row, 0));
    DBGridEh3->selectRow(row);
}

void TFrmYGSZ::bsSkinXFormButton7Click()
{
    // The list is reloaded only when the dialog reports a save.
    if (RunCatalogueAdd(new TFrmYGSZ_TJ(this)))
        Inidate();
}

void TFrmYGSZ::bsSkinXFormButton8Click()
{
    const int row = SelectedRow(DBGridEh3);
    // With no selection, SelectedRow gives -1 and nothing opens.
    if (row < 0)
        return;
    auto* dialog = new TFrmYGSZ_TJ(this);
    const qint64 id = ADOQuery1->Value(row, QStringLiteral("id")).toLongLong();
    // The listed name goes with the id so that a failure can name a row deleted meanwhile.
    dialog->LoadStaff(id, ADOQuery1->Text(row, QStringLiteral("ygmc")));
    // Closed without saving, the list stays as it is, unless the row turned
    // out changed or deleted at another counter.
    if (RunCatalogueModify(dialog, QString::number(id)))
        Inidate();
}

void TFrmYGSZ::bsSkinXFormButton9Click()
{
    const int row = SelectedRow(DBGridEh3);
    if (row < 0)
        return;
    const qint64 id = ADOQuery1->Value(row, QStringLiteral("id")).toLongLong();
    if (!ConfirmDelete(this))
        return;
    const SaveResult r = StaffStore::Delete(id, ADOQuery1->Text(row, QStringLiteral("ygmc")));
    if (!r.ok())
        ShowSaveFailure(this, r.message);
    // The list is reloaded even after a failure, so a row that another counter already deleted
    // drops out of the grid.
    Inidate();
}
