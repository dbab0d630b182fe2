/*
 * Runs the points settings page. It edits the general points rules, lists all goods (filtered by
 * name or code) next to the special goods that earn fixed points per item, and edits or deletes
 * special goods. On first show, inidata loads the rules and snapshots them, and the two lists are
 * filled. The rules save compares the values as loaded, as shown and as edited. Special goods
 * edits reread the stored row first, and the edit and delete calls match it by both rowid and
 * spid.
 */
#include "settings/points_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "app/prompt.h"
#include "data/data_module.h"
#include "data/goods_search.h"
#include "settings/points_rules_dialog.h"
#include "settings/points_settings.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/number_fields.h"
#include "widgets/query_grid_model.h"
#include "widgets/sql_list_model.h"

namespace {
// Makes a named line edit with an initial text and a fixed width, 90 pixels unless one is given.
QLineEdit* field(const char* name, QWidget* parent, const QString& text = {}, int width = 90)
{
    QLineEdit* e = NamedLineEdit(name, parent, text);
    e->setFixedWidth(width);
    return e;
}
}  // namespace

TFrmJFSZ::TFrmJFSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmJFSZ"));
    setWindowTitle(QStringLiteral("积分设置"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    auto* rules = new QGroupBox(QStringLiteral("普通商品积分"), this);
    auto* rl = new QGridLayout(rules);
    Edit1 = field("Edit1", rules, QStringLiteral("0.00"));
    Edit2 = field("Edit2", rules, QStringLiteral("0.00"));
    // The goods points box starts ticked; inidata unticks it only when the stored state says
    // points are off.
    bsSkinCheckRadioBox1 = new QCheckBox(QStringLiteral("启用商品消费积分"), rules);
    bsSkinCheckRadioBox1->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    bsSkinCheckRadioBox1->setChecked(true);
    bsSkinComboBox1 = new QComboBox(rules);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->addItems({QStringLiteral("会员消费时积分"), QStringLiteral("会员储值时积分")});
    bsSkinCheckRadioBox2 = new QCheckBox(QStringLiteral("启用给介绍人加积分"), rules);
    bsSkinCheckRadioBox2->setObjectName(QStringLiteral("bsSkinCheckRadioBox2"));
    bsSkinSpinEdit2 = new QSpinBox(rules);
    bsSkinSpinEdit2->setObjectName(QStringLiteral("bsSkinSpinEdit2"));
    bsSkinSpinEdit2->setRange(0, 10000);
    bsSkinSpinEdit2->setSingleStep(1);
    bsSkinXFormButton4 = PlainButton(QStringLiteral("更多..."), "bsSkinXFormButton4", rules);
    Button2 = PlainButton(QStringLiteral("保存(&S)"), "Button2", rules);
    auto line = [&](int row, int col, const QString& before, QWidget* w, const QString& after) {
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(before, rules));
        h->addWidget(w);
        h->addWidget(new QLabel(after, rules));
        h->addStretch();
        rl->addLayout(h, row, col);
    };
    line(0, 0, QStringLiteral("每消费"), Edit1, QStringLiteral("元积一分"));
    line(0, 1, QStringLiteral("会员累计消费"), Edit2, QStringLiteral("元后开始积分"));
    rl->addWidget(bsSkinCheckRadioBox1, 1, 0);
    line(1, 1, QStringLiteral("会员储值卡积分"), bsSkinComboBox1, QString());
    rl->addWidget(bsSkinCheckRadioBox2, 2, 0);
    line(2, 1, QStringLiteral("每介绍一人加"), bsSkinSpinEdit2, QStringLiteral("分"));
    auto* ruleButtons = new QHBoxLayout;
    ruleButtons->addStretch();
    ruleButtons->addWidget(bsSkinXFormButton4);
    ruleButtons->addWidget(Button2);
    rl->addLayout(ruleButtons, 3, 0, 1, 2);
    root->addWidget(rules);

    auto* special = new QGroupBox(
        QStringLiteral("商品类别设置（当启用商品积分消费时如有商品不参与积分或者商品不按价格积分按照数量积分时可以将商品添加到特殊商品里）"),
        this);
    auto* sl = new QVBoxLayout(special);
    auto* tabs = new QTabWidget(special);
    auto* tab = new QWidget(tabs);
    tabs->addTab(tab, QStringLiteral("商品项目"));
    sl->addWidget(tabs);
    auto* tl = new QHBoxLayout(tab);

    auto* goodsBox = new QGroupBox(QStringLiteral("所有商品"), tab);
    auto* gl = new QVBoxLayout(goodsBox);
    auto* search = new QHBoxLayout;
    Edit3 = field("Edit3", goodsBox, QString(), 160);
    search->addWidget(new QLabel(QStringLiteral("商品名称或编号："), goodsBox));
    search->addWidget(Edit3);
    search->addStretch();
    gl->addLayout(search);
    DBGridEh1 = MakeReadOnlyGrid(goodsBox);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The model shows the id, spmc and dj columns under the given captions, even though
    // Edit3Change selects all columns of sp.
    ADOQuery1 = new SqlListModel({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("单价")}, this,
                                 {QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("dj")});
    DBGridEh1->setModel(ADOQuery1);
    gl->addWidget(DBGridEh1, 1);
    auto* add = new QHBoxLayout;
    Edit4 = field("Edit4", goodsBox, QStringLiteral("1"), 60);
    Button1 = PlainButton(QStringLiteral("添加(&A)"), "Button1", goodsBox);
    add->addWidget(new QLabel(QStringLiteral("每消费一件积"), goodsBox));
    add->addWidget(Edit4);
    add->addWidget(new QLabel(QStringLiteral("分"), goodsBox));
    add->addStretch();
    add->addWidget(Button1);
    gl->addLayout(add);
    tl->addWidget(goodsBox, 1);

    auto* specialBox = new QGroupBox(QStringLiteral("特殊商品"), tab);
    auto* spl = new QVBoxLayout(specialBox);
    DBGridEh3 = MakeReadOnlyGrid(specialBox);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    ADOQuery2 = new QueryGridModel({{QStringLiteral("spid"), QStringLiteral("编号")},
                                    {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                                    {QStringLiteral("jf"), QStringLiteral("所得积分")}},
                                   this);
    DBGridEh3->setModel(ADOQuery2);
    spl->addWidget(DBGridEh3, 1);
    bsSkinGroupBox1 = new QGroupBox(QStringLiteral("修改积分"), specialBox);
    bsSkinGroupBox1->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto* el = new QGridLayout(bsSkinGroupBox1);
    GoodsNameLabel = new QLabel(bsSkinGroupBox1);
    GoodsNameLabel->setObjectName(QStringLiteral("GoodsNameLabel"));
    DBEdit1 = field("DBEdit1", bsSkinGroupBox1, QString(), 80);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("保存"), "bsSkinXFormButton2", bsSkinGroupBox1);
    bsSkinXFormButton3 = PlainButton(QStringLiteral("取消"), "bsSkinXFormButton3", bsSkinGroupBox1);
    el->addWidget(new QLabel(QStringLiteral("商品名称："), bsSkinGroupBox1), 0, 0);
    el->addWidget(GoodsNameLabel, 0, 1, 1, 2);
    el->addWidget(new QLabel(QStringLiteral("所得积分："), bsSkinGroupBox1), 1, 0);
    el->addWidget(DBEdit1, 1, 1);
    el->addWidget(bsSkinXFormButton2, 2, 1);
    el->addWidget(bsSkinXFormButton3, 2, 2);
    // The edit box stays hidden until bsSkinXFormButton8Click opens it, and it is hidden again on
    // save or cancel.
    bsSkinGroupBox1->hide();
    spl->addWidget(bsSkinGroupBox1);
    auto* sb = new QHBoxLayout;
    sb->addStretch();
    bsSkinXFormButton8 = PlainButton(QStringLiteral("修改"), "bsSkinXFormButton8", specialBox);
    bsSkinXFormButton9 = PlainButton(QStringLiteral("删除"), "bsSkinXFormButton9", specialBox);
    sb->addWidget(bsSkinXFormButton8);
    sb->addWidget(bsSkinXFormButton9);
    spl->addLayout(sb);
    tl->addWidget(specialBox, 1);
    root->addWidget(special, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    Button3 = PlainButton(QStringLiteral("退出(&C)"), "Button3", this);
    bottom->addWidget(Button3);
    root->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, &TFrmJFSZ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmJFSZ::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmJFSZ::Button3Click);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmJFSZ::bsSkinXFormButton2Click);
    connect(bsSkinXFormButton3, &QPushButton::clicked, this, &TFrmJFSZ::bsSkinXFormButton3Click);
    connect(bsSkinXFormButton4, &QPushButton::clicked, this, &TFrmJFSZ::bsSkinXFormButton4Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmJFSZ::bsSkinXFormButton8Click);
    connect(bsSkinXFormButton9, &QPushButton::clicked, this, &TFrmJFSZ::bsSkinXFormButton9Click);
    // Both boxes use toggled, so the dependent fields follow any change of state, including one
    // made from code.
    connect(bsSkinCheckRadioBox1, &QCheckBox::toggled, this, &TFrmJFSZ::bsSkinCheckRadioBox1Click);
    connect(bsSkinCheckRadioBox2, &QCheckBox::toggled, this, &TFrmJFSZ::bsSkinCheckRadioBox2Click);
    connect(Edit3, &QLineEdit::textChanged, this, &TFrmJFSZ::Edit3Change);
    // A double click on a goods row adds it as a special goods item, and a double click on a
    // special goods row asks to delete it.
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmJFSZ::Button1Click);
    connect(DBGridEh3, &QTableView::doubleClicked, this, &TFrmJFSZ::bsSkinXFormButton9Click);
}

