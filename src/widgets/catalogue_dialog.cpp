/*
 * Provides the base of every catalogue add/modify dialog and the page-side calls that run it. The
 * constructor builds an empty body above a save and a close button and three actions; a subclass
 * fills Body() and implements the two saves. BeginModify, called before exec, moves F5 and the
 * save button from the add save to the modify save and lets LoadRow fill the bound fields.
 * Subclass saves use CheckLoaded, Refuse, Report and FinishAdd or FinishModify, which set the
 * shared ResultFlag that RunCatalogueAdd and RunCatalogueModify return after destroying the
 * dialog.
 */
#include "widgets/catalogue_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/number_fields.h"

CatalogueDialog::CatalogueDialog(QWidget* owner, const QString& caption, const char* objectName)
    : QDialog(owner)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    setModal(true);
    PrepareModalForm(this);

    auto* root = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    root->addLayout(m_body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton1 = PlainButton(QStringLiteral("保存(F5)"), "bsSkinXFormButton1", this);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("关闭(F4)"), "bsSkinXFormButton2", this);
    buttons->addWidget(bsSkinXFormButton1);
    buttons->addWidget(bsSkinXFormButton2);
    root->addLayout(buttons);

    // Action3 gets no shortcut until BeginModify, so only one action holds F5 in the window at any
    // time.
    Action1 = AddKeyAction(this, "Action1", QStringLiteral("关闭(F4)"), Qt::Key_F4);
    Action2 = AddKeyAction(this, "Action2", QStringLiteral("保存(F5)"), Qt::Key_F5);
    Action3 = new QAction(QStringLiteral("保存(F5)"), this);  // gets F5 in modify mode
    Action3->setObjectName(QStringLiteral("Action3"));
    Action3->setShortcutContext(Qt::WindowShortcut);
    connect(Action1, &QAction::triggered, this, &CatalogueDialog::Action1Execute);
    connect(Action2, &QAction::triggered, this, [this] { Action2Execute(); });
    connect(Action3, &QAction::triggered, this, [this] { Action3Execute(); });
    // The save button picks the add or modify save by mode at click time, since the mode changes
    // after construction.
    connect(bsSkinXFormButton1, &QPushButton::clicked, this, &CatalogueDialog::saveClicked);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &CatalogueDialog::Action1Execute);
}

CatalogueDialog::~CatalogueDialog() = default;

QLineEdit* CatalogueDialog::AddBoundField(QGridLayout* grid, QLineEdit* plain, const char* objectName)
{
    // The bound field shares plain's parent and grid cell and span, so it lands exactly where
    // plain was; when plain is not in grid, index is -1 and it goes to cell (0, 0) with span 1.
    auto* bound = new QLineEdit(plain->parentWidget());
    bound->setObjectName(QLatin1String(objectName));
    bound->hide();
    int index = grid->indexOf(plain);
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    if (index >= 0)
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    grid->addWidget(bound, row, column, rowSpan, columnSpan);
    m_bound.append(qMakePair(plain, bound));
    return bound;
}

void CatalogueDialog::BeginModify(const QString& originalKey)
{
    m_modify = true;
    m_key = originalKey;
    Action3->setShortcut(Qt::Key_F5);
    addAction(Action3);
    // Action2 is removed from the window before it is deleted, and stays nullptr from here on, so
    // subclasses must not use it in modify mode.
    removeAction(Action2);
    delete Action2;
    Action2 = nullptr;
    for (const auto& [plain, bound] : m_bound) {
        plain->hide();
        bound->show();
    }
    // The bound fields are shown before LoadRow fills them; when LoadRow never calls SetLoaded,
    // m_loaded stays empty and the list is marked stale.
    LoadRow();
    m_listStale = !m_loaded;  // gone before the dialog opened
}

void CatalogueDialog::saveClicked()
{
    if (m_modify)
        Action3Execute();
    else
        Action2Execute();
}

void CatalogueDialog::Action1Execute() { reject(); }

bool CatalogueDialog::Refuse(const QString& text, QWidget* focus)
{
    ShowMessage(this, QStringLiteral("错误"), text, PromptIcon::Information);
    if (focus)
        focus->setFocus();
    return false;
}

bool CatalogueDialog::Report(const SaveResult& result, QWidget* focus)
{
    // The stale mark is taken before the outcome is judged, so a refused or failed save still
    // tells the page to reload its list.
    if (result.rowChangedOrGone())
        m_listStale = true;
    if (result.ok())
        return true;
    if (result.refused())
        return Refuse(result.message, focus);
    ShowSaveFailure(this, result.message);
    return false;
}

