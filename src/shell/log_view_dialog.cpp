/*
 * Shows the operation log for a chosen date range as a read-only table. The query model is owned
 * by the dialog and set on the grid once, at construction. The first show and the query button
 * both run cxrz, which replaces the model's query with the rows from LogRows and then sets the
 * column captions and widths again. The exit button only rejects the dialog.
 */
#include "shell/log_view_dialog.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/operation_log.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmCKRZ::TFrmCKRZ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCKRZ"));
    setWindowTitle(QStringLiteral("查看日志"));
    PrepareModalForm(this);
    setModal(true);

    bsSkinDateEdit1 = TodayDateEdit("bsSkinDateEdit1", this);
    bsSkinDateEdit2 = TodayDateEdit("bsSkinDateEdit2", this);
    auto* query = PlainButton(QStringLiteral("查询"), "bsSkinXFormButton1", this);
    auto* quit = PlainButton(QStringLiteral("退出"), "bsSkinXFormButton4", this);

    // Parented to the dialog, so it is deleted with it; each reload swaps its query rather than
    // building a new model.
    ADOQueryCXRZ = new QSqlQueryModel(this);
    DBGridEh1 = MakeReadOnlyGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(ADOQueryCXRZ);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    row->addWidget(bsSkinDateEdit1);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(bsSkinDateEdit2);
    row->addWidget(query);
    row->addWidget(quit);
    row->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(row);
    root->addWidget(DBGridEh1, 1);
    resize(720, 460);

    connect(query, &QPushButton::clicked, this, &TFrmCKRZ::bsSkinXFormButton1Click);
    connect(quit, &QPushButton::clicked, this, &TFrmCKRZ::bsSkinXFormButton4Click);
}

void TFrmCKRZ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown makes the automatic load happen on the first show only; hiding and showing again
    // keeps the current rows until the operator queries.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmCKRZ::FormShow() { cxrz(); }

void TFrmCKRZ::cxrz()
{
    // LogRows takes both dates as whole days, so both edits on one day give that entire day, and a
    // start after the end gives an empty grid, not an error.
    ADOQueryCXRZ->setQuery(LogRows(bsSkinDateEdit1->date(), bsSkinDateEdit2->date()));
    // Read to the end: a statement left open would keep the connection busy.
    while (ADOQueryCXRZ->canFetchMore())
        ADOQueryCXRZ->fetchMore();
    // Column 0 is sj and column 1 is rznr, in the order the LogRows SELECT lists them.
    ADOQueryCXRZ->setHeaderData(0, Qt::Horizontal, QStringLiteral("时间"));
    ADOQueryCXRZ->setHeaderData(1, Qt::Horizontal, QStringLiteral("日志内容"));
    DBGridEh1->setColumnWidth(0, 198);
    DBGridEh1->setColumnWidth(1, 467);
}

void TFrmCKRZ::bsSkinXFormButton1Click() { cxrz(); }
void TFrmCKRZ::bsSkinXFormButton4Click() { reject(); }