// Loading waits for the first show and runs once. The empty search fills the goods list with all
// of sp before the special goods are listed.
void TFrmJFSZ::showEvent(QShowEvent* e)
{
    Tmain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    inidata();
    Edit3Change(QString());
    loadSpecialGoods();
}

// Fields change only where the stored record was found, so missing records keep the constructor
// defaults. A negative cxjfsz leaves the combo on its current item.
void TFrmJFSZ::inidata()
{
    const PointsPageState st = LoadPointsPage();
    if (st.defaultRuleFound)
        Edit1->setText(st.jf);
    if (st.thresholdFound)
        Edit2->setText(st.jfje);
    if (!st.goodsPointsOn)
        bsSkinCheckRadioBox1->setChecked(false);
    if (st.settingsRowFound) {
        if (st.cxjfsz >= 0)
            bsSkinComboBox1->setCurrentIndex(st.cxjfsz);
        bsSkinCheckRadioBox2->setChecked(st.qyjsrjf);
        bsSkinSpinEdit2->setValue(st.jsrjf.toInt());
    }
    // A box set to the state it had emits nothing: set what depends on it here.
    bsSkinCheckRadioBox1Click();
    bsSkinCheckRadioBox2Click();
    // What the save compares with: the page as loaded and as it shows it.
    m_loaded = st;
    m_shownValues = pageValues();
}

