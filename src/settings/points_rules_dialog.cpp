/*
 * A modal dialog that lists every row of the jf table and adds, modifies and deletes points rules
 * through the F2 to F5 actions, their toolbar buttons and a double click on the grid. The add box
 * and the modify box share one grid cell, and each action hides the other box before showing its
 * own. Opening the modify box reads the rule again by id and keeps the stored value and flag, so
 * that ModifyPointsRule writes only what the operator changed and can refuse a rule another
 * counter changed meanwhile. Each write is followed by load(), which keeps the list's selection.
 */
#include "settings/points_rules_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "settings/points_settings.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/form_placement.h"
#include "widgets/number_fields.h"
#include "widgets/query_grid_model.h"

namespace {
// Builds one hidden box with a value edit, the default check box and save and quit buttons. The
// widgets come back through the reference parameters, so each call fills the caller's members; the
// constructor calls it once for the add box and once for the modify box.
QGroupBox* ruleBox(QWidget* parent, const char* name, const QString& title, QLineEdit*& edit, const char* editName,
                   QCheckBox*& box, const char* boxName, QPushButton*& save, const char* saveName, QPushButton*& quit,
                   const char* quitName)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    edit = new QLineEdit(g);
    edit->setObjectName(QLatin1String(editName));
    edit->setFixedWidth(90);
    box = new QCheckBox(QStringLiteral("消费时默认的积分"), g);
    box->setObjectName(QLatin1String(boxName));
    save = PlainButton(QStringLiteral("保存"), saveName, g);
    quit = PlainButton(QStringLiteral("退出"), quitName, g);
    auto* lay = new QHBoxLayout(g);
    lay->addWidget(new QLabel(QStringLiteral("每消费"), g));
    lay->addWidget(edit);
    lay->addWidget(new QLabel(QStringLiteral("元积一分"), g));
    lay->addSpacing(12);
    lay->addWidget(box);
    lay->addStretch();
    lay->addWidget(save);
    lay->addWidget(quit);
    // Both boxes start hidden; only Action1Execute and Action2Execute show them.
    g->hide();
    return g;
}
}  // namespace

TFrmXFJF::TFrmXFJF(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmXFJF"));
    setWindowTitle(QStringLiteral("消费积分"));
    PrepareModalForm(this);
    resize(520, 380);

    auto* root = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    // Each command gets a keyboard action and a toolbar button that triggers that action, so a
    // click and its F key reach the same slot.
    auto action = [&](QAction*& a, const char* name, const QString& text, Qt::Key key) {
        a = AddKeyAction(this, name, text, key);
        QPushButton* b = PlainButton(text, name, this);
        b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        toolbar->addWidget(b);
    };
    action(Action1, "Action1", QStringLiteral("增加(F2)"), Qt::Key_F2);
    action(Action2, "Action2", QStringLiteral("修改(F3)"), Qt::Key_F3);
    action(Action3, "Action3", QStringLiteral("删除(F4)"), Qt::Key_F4);
    action(Action4, "Action4", QStringLiteral("退出(F5)"), Qt::Key_F5);
    toolbar->addStretch();
    root->addLayout(toolbar);

    DBGridEh1 = MakeReadOnlyGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    ADOQuery1 = new QueryGridModel(
        {{QStringLiteral("mr"), QStringLiteral("默认积分"),
          [](const QSqlRecord& r) -> QVariant {
              // Any value other than 0 shows as 是. This matches ReadPointsRule, which reads a NULL
              // or 0 flag as not the default.
              return r.value(QStringLiteral("mr")).toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否");
          }},
         {QStringLiteral("jf"), QStringLiteral("消费多少元积一分")}},
        this);
    DBGridEh1->setModel(ADOQuery1);
    root->addWidget(DBGridEh1, 1);

    // The two boxes lie on the same spot.
    auto* spot = new QGridLayout;
    bsSkinGroupBox1 = ruleBox(this, "bsSkinGroupBox1", QStringLiteral("增  加"), Edit1, "Edit1", bsSkinCheckRadioBox1,
                              "bsSkinCheckRadioBox1", bsSkinXFormButton5, "bsSkinXFormButton5", bsSkinXFormButton6,
                              "bsSkinXFormButton6");
    // ValidPointsRule refuses "0.00" because it is not above zero, so the add box cannot be saved
    // until a rule is typed.
    Edit1->setText(QStringLiteral("0.00"));
    bsSkinGroupBox2 = ruleBox(this, "bsSkinGroupBox2", QStringLiteral("修  改"), DBEdit1, "DBEdit1", DBCheckBox1,
                              "DBCheckBox1", bsSkinXFormButton7, "bsSkinXFormButton7", bsSkinXFormButton8,
                              "bsSkinXFormButton8");
    // Both boxes go into cell (0, 0). Because only one is ever shown at a time, they appear on the
    // same spot.
    spot->addWidget(bsSkinGroupBox1, 0, 0);
    spot->addWidget(bsSkinGroupBox2, 0, 0);
    root->addLayout(spot);

    connect(Action1, &QAction::triggered, this, &TFrmXFJF::Action1Execute);
    connect(Action2, &QAction::triggered, this, &TFrmXFJF::Action2Execute);
    connect(Action3, &QAction::triggered, this, &TFrmXFJF::Action3Execute);
    connect(Action4, &QAction::triggered, this, &TFrmXFJF::Action4Execute);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmXFJF::Action2Execute);
    connect(bsSkinXFormButton5, &QPushButton::clicked, this, &TFrmXFJF::bsSkinXFormButton5Click);
    // The quit buttons only hide their box; nothing is written.
    connect(bsSkinXFormButton6, &QPushButton::clicked, bsSkinGroupBox1, &QWidget::hide);
    connect(bsSkinXFormButton7, &QPushButton::clicked, this, &TFrmXFJF::bsSkinXFormButton7Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, bsSkinGroupBox2, &QWidget::hide);
    load();
}

