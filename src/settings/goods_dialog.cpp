/*
 * Builds the goods dialog on CatalogueDialog: plain fields Edit1 to Edit7 for adding and bound
 * fields DBEdit2 to DBEdit8, placed by AddBoundField alongside them, for modifying. LoadRow fills
 * the bound set from the sp row of OriginalKey() and records that row with SetLoaded;
 * Action3Execute hands the recorded row to ModifyGoods so only edited fields are written.
 * Action2Execute checks the plain fields and calls AddGoods. The category box lists names from
 * LoadCategoryMaps; in modify mode a chosen name becomes a code in the hidden DBEdit1, while an
 * add looks the name up only when saving.
 */
#include "settings/goods_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>

#include "data/data_module.h"
#include "data/row_write.h"
#include "widgets/dialog_hooks.h"
#include "widgets/number_fields.h"
#include "widgets/form_helpers.h"

namespace {

// Entering the field selects its whole text (after the click that put the
// caret, so the click does not undo it).
class SelectAllOnEntry : public QObject {
public:
    // The filter is parented to the edit, so it is destroyed with it.
    explicit SelectAllOnEntry(QLineEdit* edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A zero-delay timer runs the selection after the mouse press that gave focus has placed
        // the caret; selecting at once would be undone by that press.
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->selectAll(); });
        // Returning false lets the edit handle the focus event as usual.
        return false;
    }

private:
    QLineEdit* m_edit;
};

}  // namespace

TFrmPMCSZ_ADD::TFrmPMCSZ_ADD(QWidget* owner) : CatalogueDialog(owner, QStringLiteral("商品设置"), "TFrmPMCSZ_ADD")
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = NamedLineEdit("Edit1", this);
    Edit2 = NamedLineEdit("Edit2", this);
    Edit3 = NamedLineEdit("Edit3", this);
    // The numeric fields start with defaults: 0.00 for the prices and the commission, 0 for the
    // stock, 1 for the lowest discount, which the hint below reads as no discount.
    Edit4 = NamedLineEdit("Edit4", this, QStringLiteral("0.00"));
    Edit5 = NamedLineEdit("Edit5", this, QStringLiteral("0.00"));
    Edit6 = NamedLineEdit("Edit6", this, QStringLiteral("0"));
    Edit7 = NamedLineEdit("Edit7", this, QStringLiteral("1"));
    bsSkinCurrencyEdit1 = NamedLineEdit("bsSkinCurrencyEdit1", this, QStringLiteral("0.00"));
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit7, bsSkinCurrencyEdit1})
        DecimalKeyFilter(e);
    // ExitDefault gets the same text each field starts with.
    ExitDefault(Edit6, QStringLiteral("0"));
    ExitDefault(Edit7, QStringLiteral("1"));
    new SelectAllOnEntry(Edit6);
    EnterMovesFocus({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7});

    bsSkinCheckRadioBox1 = new QRadioButton(QStringLiteral("提成按比例"), this);
    bsSkinCheckRadioBox1->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    bsSkinCheckRadioBox2 = new QRadioButton(QStringLiteral("提成按金额"), this);
    bsSkinCheckRadioBox2->setObjectName(QStringLiteral("bsSkinCheckRadioBox2"));
    m_kinds = new QButtonGroup(this);
    // The button ids 1 and 2 equal the tclb values for ratio and amount; ratio is checked first,
    // matching the tclb of 1 a GoodsRow starts with.
    m_kinds->addButton(bsSkinCheckRadioBox1, 1);
    m_kinds->addButton(bsSkinCheckRadioBox2, 2);
    bsSkinCheckRadioBox1->setChecked(true);
    CommissionLabel = new QLabel(QStringLiteral("提成比例："), this);
    CommissionLabel->setObjectName(QStringLiteral("CommissionLabel"));
    PercentLabel = new QLabel(QStringLiteral("%"), this);
    PercentLabel->setObjectName(QStringLiteral("PercentLabel"));

    auto* grid = new QGridLayout;
    auto row = [&](int r, const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(w, r, 1, 1, 2);
    };
    row(0, QStringLiteral("所属类别："), ComboBox1);
    row(1, QStringLiteral("商品编号："), Edit1);
    row(2, QStringLiteral("商品名称："), Edit2);
    row(3, QStringLiteral("单        位："), Edit3);
    row(4, QStringLiteral("预设单价："), Edit4);
    row(5, QStringLiteral("进货单价："), Edit5);
    row(6, QStringLiteral("商品数量："), Edit6);
    row(7, QStringLiteral("最低打折："), Edit7);
    auto* hint = new QLabel(QStringLiteral("1为不打折，0.8为八折。"), this);
    hint->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(hint, 8, 1, 1, 2);
    auto* radios = new QHBoxLayout;
    radios->addWidget(bsSkinCheckRadioBox1);
    radios->addWidget(bsSkinCheckRadioBox2);
    radios->addStretch();
    grid->addLayout(radios, 9, 0, 1, 3);
    grid->addWidget(CommissionLabel, 10, 0);
    grid->addWidget(bsSkinCurrencyEdit1, 10, 1);
    grid->addWidget(PercentLabel, 10, 2);
    grid->setColumnMinimumWidth(1, 200);
    Body()->addLayout(grid);

    // DBEdit1 is never shown: it holds the category code of a modify, written by LoadRow and by
    // ComboBox1Change.
    DBEdit1 = NamedLineEdit("DBEdit1", this);
    DBEdit1->hide();
    DBEdit2 = AddBoundField(grid, Edit1, "DBEdit2");
    new SelectAllOnEntry(DBEdit2);
    DBEdit3 = AddBoundField(grid, Edit2, "DBEdit3");
    // The name's bound field is disabled and read-only, since ModifyGoods writes no spmc.
    DBEdit3->setEnabled(false);
    DBEdit3->setReadOnly(true);
    DBEdit4 = AddBoundField(grid, Edit3, "DBEdit4");
    DBEdit5 = AddBoundField(grid, Edit4, "DBEdit5");
    DBEdit6 = AddBoundField(grid, Edit5, "DBEdit6");
    DBEdit7 = AddBoundField(grid, Edit6, "DBEdit7");
    DBEdit8 = AddBoundField(grid, Edit7, "DBEdit8");

    // The lists are made when the dialog is, which is each time it is shown.
    m_maps = LoadCategoryMaps();
    {
        // Signals are blocked while filling so ComboBox1Change does not run; index -1 and an empty
        // edit text leave no category chosen, so an add must pick or type one.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->addItems(m_maps.names);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(QString());
    }
    // Choosing a category moves on to the code; in modify mode the choice
    // (also a typed name) sets the row's category code.
    connect(ComboBox1, &QComboBox::activated, this, [this] {
        if (!IsModify())
            Edit1->setFocus();
    });
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TFrmPMCSZ_ADD::ComboBox1Change);
    connect(m_kinds, &QButtonGroup::idClicked, this, &TFrmPMCSZ_ADD::CommissionKindClick);
}