PointsPageSave TFrmJFSZ::pageValues() const
{
    PointsPageSave s;
    s.cxjfsz = bsSkinComboBox1->currentIndex();
    s.goodsPoints = bsSkinCheckRadioBox1->isChecked();
    // Digits are normalized and whitespace is trimmed, so the values compared and saved do not
    // depend on how the digits were typed.
    s.jf = NormalizeDigits(Edit1->text()).trimmed();
    s.jfje = NormalizeDigits(Edit2->text()).trimmed();
    s.referrer = bsSkinCheckRadioBox2->isChecked();
    s.jsrjf = bsSkinSpinEdit2->value();
    return s;
}

void TFrmJFSZ::bsSkinCheckRadioBox1Click()
{
    Edit1->setEnabled(bsSkinCheckRadioBox1->isChecked());
    Edit2->setEnabled(bsSkinCheckRadioBox1->isChecked());
}

// The referrer points field is usable only while its box is ticked.
void TFrmJFSZ::bsSkinCheckRadioBox2Click() { bsSkinSpinEdit2->setEnabled(bsSkinCheckRadioBox2->isChecked()); }

// An empty prefix lists every item in sp. Otherwise byName picks a LIKE match on spmc or on id,
// and LikePrefix turns the prefix into a pattern that the ESCAPE clause reads with backslash as
// its escape.
void TFrmJFSZ::Edit3Change(const QString& text)
{
    const GoodsSearchRule rule = NameOrCodeRule(text);
    if (rule.prefix.isEmpty())
        ADOQuery1->Load(QStringLiteral("SELECT * FROM sp"));
    else
        ADOQuery1->Load(rule.byName ? QStringLiteral("SELECT * FROM sp WHERE spmc LIKE ? ESCAPE '\\'")
                                    : QStringLiteral("SELECT * FROM sp WHERE id LIKE ? ESCAPE '\\'"),
                        {LikePrefix(rule.prefix)});
    // The first row is selected after each reload, so the add button has a row to work on.
    SelectFirstRow(DBGridEh1);
}

