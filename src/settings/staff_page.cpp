#include "settings/staff_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "settings/staff_dialog.h"
#include "settings/staff_store.h"
#include "widgets/form_helpers.h"

TFrmYGSZ::TFrmYGSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmYGSZ"));
    setWindowTitle(QStringLiteral("员工设置"));

    DBGridEh3 = MakeReadOnlyGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    ADOQuery1 = new QSqlQueryModel(this);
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
    QSqlQuery q;
    if (DataModule5)
        DataModule5->OpenSql(QStringLiteral("SELECT id, ygmc, zw, lxdh, lxdz, bz FROM ygxx"), {}, q);
    if (q.isActive()) {
        ADOQuery1->setQuery(std::move(q));
        while (ADOQuery1->canFetchMore())
            ADOQuery1->fetchMore();
    } else {
        ADOQuery1->clear();
    }
    const QStringList headers{QStringLiteral("编号"),     QStringLiteral("员工名称"), QStringLiteral("职务"),
                              QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("备注")};
    for (int c = 0; c < headers.size(); ++c)
        ADOQuery1->setHeaderData(c, Qt::Horizontal, headers.at(c));
    SelectRow(0);
}

int TFrmYGSZ::RowCount() const { return ADOQuery1->rowCount(); }

void TFrmYGSZ::SelectRow(int row)
{
    if (row < 0 || row >= ADOQuery1->rowCount())
        return;
    DBGridEh3->setCurrentIndex(ADOQuery1->index(row, 0));
    DBGridEh3->selectRow(row);
}

void TFrmYGSZ::bsSkinXFormButton7Click()
{
    ResultFlag = false;
    TFrmYGSZ_TJ dlg(this);
    dlg.exec();
    if (ResultFlag)
        Inidate();
}

void TFrmYGSZ::bsSkinXFormButton8Click()
{
    const QModelIndex i = DBGridEh3->currentIndex();
    if (!i.isValid() || i.row() >= ADOQuery1->rowCount())
        return;
    const QSqlRecord r = ADOQuery1->record(i.row());
    ResultFlag = false;
    TFrmYGSZ_TJ dlg(this);
    dlg.LoadStaff(r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                  r.value(4).toString(), r.value(5).toString());
    dlg.exec();
    if (ResultFlag)
        Inidate();
}

void TFrmYGSZ::bsSkinXFormButton9Click()
{
    const QModelIndex i = DBGridEh3->currentIndex();
    if (!i.isValid() || i.row() >= ADOQuery1->rowCount())
        return;
    const qint64 id = ADOQuery1->record(i.row()).value(0).toLongLong();
    if (!ConfirmOkCancel(this, QStringLiteral("提示"), QStringLiteral("你确信要删除吗？")))
        return;
    const QString error = StaffStore::Delete(id);
    if (!error.isEmpty())
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error,
                    PromptIcon::Information);
    Inidate();
}