void TFrmPMCSZ_ADD::ComboBox1Change(const QString& text)
{
    // The typed text is trimmed to match the trimmed map keys; a name no category has gives an
    // empty code.
    if (IsModify())
        DBEdit1->setText(m_maps.nameToId.value(text.trimmed()));
}

void TFrmPMCSZ_ADD::CommissionKindClick()
{
    // Also called from LoadRow, since setChecked there makes no click; the % sign shows only for a
    // ratio.
    const bool ratio = bsSkinCheckRadioBox1->isChecked();
    CommissionLabel->setText(ratio ? QStringLiteral("提成比例：") : QStringLiteral("提成金额："));
    PercentLabel->setVisible(ratio);
}

void TFrmPMCSZ_ADD::LoadRow()
{
    QSqlQuery q;
    DataModule5->OpenSql(
        QStringLiteral("SELECT id, spmc, lbid, dw, dj, jhdj, sl, dzl, tclb, tcje FROM sp WHERE id = ?"), {OriginalKey()}, q);
    // An id with no row returns before SetLoaded and leaves the fields as they were.
    if (!q.next())
        return;
    // The whole row is recorded by column name for ModifyGoods, which looks up id, lbid, dw, dj,
    // jhdj, sl, dzl, tclb and tcje, all of them in this SELECT.
    SetLoaded(RowValues(q));
    // Values are read by position: 0 id, 1 spmc, 2 lbid, 3 dw, 4 to 7 dj, jhdj, sl and dzl, 8
    // tclb, 9 tcje.
    DBEdit2->setText(q.value(0).toString());
    DBEdit3->setText(q.value(1).toString());
    DBEdit1->setText(q.value(2).toString());
    DBEdit4->setText(q.value(3).toString());
    DBEdit5->setText(FormatNumber(q.value(4).toDouble()));
    DBEdit6->setText(FormatNumber(q.value(5).toDouble()));
    DBEdit7->setText(FormatNumber(q.value(6).toDouble()));
    DBEdit8->setText(FormatNumber(q.value(7).toDouble()));
    {
        // Blocked so showing the name does not rewrite DBEdit1 through ComboBox1Change; a code no
        // category has shows an empty name while DBEdit1 keeps the code.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setEditText(m_maps.idToName.value(q.value(2).toString().trimmed()));
    }
    (q.value(8).toString().trimmed() == QLatin1String("2") ? bsSkinCheckRadioBox2 : bsSkinCheckRadioBox1)->setChecked(true);
    CommissionKindClick();
    bsSkinCurrencyEdit1->setText(FormatNumber(q.value(9).toDouble()));
}