// Reloads the special goods list and restores the selection.
void TFrmJFSZ::loadSpecialGoods()
{
    // A row of tssp is its rowid and goods together (the table has no key).
    const ListPlace place(DBGridEh3, [this](int row) {
        return QVariant(QVariantList{ADOQuery2->Value(row, QStringLiteral("rid")),
                                     ADOQuery2->Value(row, QStringLiteral("spid"))});
    });
    ADOQuery2->Load(QStringLiteral("SELECT rowid AS rid, spid, spmc, jm, lbid, dj, jf FROM tssp"));
    place.Restore();
}

void TFrmJFSZ::Button2Click()
{
    const PointsPageSave s = pageValues();
    // Only what the save writes is checked, and all of it before anything is written.
    if (SavesDefaultRule(s) && !ValidPointsRule(s.jf)) {
        ShowMessage(this, QStringLiteral("错误"), kBadPointsRule, PromptIcon::Information);
        Edit1->setFocus();
        return;
    }
    Money threshold;
    if (SavesThreshold(s) && !CheckFieldMoney(Edit2, QStringLiteral("会员累计消费"), &threshold))
        return;
    const SaveResult r = SavePointsPage(m_loaded, m_shownValues, s);
    // A refused save shows its own message, while a failed one goes through ShowSaveFailure; in
    // both cases the page is left as the user edited it.
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("错误"), r.message, PromptIcon::Information);
        return;
    }
    if (r.failed()) {
        ShowSaveFailure(this, r.message);
        return;
    }
    ShowMessage(this, QStringLiteral("正确"), QStringLiteral("修改成功"), PromptIcon::Information);
    // After success the page is reloaded from the stores, which also replaces both snapshots.
    inidata();
}

// Adds the selected goods item as a special goods item, using the points in Edit4.
void TFrmJFSZ::Button1Click()
{
    const int row = SelectedRow(DBGridEh1);
    if (row < 0)
        return;
    Money points;
    if (!CheckFieldMoney(Edit4, QStringLiteral("每消费一件积分"), &points, {}, true))
        return;
    const QString id = ADOQuery1->Value(row, QStringLiteral("id")).toString();
    // Only the whole part of the entered value is passed as the points, and the list is reloaded
    // whether the add worked or not.
    const SaveResult r = AddSpecialGoods(id, points.wholePart());
    if (!r.ok())
        ShowSaveFailure(this, r.message);
    loadSpecialGoods();
}

