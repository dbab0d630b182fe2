/*
 * Builds the operator editor and runs its save. The constructor lays out number, name and two
 * masked password fields, plus one checkable list item per RightKeys entry, in key order.
 * LoadOperator, called before the dialog is shown, switches to modify mode and records the stored
 * number and name. FormShow, run on the first show only, sets EditMode and ticks the stored
 * rights. Action1Execute packs fields, loaded values and ticks into an OperatorEdit for
 * OperatorStore::Save; F5, F4 and both buttons route to Action1Execute and Action2Execute.
 */
#include "settings/operator_dialog.h"

#include <QKeyEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "settings/operator_store.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/number_fields.h"

namespace {
QLineEdit* field(const char* name, QWidget* parent, bool masked = false)
{
    QLineEdit* e = NamedLineEdit(name, parent);
    if (masked) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return e;
}
}  // namespace

TFrmGLYSZ::TFrmGLYSZ(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmGLYSZ"));
    setWindowTitle(QStringLiteral("管理员设置"));
    PrepareModalForm(this);

    auto* root = new QVBoxLayout(this);
    auto* user = new QGroupBox(QStringLiteral("用户信息"), this);
    auto* grid = new QGridLayout(user);
    Edit1 = field("Edit1", user);
    Edit2 = field("Edit2", user);
    Edit3 = field("Edit3", user, true);
    Edit4 = field("Edit4", user, true);
    AddCaptioned(grid, QStringLiteral("编        号："), Edit1, 0, 0);
    AddCaptioned(grid, QStringLiteral("用  户  名："), Edit2, 1, 0);
    AddCaptioned(grid, QStringLiteral("密        码："), Edit3, 2, 0);
    AddCaptioned(grid, QStringLiteral("确认密码："), Edit4, 3, 0);
    root->addWidget(user);

    auto* rightsBox = new QGroupBox(QStringLiteral("操作权限"), this);
    auto* rl = new QVBoxLayout(rightsBox);
    bsSkinCheckListBox1 = new QListWidget(rightsBox);
    bsSkinCheckListBox1->setObjectName(QStringLiteral("bsSkinCheckListBox1"));
    // Item i stands for right key i; FormShow and Action1Execute both rely on this index match.
    for (const RightKey& k : RightKeys) {
        auto* item = new QListWidgetItem(QString::fromUtf8(k.caption), bsSkinCheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // Top-to-bottom flow with wrapping in 150×20 cells lays the rights out in columns that fill
    // the box height.
    bsSkinCheckListBox1->setFlow(QListView::TopToBottom);
    bsSkinCheckListBox1->setWrapping(true);
    bsSkinCheckListBox1->setResizeMode(QListView::Adjust);
    bsSkinCheckListBox1->setGridSize(QSize(150, 20));
    bsSkinCheckListBox1->setMinimumHeight(260);
    bsSkinCheckRadioBox1 = new QCheckBox(QStringLiteral("全选"), rightsBox);
    bsSkinCheckRadioBox1->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    rl->addWidget(bsSkinCheckListBox1, 1);
    rl->addWidget(bsSkinCheckRadioBox1);
    root->addWidget(rightsBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton2 = PlainButton(QStringLiteral("保存(F5)"), "bsSkinXFormButton2", this);
    bsSkinXFormButton8 = PlainButton(QStringLiteral("退出(F4)"), "bsSkinXFormButton8", this);
    buttons->addWidget(bsSkinXFormButton2);
    buttons->addWidget(bsSkinXFormButton8);
    root->addLayout(buttons);

    AddKeyAction(this, "Action1", QStringLiteral("保存(F5)"), Qt::Key_F5, [this] { Action1Execute(); });
    AddKeyAction(this, "Action2", QStringLiteral("退出(F4)"), Qt::Key_F4, [this] { Action2Execute(); });
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmGLYSZ::Action1Execute);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmGLYSZ::Action2Execute);
    connect(bsSkinCheckRadioBox1, &QCheckBox::clicked, this, &TFrmGLYSZ::bsSkinCheckRadioBox1Click);

    EnterMovesFocus({Edit1, Edit2, Edit3, Edit4, bsSkinXFormButton2});
    const QList<QWidget*> order{Edit1, Edit2, Edit3, Edit4, bsSkinCheckListBox1, bsSkinCheckRadioBox1,
                                bsSkinXFormButton2, bsSkinXFormButton8};
    // Chains each widget to the next, so Tab follows the list order above.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    resize(520, 560);
}

void TFrmGLYSZ::LoadOperator(const QString& id)
{
    // Modify mode holds even when the row is missing: a missing name sets m_gone, so the save
    // refuses at once, and m_listStale, so the caller knows its list is out of date.
    m_modify = true;
    LoadedOperatorId = id.trimmed();
    const std::optional<QString> name = OperatorStore::StoredName(LoadedOperatorId);
    m_gone = !name;
    m_listStale = m_gone;
    LoadedOperatorName = name.value_or(QString()).trimmed();
    Edit1->setText(m_gone ? QString() : LoadedOperatorId);
    Edit2->setText(LoadedOperatorName);
    Edit3->clear();
    Edit4->clear();
    // The built-in admin keeps its number, name and rights: the disabled list later makes
    // writeRights false.
    if (OperatorStore::IsBuiltInAdmin(LoadedOperatorName)) {
        Edit1->setEnabled(false);
        Edit2->setEnabled(false);
        bsSkinCheckListBox1->setEnabled(false);
        bsSkinCheckRadioBox1->setEnabled(false);
    }
}

void TFrmGLYSZ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs FormShow once, on the first show only; LoadOperator must come before it, since FormShow
    // reads m_modify.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmGLYSZ::FormShow()
{
    EditMode = QStringLiteral("0");
    if (!m_modify) {
        Edit1->setFocus();
        return;
    }
    EditMode = QStringLiteral("1");
    LoadedRights = OperatorStore::LoadRights(LoadedOperatorId);
    // Bounded by both counts: if fewer rights are loaded than there are items, the remaining items
    // stay unchecked.
    for (int i = 0; i < bsSkinCheckListBox1->count() && i < LoadedRights.size(); ++i)
        bsSkinCheckListBox1->item(i)->setCheckState(LoadedRights.at(i) ? Qt::Checked : Qt::Unchecked);
    (Edit1->isEnabled() ? Edit1 : Edit3)->setFocus();
}

void TFrmGLYSZ::bsSkinCheckRadioBox1Click()
{
    // The select-all box sets every item to its own new state, ticked or cleared.
    const Qt::CheckState s = bsSkinCheckRadioBox1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < bsSkinCheckListBox1->count(); ++i)
        bsSkinCheckListBox1->item(i)->setCheckState(s);
}

