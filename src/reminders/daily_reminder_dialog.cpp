/*
 * Shows the member reminders flagged due (richtime 1) in a read-only grid and lets the operator
 * switch the start-up pop-up on or off. The list is loaded once, in the constructor; Listed
 * reports whether that load succeeded. The instance registers itself in the global FrmMRTX and
 * clears it on destruction, but only while it is still the registered one.
 */
#include "reminders/daily_reminder_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include "widgets/sql_list_model.h"
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "reminders/reminder_store.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

TFrmMRTX::TFrmMRTX(QWidget* owner) : QDialog(owner)
{
    PrepareModalForm(this);
    setObjectName(QStringLiteral("TFrmMRTX"));
    setWindowTitle(QStringLiteral("每日提醒"));
    auto* root = new QVBoxLayout(this);

    // The due list as the last computation left it (richtime 1, members only).
    m_model = new SqlListModel({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("提醒方式"),
                                QStringLiteral("提醒内容"), QStringLiteral("联系电话")},
                               this);
    // The INNER JOIN drops reminders whose card has no member row; rows follow tx.id.
    m_listed = m_model->Load(QStringLiteral("SELECT a.hykh, a.hyxm, b.txfsmc, b.txnr, a.yddh "
                                 "FROM hyxx a INNER JOIN tx b ON a.hykh = b.hykh "
                                 "WHERE b.richtime = 1 ORDER BY b.id"));
    DBGridEh1 = MakeReadOnlyGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    DBGridEh1->setColumnWidth(0, 100);
    DBGridEh1->setColumnWidth(3, 200);
    root->addWidget(DBGridEh1, 1);

    auto* row = new QHBoxLayout;
    bsSkinCheckRadioBox8 = new QCheckBox(QStringLiteral("每次运行显示"), this);
    bsSkinCheckRadioBox8->setObjectName(QStringLiteral("bsSkinCheckRadioBox8"));
    bsSkinCheckRadioBox8->setChecked(true);  // ticked at every opening; writes nothing
    row->addWidget(bsSkinCheckRadioBox8);
    row->addStretch();
    auto* close = PlainButton(QStringLiteral("关闭（F4）"), "bsSkinXFormButton1", this);
    row->addWidget(close);
    root->addLayout(row);

    AddKeyAction(this, "Action2", QStringLiteral("关闭（F4）"), Qt::Key_F4, [this] { Action2Execute(); });
    connect(close, &QPushButton::clicked, this, &TFrmMRTX::Action2Execute);
    connect(bsSkinCheckRadioBox8, &QCheckBox::clicked, this, &TFrmMRTX::bsSkinCheckRadioBox8Click);
    resize(640, 360);
    // Each new instance replaces the previous pointer; the destructor's check keeps an older
    // instance from clearing a newer one's registration.
    FrmMRTX = this;
}

TFrmMRTX::~TFrmMRTX()
{
    if (FrmMRTX == this)
        FrmMRTX = nullptr;
}

void TFrmMRTX::bsSkinCheckRadioBox8Click(bool checked)
{
    // The click has already toggled the box, so checked is the new value being stored.
    const QString error = SetDailyPopupSwitch(checked);
    if (error.isEmpty())
        return;
    // The box shows what is stored: the click did not change it.
    bsSkinCheckRadioBox8->setChecked(!checked);
    ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error, PromptIcon::Information);
}

// Closing is a reject; the dialog hands back no result.
void TFrmMRTX::Action2Execute() { reject(); }