bool CatalogueDialog::CheckLoaded(const QString& goneText)
{
    if (m_loaded)
        return true;
    ShowSaveFailure(this, goneText);
    return false;
}

void CatalogueDialog::FinishAdd()
{
    ShowMessage(this, QStringLiteral("提示"), QStringLiteral("输入成功！"), PromptIcon::Information);
    // ResultFlag is set before accept so the value is in place when exec returns to the Run call.
    ResultFlag = true;
    accept();
}

void CatalogueDialog::FinishModify()
{
    ResultFlag = true;
    accept();
}

void CatalogueDialog::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Swallowing Enter keeps QDialog from accepting the dialog or pressing a button; Escape
        // still falls through to QDialog, which rejects.
        return;  // Enter never saves
    case Qt::Key_F4:
        Action1Execute();
        return;
    case Qt::Key_F5:  // the window was not active, so the shortcut did not fire
        saveClicked();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void CatalogueDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show from the window system, such as a restore from minimised, leaves the focus where the
    // operator had it.
    if (e->spontaneous())
        return;
    // The buttons are made before the fields and so lead the focus chain: the
    // focus goes to the field shown first instead, as in every other dialog.
    QWidget* first = nullptr;
    QPoint firstAt;
    // The focusable, visible, enabled child nearest the top wins, then the leftmost on the same
    // line: of fields at (10, 40), (200, 40) and (10, 80) the one at (10, 40) is taken. Plain
    // fields hidden in modify mode fail isVisibleTo, so their bound fields win there.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == bsSkinXFormButton1 || w == bsSkinXFormButton2 || !w->isVisibleTo(this) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        const QPoint at = w->mapTo(this, QPoint(0, 0));
        if (!first || at.y() < firstAt.y() || (at.y() == firstAt.y() && at.x() < firstAt.x())) {
            first = w;
            firstAt = at;
        }
    }
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

namespace {
bool runModal(CatalogueDialog* dialog)
{
    // The dialog is deleted when this returns; ResultFlag is read into the return value before
    // that.
    std::unique_ptr<CatalogueDialog> owned(dialog);
    owned->exec();
    return ResultFlag;
}
}  // namespace

bool RunCatalogueAdd(CatalogueDialog* dialog)
{
    ResultFlag = false;
    return runModal(dialog);
}

bool RunCatalogueModify(CatalogueDialog* dialog, const QString& originalKey)
{
    std::unique_ptr<CatalogueDialog> owned(dialog);
    owned->BeginModify(originalKey);
    // ResultFlag is reset after BeginModify and just before exec, and ListStale is read before the
    // dialog is deleted.
    ResultFlag = false;
    owned->exec();
    return ResultFlag || owned->ListStale();
}

bool CheckFieldMoney(QLineEdit* edit, const QString& caption, Money* out, const QString& emptyDefault, bool wholeOnly,
                     bool mayBeNegative)
{
    QString text = edit->text();
    // Only a blank field with a non-empty default is replaced: "  " with emptyDefault "0" is read
    // as "0"; a blank field without a default goes to ReadFieldNumber as typed.
    if (text.trimmed().isEmpty() && !emptyDefault.isEmpty())
        text = emptyDefault;
    const FieldNumber n = ReadFieldNumber(text, caption, wholeOnly, mayBeNegative);
    if (!n.ok) {
        ShowMessage(edit->window(), QStringLiteral("错误"), n.error, PromptIcon::Information);
        edit->setFocus();
        return false;
    }
    *out = Money::parse(n.text);
    return true;
}

void ShowSaveFailure(QWidget* parent, const QString& error)
{
    ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error, PromptIcon::Information);
}

bool RunWrite(QWidget* parent, const QString& sql, const QVariantList& values, const QString& whatIsGone)
{
    // The write runs inside SaveInTransaction; the lambda returns an empty message, and any
    // failure it reports in r is shown.
    const SaveResult r = SaveInTransaction([&]() -> QString {
        ExecOnRow(sql, values, whatIsGone);
        return {};
    });
    if (!r.ok())
        ShowSaveFailure(parent, r.message);
    return r.ok();
}

bool ConfirmDelete(QWidget* parent)
{
    return ConfirmRemoval(parent, QStringLiteral("提示"), QStringLiteral("你确信要删除吗？"));
}