void TFrmXFJF::load()
{
    // The grid's place, keyed by the id column, is taken before the query reloads and restored
    // after it.
    const ListPlace place(DBGridEh1, QStringLiteral("id"));
    ADOQuery1->Load(QStringLiteral("SELECT * FROM jf"));
    place.Restore();
}

void TFrmXFJF::Action1Execute()
{
    bsSkinGroupBox2->hide();
    bsSkinGroupBox1->show();
    Edit1->setFocus();
}

void TFrmXFJF::Action2Execute()
{
    // With no row selected, the modify box does not open.
    const int row = SelectedRow(DBGridEh1);
    if (row < 0)
        return;
    m_editedId = ADOQuery1->Value(row, QStringLiteral("id")).toLongLong();
    // The rule as stored now: the list may be older than another counter's change.
    m_goneText = PointsRuleGoneText(PointsText(ADOQuery1->Value(row, QStringLiteral("jf"))));
    // The outputs are cleared first because ReadPointsRule leaves them untouched when the row is
    // gone; otherwise values from an earlier opening would stay.
    m_loadedJf.clear();
    m_loadedDefault = false;
    m_editedGone = !ReadPointsRule(m_editedId, &m_loadedJf, &m_loadedDefault);
    DBEdit1->setText(m_editedGone ? QString() : PointsText(m_loadedJf));
    DBCheckBox1->setChecked(m_loadedDefault);
    // A rule that is gone drops off the list on reload, but the empty box still opens; its save
    // then reports m_goneText without writing.
    if (m_editedGone)
        load();
    bsSkinGroupBox1->hide();
    bsSkinGroupBox2->show();
    DBEdit1->setFocus();
}

void TFrmXFJF::Action3Execute()
{
    const int row = SelectedRow(DBGridEh1);
    if (row < 0 || !ConfirmDelete(this))
        return;
    // The gone text is for a delete that finds the row already deleted by another counter.
    RunWrite(this, QStringLiteral("DELETE FROM jf WHERE id = ?"), {ADOQuery1->Value(row, QStringLiteral("id"))},
             PointsRuleGoneText(PointsText(ADOQuery1->Value(row, QStringLiteral("jf")))));
    load();
}

void TFrmXFJF::Action4Execute() { accept(); }

void TFrmXFJF::bsSkinXFormButton5Click()
{
    const SaveResult r = AddPointsRule(NormalizeDigits(Edit1->text()).trimmed(), bsSkinCheckRadioBox1->isChecked());
    // A refusal keeps the add box open with focus on the edit, so the operator can correct the
    // value.
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("错误"), r.message, PromptIcon::Information);
        Edit1->setFocus();
        return;
    }
    if (r.failed()) {
        ShowSaveFailure(this, r.message);
        return;
    }
    // Only a successful save reloads the list and closes the box.
    ShowMessage(this, QStringLiteral("提示"), QStringLiteral("输入成功！"), PromptIcon::Information);
    load();
    bsSkinGroupBox1->hide();
}

void TFrmXFJF::bsSkinXFormButton7Click()
{
    // No row has been opened for modifying yet, so there is nothing to save.
    if (m_editedId < 0)
        return;
    if (m_editedGone) {
        ShowSaveFailure(this, m_goneText);
        return;
    }
    const SaveResult r = ModifyPointsRule(m_editedId, m_loadedJf, m_loadedDefault, NormalizeDigits(DBEdit1->text()).trimmed(),
                                          DBCheckBox1->isChecked());
    // After a conflict the list is reloaded even though the save is refused. The operator then
    // sees the stored values next to their own, still in the box.
    if (r.rowChangedOrGone())
        load();  // the list shows what is stored; the box stays as it was
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("错误"), r.message, PromptIcon::Information);
        DBEdit1->setFocus();
        return;
    }
    if (r.failed()) {
        ShowSaveFailure(this, r.message);
        return;
    }
    // Success hides the box and reloads, so the list shows the written values.
    bsSkinGroupBox2->hide();
    load();
}

void TFrmXFJF::keyPressEvent(QKeyEvent* e)
{
    // The keys also when the window is not active, so the shortcuts did not fire.
    switch (e->key()) {
    case Qt::Key_F2:
        return Action1Execute();
    case Qt::Key_F3:
        return Action2Execute();
    case Qt::Key_F4:
        return Action3Execute();
    case Qt::Key_F5:
        return Action4Execute();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;  // Enter never saves
    default:
        // All other keys keep QDialog's handling.
        QDialog::keyPressEvent(e);
    }
}