void TFrmGLYSZ::Action1Execute()
{
    // A row gone on opening is refused before any field check.
    if (m_gone) {
        ShowSaveFailure(this, OperatorStore::OperatorGoneText(LoadedOperatorId));
        return;
    }
    OperatorEdit e;
    e.modify = EditMode == QLatin1String("1");
    e.loadedId = LoadedOperatorId;
    e.loadedName = LoadedOperatorName;
    e.loadedRights = LoadedRights;
    e.id = Edit1->text();
    e.name = Edit2->text();
    e.password = Edit3->text();
    e.confirmation = Edit4->text();
    // A disabled list (admin) leaves the stored rights as they are.
    e.writeRights = bsSkinCheckListBox1->isEnabled();
    for (int i = 0; i < bsSkinCheckListBox1->count(); ++i)
        e.rights << (bsSkinCheckListBox1->item(i)->checkState() == Qt::Checked);
    const SaveResult r = OperatorStore::Save(e);
    // The list is marked stale whenever the row proved changed or gone, even if the save was then
    // refused or failed.
    if (r.rowChangedOrGone())
        m_listStale = true;
    // A refusal shows the check's message as information; any other non-ok result goes to
    // ShowSaveFailure.
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("错误"), r.message, PromptIcon::Information);
        return;
    }
    if (!r.ok()) {
        ShowSaveFailure(this, r.message);
        return;
    }
    // ResultFlag is set only here, just before the dialog closes as accepted.
    ResultFlag = true;
    accept();
}

void TFrmGLYSZ::Action2Execute() { reject(); }

void TFrmGLYSZ::keyPressEvent(QKeyEvent* event)
{
    // Keys that SaveOrCloseKey does not take go on to the default dialog handling.
    if (!SaveOrCloseKey(event, [this] { Action1Execute(); }, [this] { Action2Execute(); }))
        QDialog::keyPressEvent(event);
}