bool TFrmPMCSZ_ADD::readCommission(GoodsRow& row)
{
    // The kind comes from the radio buttons, and the caption follows it so a refusal names the
    // field as its label reads.
    row.tclb = bsSkinCheckRadioBox2->isChecked() ? 2 : 1;
    const QString caption = row.tclb == 1 ? QStringLiteral("提成比例") : QStringLiteral("提成金额");
    return CheckFieldMoney(bsSkinCurrencyEdit1, caption, &row.tcje, QStringLiteral("0"));
}

void TFrmPMCSZ_ADD::Action2Execute()
{
    GoodsRow row;
    row.id = Edit1->text().trimmed();
    row.spmc = Edit2->text().trimmed();
    const QString category = ComboBox1->currentText().trimmed();
    // The duplicate check runs before the empty checks; AddGoods repeats it inside its
    // transaction.
    if (KeyExists("sp", "id", row.id))
        return (void)Refuse(kDuplicateGoodsCode, Edit1);
    if (category.isEmpty())
        return (void)Refuse(QStringLiteral("所属类别不能为空"), ComboBox1);
    if (row.id.isEmpty())
        return (void)Refuse(QStringLiteral("商品编号不能为空"), Edit1);
    if (row.spmc.isEmpty())
        return (void)Refuse(QStringLiteral("商品名称不能为空"), Edit2);
    // Required numeric fields in form order; the first empty one is refused with that field passed
    // to Refuse.
    const std::pair<QLineEdit*, const char*> required[] = {
        {Edit4, "预设单价不能为空"}, {Edit5, "进货单价不能为空"}, {Edit6, "商品数量不能为空"}, {Edit7, "最低打折不能为空"}};
    for (const auto& [edit, message] : required)
        if (edit->text().trimmed().isEmpty())
            return (void)Refuse(QString::fromUtf8(message), edit);
    // Texts are parsed only after every required check has passed; the chain stops at the first
    // failure, leaving later fields unread.
    if (!CheckFieldMoney(Edit4, QStringLiteral("预设单价"), &row.dj) ||
        !CheckFieldMoney(Edit5, QStringLiteral("进货单价"), &row.jhdj) ||
        !CheckFieldMoney(Edit6, QStringLiteral("商品数量"), &row.sl) ||
        !CheckFieldMoney(Edit7, QStringLiteral("最低打折"), &row.dzl) || !readCommission(row))
        return;
    row.lbid = m_maps.nameToId.value(category);  // empty for a name no category has
    // The unit is optional and stored trimmed, possibly empty.
    row.dw = Edit3->text().trimmed();
    // FinishAdd runs only when Report accepts the AddGoods result, with Edit1 as the field tied to
    // the report.
    if (Report(AddGoods(row), Edit1))
        FinishAdd();
}

void TFrmPMCSZ_ADD::Action3Execute()
{
    // CheckLoaded gets the gone text of the original code, and the save stops when it fails.
    if (!CheckLoaded(GoodsGoneText(OriginalKey())))
        return;
    GoodsRow row;
    // The code may change, as ModifyGoods keys the UPDATE by OriginalKey(); row.spmc stays empty
    // since no name is written.
    row.id = DBEdit2->text().trimmed();
    row.lbid = DBEdit1->text().trimmed();
    row.dw = DBEdit4->text().trimmed();
    // The stock comes from the database, where sales beyond it leave it below zero.
    const bool stockMayBeNegative = true;
    if (!CheckFieldMoney(DBEdit5, QStringLiteral("预设单价"), &row.dj) ||
        !CheckFieldMoney(DBEdit6, QStringLiteral("进货单价"), &row.jhdj) ||
        !CheckFieldMoney(DBEdit7, QStringLiteral("商品数量"), &row.sl, {}, false, stockMayBeNegative) ||
        !CheckFieldMoney(DBEdit8, QStringLiteral("最低打折"), &row.dzl) || !readCommission(row))
        return;
    // *Loaded() is the row LoadRow recorded; ModifyGoods compares each field with it, so a stock
    // the operator did not edit is not written.
    if (Report(ModifyGoods(OriginalKey(), *Loaded(), row), DBEdit2))
        FinishModify();
}

void RegisterGoodsDialogHooks()
{
    // The hook opens this dialog in add mode for forms outside the settings, such as the checkout.
    OpenGoodsAddDialog = [](QWidget* owner) { RunCatalogueAdd(new TFrmPMCSZ_ADD(owner)); };
}
