#include "settings/staff_dialog.h"

#include <QAction>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "settings/staff_store.h"
#include "widgets/form_helpers.h"

TFrmYGSZ_TJ::TFrmYGSZ_TJ(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmYGSZ_TJ"));
    setWindowTitle(QStringLiteral("员工设置"));

    auto field = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = field("Edit1");
    Edit2 = field("Edit2");
    Edit41 = field("Edit41");
    Edit6 = field("Edit6");
    Edit7 = field("Edit7");
    bsSkinStdLabel1 = new QLabel(this);
    bsSkinStdLabel1->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    bsSkinStdLabel1->hide();

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    AddCaptioned(grid, QStringLiteral("员工姓名："), Edit1, 0, 0);
    AddCaptioned(grid, QStringLiteral("所任职务："), Edit2, 1, 0);
    AddCaptioned(grid, QStringLiteral("联系电话："), Edit41, 2, 0);
    AddCaptioned(grid, QStringLiteral("联系地址："), Edit6, 3, 0);
    AddCaptioned(grid, QStringLiteral("备          注："), Edit7, 4, 0);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton1 = PlainButton(QStringLiteral("保存(F5)"), "bsSkinXFormButton1", this);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("关闭(F4)"), "bsSkinXFormButton2", this);
    buttons->addWidget(bsSkinXFormButton1);
    buttons->addWidget(bsSkinXFormButton2);
    root->addLayout(buttons);

    Action1 = new QAction(QStringLiteral("关闭(F4)"), this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(Qt::Key_F4);
    Action2 = new QAction(QStringLiteral("保存(F5)"), this);
    Action2->setObjectName(QStringLiteral("Action2"));
    Action2->setShortcut(Qt::Key_F5);
    Action3 = new QAction(QStringLiteral("保存(F5)"), this);
    Action3->setObjectName(QStringLiteral("Action3"));
    addAction(Action1);
    addAction(Action2);
    addAction(Action3);
    connect(Action1, &QAction::triggered, this, &TFrmYGSZ_TJ::Action1Execute);
    connect(Action2, &QAction::triggered, this, &TFrmYGSZ_TJ::Action2Execute);
    connect(Action3, &QAction::triggered, this, &TFrmYGSZ_TJ::Action3Execute);
    connect(bsSkinXFormButton1, &QPushButton::clicked, Action2, &QAction::trigger);
    connect(bsSkinXFormButton2, &QPushButton::clicked, Action1, &QAction::trigger);
    resize(360, 240);
}

void TFrmYGSZ_TJ::LoadStaff(qint64 id, const QString& name, const QString& position, const QString& phone,
                            const QString& address, const QString& remark)
{
    Edit1->setText(name.trimmed());
    Edit2->setText(position.trimmed());
    Edit41->setText(phone.trimmed());
    Edit6->setText(address.trimmed());
    Edit7->setText(remark.trimmed());
    bsSkinStdLabel1->setText(QString::number(id));
    // The button and F5 now run the modify save, never the add save.
    disconnect(bsSkinXFormButton1, &QPushButton::clicked, Action2, &QAction::trigger);
    connect(bsSkinXFormButton1, &QPushButton::clicked, Action3, &QAction::trigger);
    Action2->setShortcut(QKeySequence());
    Action2->setEnabled(false);
    Action3->setShortcut(Qt::Key_F5);
}

void TFrmYGSZ_TJ::Action1Execute() { reject(); }

void TFrmYGSZ_TJ::showOutcome(const QString& refusal, const QString& error, const QString& success)
{
    if (!refusal.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), refusal, PromptIcon::Information);
        return;
    }
    if (!error.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error,
                    PromptIcon::Information);
        return;
    }
    ShowMessage(this, QStringLiteral("提示"), success, PromptIcon::Information);
    ResultFlag = true;
    accept();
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
    e.id = d->bsSkinStdLabel1->text().toLongLong();
    return e;
}
}  // namespace

void TFrmYGSZ_TJ::Action2Execute()
{
    const StaffResult r = StaffStore::Add(Read(this));
    showOutcome(r.refusal, r.error, QStringLiteral("输入成功！"));
}

void TFrmYGSZ_TJ::Action3Execute()
{
    const StaffResult r = StaffStore::Modify(Read(this));
    showOutcome(r.refusal, r.error, QStringLiteral("修改成功！"));
}

void TFrmYGSZ_TJ::keyPressEvent(QKeyEvent* event)
{
    // F5 and F4 also when the window is not the active one, so the shortcuts
    // did not fire.
    if (event->key() == Qt::Key_F5) {
        (Action3->shortcut().isEmpty() ? Action2 : Action3)->trigger();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        Action1->trigger();
        return;
    }
    QDialog::keyPressEvent(event);
}