// Opens the edit box on the selected special goods row. It stores the rowid, the spid and the
// points read back from the store, which the later save uses to detect changes.
void TFrmJFSZ::bsSkinXFormButton8Click()
{
    const int row = SelectedRow(DBGridEh3);
    if (row < 0)
        return;
    m_editedRowId = ADOQuery2->Value(row, QStringLiteral("rid")).toLongLong();
    m_editedSpid = ADOQuery2->Value(row, QStringLiteral("spid")).toString();
    // The row as stored now: the list may be older than another counter's change.
    QString name;
    m_loadedPoints.clear();
    // If the row cannot be read back, it is marked gone, its points field is left empty and the
    // list is reloaded so the missing row disappears.
    m_editedGone = !ReadSpecialGoods(m_editedRowId, m_editedSpid, &name, &m_loadedPoints);
    GoodsNameLabel->setText(name);
    DBEdit1->setText(m_editedGone ? QString() : PointsText(m_loadedPoints));
    if (m_editedGone)
        loadSpecialGoods();
    bsSkinGroupBox1->show();
    DBEdit1->setFocus();
}

// A negative m_editedRowId means no edit is in progress, so the click does nothing.
void TFrmJFSZ::bsSkinXFormButton2Click()
{
    if (m_editedRowId < 0)
        return;
    if (m_editedGone) {
        ShowSaveFailure(this, SpecialGoodsGoneText(m_editedSpid));
        return;
    }
    Money points;
    if (!CheckFieldMoney(DBEdit1, QStringLiteral("所得积分"), &points, {}, true))
        return;
    // The points read when the edit began are passed with the new value, so ModifySpecialGoods can
    // tell whether the stored row changed in between.
    const SaveResult r = ModifySpecialGoods(m_editedRowId, m_editedSpid, m_loadedPoints, points.wholePart());
    if (r.rowChangedOrGone())
        loadSpecialGoods();  // the list shows what is stored; the box stays as it was
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("错误"), r.message, PromptIcon::Information);
        return;
    }
    if (r.failed()) {
        ShowSaveFailure(this, r.message);
        return;
    }
    // Only after success is the box closed and the edit state reset.
    bsSkinGroupBox1->hide();
    m_editedRowId = -1;
    loadSpecialGoods();
}

// Cancelling writes nothing; it only closes the box and ends the edit.
void TFrmJFSZ::bsSkinXFormButton3Click()
{
    bsSkinGroupBox1->hide();
    m_editedRowId = -1;
}

void TFrmJFSZ::bsSkinXFormButton9Click()
{
    const int row = SelectedRow(DBGridEh3);
    if (row < 0 || !ConfirmDelete(this))
        return;
    // Matching both rowid and spid means a row whose rowid now holds other goods is left alone.
    // The gone text names the spid for the case where no row matches.
    RunWrite(this, QStringLiteral("DELETE FROM tssp WHERE rowid = ? AND spid = ?"),
             {ADOQuery2->Value(row, QStringLiteral("rid")), ADOQuery2->Value(row, QStringLiteral("spid"))},
             SpecialGoodsGoneText(ADOQuery2->Text(row, QStringLiteral("spid"))));
    // The list is reloaded after every delete attempt, so it shows what is stored.
    loadSpecialGoods();
}

void TFrmJFSZ::bsSkinXFormButton4Click()
{
    // The rules dialog runs modally and is destroyed when the function returns.
    std::unique_ptr<TFrmXFJF> dialog(new TFrmXFJF(this));
    dialog->exec();
}

// Exiting destroys the page once control returns to the event loop.
void TFrmJFSZ::Button3Click() { deleteLater(); }
