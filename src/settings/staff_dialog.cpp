/*
 * Edits one staff row. In add mode the five fields go to StaffStore::Add. In modify mode,
 * LoadStaff records the number and listed name, LoadRow fills the fields from the stored row, and
 * the save passes that row as read, together with the edited fields, to StaffStore::Modify. The
 * number travels in the hidden label, which Read turns back into the id.
 */
#include "settings/staff_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "settings/staff_store.h"
#include "widgets/form_helpers.h"

TFrmYGSZ_TJ::TFrmYGSZ_TJ(QWidget* owner) : CatalogueDialog(owner, QStringLiteral("员工设置"), "TFrmYGSZ_TJ")
{
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    Edit41 = NamedLineEdit("Edit41", this);
    Edit6 = NamedLineEdit("Edit6", this);
    Edit7 = NamedLineEdit("Edit7", this);
    bsSkinStdLabel1 = new QLabel(this);
    bsSkinStdLabel1->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    bsSkinStdLabel1->hide();

    auto* grid = new QGridLayout;
    AddCaptioned(grid, QStringLiteral("员工姓名："), Edit1, 0, 0);
    AddCaptioned(grid, QStringLiteral("所任职务："), Edit2, 1, 0);
    AddCaptioned(grid, QStringLiteral("联系电话："), Edit41, 2, 0);
    AddCaptioned(grid, QStringLiteral("联系地址："), Edit6, 3, 0);
    AddCaptioned(grid, QStringLiteral("备          注："), Edit7, 4, 0);
    grid->setColumnStretch(1, 1);
    Body()->addLayout(grid);
    Edit1->setFocus();
    setMinimumWidth(360);
}

void TFrmYGSZ_TJ::LoadStaff(qint64 id, const QString& listedName)
{
    // Resetting m_loaded drops any earlier row and keeps only the id and the listed name, so if
    // LoadRow finds no row the gone message still names the person as the page listed them.
    bsSkinStdLabel1->setText(QString::number(id));
    m_loaded = {};
    m_loaded.id = id;
    m_loaded.name = listedName;
}

void TFrmYGSZ_TJ::LoadRow()
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT ygmc, zw, lxdh, lxdz, bz FROM ygxx WHERE id = ?"), {m_loaded.id}, q);
    if (!q.next())
        return;  // gone: the save says so
    SetLoaded(RowValues(q));
    // m_loaded keeps the stored values untrimmed while the edits show them trimmed; Modify trims
    // both sides before comparing, so this difference alone changes nothing.
    m_loaded = {m_loaded.id,          q.value(0).toString(), q.value(1).toString(),
                q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
    Edit1->setText(m_loaded.name.trimmed());
    Edit2->setText(m_loaded.position.trimmed());
    Edit41->setText(m_loaded.phone.trimmed());
    Edit6->setText(m_loaded.address.trimmed());
    Edit7->setText(m_loaded.remark.trimmed());
}

namespace {
StaffEdit Read(const TFrmYGSZ_TJ* d)
{
    StaffEdit e;
    e.name = d->Edit1->text();
    e.position = d->Edit2->text();
    e.phone = d->Edit41->text();
    e.address = d->Edit6->text();
    e.remark = d->Edit7->text();
    // In add mode the label is empty, so the id reads as 0; Add does not use it.
    e.id = d->bsSkinStdLabel1->text().toLongLong();
    return e;
}
}  // namespace

void TFrmYGSZ_TJ::Action2Execute()
{
    if (Report(StaffStore::Add(Read(this)), Edit1))
        FinishAdd();
}

void TFrmYGSZ_TJ::Action3Execute()
{
    // The gone text is built from m_loaded.name, which is still the listed name when LoadRow found
    // no row.
    if (!CheckLoaded(StaffStore::GoneStaffText(m_loaded.name)))
        return;
    if (!Report(StaffStore::Modify(m_loaded, Read(this)), Edit1))
        return;
    ShowMessage(this, QStringLiteral("提示"), QStringLiteral("修改成功！"), PromptIcon::Information);
    FinishModify();
}
