/*
 * Builds the reminder centre's three dialogs. ReminderEditBase lays out the card, name, text and
 * mode combo above a QStackedWidget with one panel per timing mode. The mode combo's index picks
 * the panel, and input() gathers every widget into a ReminderInput with mode = index + 1.
 * TFrmTJTXNR adds a member search whose overlay grid fills the card labels, then saves through
 * AddReminder. TFrmXGTXNR is filled by LoadReminder or Prefill, keeps what it showed in m_shown,
 * and saves through ModifyReminder against that record. TFrmTXNRGL builds a ReminderFilter. Each
 * dialog reports back through the shared ResultFlag and ResultText, and the filter also through
 * ReminderFilterResult.
 */
#include "reminders/reminder_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"
#include "widgets/sql_list_model.h"

namespace {

void PlainDialogFlags(QDialog* d) { PrepareModalForm(d); }

// The items are "1" to "last", so item index i holds i + 1; input() and Prefill both rely on this,
// e.g. day 15 is index 14. A last below 1 gives an empty list.
QComboBox* NumberList(QWidget* parent, const char* name, int last)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (int i = 1; i <= last; ++i)
        c->addItem(QString::number(i));
    return c;
}

// The buttons 保存(F5) (btnSave) and 关闭（F4） (btnClose) at the right of a
// row added to root, with the actions Action1 (F5) and Action2 (F4); both
// ways run save and close.
std::pair<QPushButton*, QPushButton*> AddSaveCloseRow(QDialog* d, QBoxLayout* root, const std::function<void()>& save,
                                                      const std::function<void()>& close)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* saveButton = PlainButton(QStringLiteral("保存(F5)"), "btnSave", d);
    auto* closeButton = PlainButton(QStringLiteral("关闭（F4）"), "btnClose", d);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    root->addLayout(buttons);
    QObject::connect(saveButton, &QPushButton::clicked, d, save);
    QObject::connect(closeButton, &QPushButton::clicked, d, close);
    AddKeyAction(d, "Action1", QStringLiteral("保存(F5)"), Qt::Key_F5, save);
    AddKeyAction(d, "Action2", QStringLiteral("关闭（F4）"), Qt::Key_F4, close);
    // Both buttons are returned so callers can keep them; the filter dialog does not use them.
    return {saveButton, closeButton};
}

// The order follows mode numbers 1 to 5, because input() takes mode = combo index + 1. The add
// dialog takes only the first four, so birthday cannot be chosen there.
const char* const kModeItems[5] = {"1：一次性", "2：每周", "3：每月", "4：每年", "5：生日提醒"};
// Index 0 is Monday; weekBoxes and the week flags follow the same order.
const char* const kWeekdays[7] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"};

}  // namespace

// --- shared add/modify ------------------------------------------------------------

ReminderEditBase::ReminderEditBase(QWidget* owner, int modes) : QDialog(owner)
{
    PlainDialogFlags(this);
    m_root = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    m_root->addLayout(m_fields);

    lblCardNo = new QLabel(this);
    lblCardNo->setObjectName(QStringLiteral("lblCardNo"));
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    bsSkinEdit2 = new QLineEdit(this);
    bsSkinEdit2->setObjectName(QStringLiteral("bsSkinEdit2"));
    bsSkinComboBox8 = new QComboBox(this);
    bsSkinComboBox8->setObjectName(QStringLiteral("bsSkinComboBox8"));
    // The first modes items are taken from kModeItems.
    for (int i = 0; i < modes; ++i)
        bsSkinComboBox8->addItem(QString::fromUtf8(kModeItems[i]));
    AddCaptioned(m_fields, QStringLiteral("会员卡号："), lblCardNo, 0, 0);
    AddCaptioned(m_fields, QStringLiteral("会员姓名："), lblName, 0, 2);
    AddCaptioned(m_fields, QStringLiteral("提醒内容："), bsSkinEdit2, 1, 0);
    AddCaptioned(m_fields, QStringLiteral("提醒方式："), bsSkinComboBox8, 2, 0);
    m_fields->setColumnStretch(1, 1);
    m_fields->setColumnStretch(3, 1);

    // The mode panels lie at one spot; the stack shows one at a time.
    modePanels = new QStackedWidget(this);
    modePanels->setObjectName(QStringLiteral("modePanels"));
    // Each group box becomes the next stack page, so pages follow creation order: once 0, weekly
    // 1, monthly 2, yearly 3, birthday 4. This matches the mode combo's indexes.
    const auto panel = [this](const char* name, const QString& title) {
        auto* g = new QGroupBox(title, modePanels);
        g->setObjectName(QLatin1String(name));
        modePanels->addWidget(g);
        auto* row = new QHBoxLayout(g);
        return row;
    };
    QHBoxLayout* once = panel("bsSkinGroupBox1", QStringLiteral("一次性提醒"));
    bsSkinDateEdit1 = TodayDateEdit("bsSkinDateEdit1", this);
    once->addWidget(new QLabel(QStringLiteral("提醒时间："), this));
    once->addWidget(bsSkinDateEdit1);
    once->addWidget(new QLabel(QStringLiteral("日提醒会员"), this));
    once->addStretch();

    auto* weekRow = panel("bsSkinGroupBox2", QStringLiteral("每周提醒"));
    for (int i = 0; i < 7; ++i) {
        weekBoxes[i] = new QCheckBox(QString::fromUtf8(kWeekdays[i]), this);
        weekBoxes[i]->setObjectName(QStringLiteral("bsSkinCheckRadioBox%1").arg(i + 1));
        weekRow->addWidget(weekBoxes[i]);
    }

    auto* monthRow = panel("bsSkinGroupBox3", QStringLiteral("每月提醒"));
    bsSkinComboBox1 = NumberList(this, "bsSkinComboBox1", 31);
    monthRow->addWidget(new QLabel(QStringLiteral("每月的"), this));
    monthRow->addWidget(bsSkinComboBox1);
    monthRow->addWidget(new QLabel(QStringLiteral("号提醒会员"), this));
    monthRow->addStretch();

    auto* yearRow = panel("bsSkinGroupBox4", QStringLiteral("每年提醒"));
    bsSkinComboBox2 = NumberList(this, "bsSkinComboBox2", 12);
    bsSkinComboBox3 = NumberList(this, "bsSkinComboBox3", 31);
    yearRow->addWidget(new QLabel(QStringLiteral("每年的"), this));
    yearRow->addWidget(bsSkinComboBox2);
    yearRow->addWidget(new QLabel(QStringLiteral("月"), this));
    yearRow->addWidget(bsSkinComboBox3);
    yearRow->addWidget(new QLabel(QStringLiteral("号提醒会员"), this));
    yearRow->addStretch();

    // The birthday panel and bsSkinDateEdit2 exist only with 5 modes; in the add dialog
    // bsSkinDateEdit2 stays null.
    if (modes == 5) {
        auto* birthRow = panel("bsSkinGroupBox5", QStringLiteral("生日提醒"));
        bsSkinDateEdit2 = TodayDateEdit("bsSkinDateEdit2", this);
        bsSkinDateEdit2->setReadOnly(true);
        bsSkinDateEdit2->setCalendarPopup(false);
        bsSkinDateEdit2->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The special text is shown while the date equals the minimum, so setting the minimum date
        // next makes the field look empty.
        bsSkinDateEdit2->setSpecialValueText(QStringLiteral(" "));
        bsSkinDateEdit2->setMinimumDate(QDate(1753, 1, 1));
        bsSkinDateEdit2->setDate(bsSkinDateEdit2->minimumDate());  // empty until a birthday is known
        birthRow->addWidget(new QLabel(QStringLiteral("出生日期："), this));
        birthRow->addWidget(bsSkinDateEdit2);
        birthRow->addStretch();
    }
    m_root->addWidget(modePanels);

    // The lambdas call the virtual handlers when a button is pressed, after construction is done,
    // so the subclass's override runs.
    std::tie(btnSave, btnClose) =
        AddSaveCloseRow(this, m_root, [this] { Action1Execute(); }, [this] { Action2Execute(); });

    connect(bsSkinComboBox8, &QComboBox::currentIndexChanged, this, &ReminderEditBase::bsSkinComboBox8Change);
    // The day and month combos are connected too, but the slot only selects the panel for the mode
    // index, so a day or month change leaves the panel as it is.
    connect(bsSkinComboBox1, &QComboBox::currentIndexChanged, this, &ReminderEditBase::bsSkinComboBox8Change);
    connect(bsSkinComboBox2, &QComboBox::currentIndexChanged, this, &ReminderEditBase::bsSkinComboBox8Change);
    connect(bsSkinComboBox3, &QComboBox::currentIndexChanged, this, &ReminderEditBase::bsSkinComboBox8Change);
    // Run once so the page shown matches the combo's starting index.
    bsSkinComboBox8Change();
}

void ReminderEditBase::bsSkinComboBox8Change()
{
    const int i = bsSkinComboBox8->currentIndex();
    // An index of -1 (empty combo) or one beyond the panels leaves the page as it is.
    if (i >= 0 && i < modePanels->count())
        modePanels->setCurrentIndex(i);
}

ReminderInput ReminderEditBase::input() const
{
    ReminderInput in;
    in.cardNo = TrimBlanks(lblCardNo->text());
    // e.g. "3：每月" at index 2 gives mode 3. The values of every panel are read, whichever mode is
    // chosen.
    in.mode = bsSkinComboBox8->currentIndex() + 1;
    in.date = bsSkinDateEdit1->date();
    for (int i = 0; i < 7; ++i)
        in.week[i] = weekBoxes[i]->isChecked();
    in.monthDay = bsSkinComboBox1->currentIndex() + 1;
    in.month = bsSkinComboBox2->currentIndex() + 1;
    in.day = bsSkinComboBox3->currentIndex() + 1;
    in.text = bsSkinEdit2->text();
    return in;
}

void ReminderEditBase::keyPressEvent(QKeyEvent* e)
{
    // Enter never saves.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Keys SaveOrCloseKey does not handle go to QDialog.
    if (!SaveOrCloseKey(e, [this] { Action1Execute(); }, [this] { Action2Execute(); }))
        QDialog::keyPressEvent(e);
}

// --- add ----------------------------------------------------------------------------

TFrmTJTXNR::TFrmTJTXNR(QWidget* owner) : ReminderEditBase(owner, 4)
{
    setObjectName(QStringLiteral("TFrmTJTXNR"));
    setWindowTitle(QStringLiteral("添加提醒内容"));

    auto* searchRow = new QHBoxLayout;
    bsSkinEdit1 = new QLineEdit(this);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    auto* search = PlainButton(QStringLiteral("查询(Ctrl+F)"), "btnSearch", this);
    searchRow->addWidget(new QLabel(QStringLiteral("请输入会员编号或姓名"), this));
    searchRow->addWidget(bsSkinEdit1, 1);
    searchRow->addWidget(search);
    // Index 0 puts the search row above the fields.
    m_root->insertLayout(0, searchRow);

    // The member search panel lies over the upper part of the dialog.
    bsSkinPanel5 = new QFrame(this);
    bsSkinPanel5->setObjectName(QStringLiteral("bsSkinPanel5"));
    bsSkinPanel5->setFrameShape(QFrame::StyledPanel);
    bsSkinPanel5->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(bsSkinPanel5);
    DBGridEh1 = MakeReadOnlyGrid(bsSkinPanel5);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The model is attached to the grid only at the first search.
    m_members = new SqlListModel(
        {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("联系电话"), QStringLiteral("其他信息")}, this);
    panelLayout->addWidget(DBGridEh1, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    bsSkinXFormButton7 = PlainButton(QStringLiteral("确定"), "bsSkinXFormButton7", bsSkinPanel5);
    bsSkinXFormButton8 = PlainButton(QStringLiteral("关闭"), "bsSkinXFormButton8", bsSkinPanel5);
    panelButtons->addWidget(bsSkinXFormButton7);
    panelButtons->addWidget(bsSkinXFormButton8);
    panelLayout->addLayout(panelButtons);
    bsSkinPanel5->hide();

    connect(search, &QPushButton::clicked, this, &TFrmTJTXNR::Action3Execute);
    connect(bsSkinEdit1, &QLineEdit::returnPressed, this, &TFrmTJTXNR::Action3Execute);
    connect(bsSkinXFormButton7, &QPushButton::clicked, this, &TFrmTJTXNR::bsSkinXFormButton7Click);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TFrmTJTXNR::bsSkinXFormButton7Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmTJTXNR::bsSkinXFormButton8Click);
    AddKeyAction(this, "Action3", QStringLiteral("查询(Ctrl+F)"), QKeySequence(Qt::CTRL | Qt::Key_F),
                 [this] { Action3Execute(); });
    resize(560, 300);
}

void TFrmTJTXNR::Action3Execute()
{
    // The condition comes from the typed text; with an empty where clause, every member is listed.
    const SqlCondition c = MemberSearchCondition(bsSkinEdit1->text());
    QString sql = QStringLiteral("SELECT hykh, hyxm, yddh, qtxx FROM hyxx");
    if (!c.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.where;
    sql += QStringLiteral(" ORDER BY hykh");
    if (!m_members->Load(sql, c.values))
        ShowMessage(this, QStringLiteral("错误"), kListNotReadText, PromptIcon::Information);
    // The model is attached on the first search only.
    if (DBGridEh1->model() != m_members)
        DBGridEh1->setModel(m_members);
    if (m_members->rowCount() > 0)
        DBGridEh1->setCurrentIndex(m_members->index(0, 0));
    // The panel starts 4 pixels below the search field and is at least 120 high; e.g. a dialog
    // height of 300 and top 40 give max(120, 300 − 40 − 48) = 212.
    const int top = bsSkinEdit1->geometry().bottom() + 4;
    bsSkinPanel5->setGeometry(8, top, width() - 16, std::max(120, height() - top - 48));
    bsSkinPanel5->show();
    bsSkinPanel5->raise();
}

void TFrmTJTXNR::bsSkinXFormButton7Click()
{
    const QModelIndex cur = DBGridEh1->currentIndex();
    if (!DBGridEh1->model() || !cur.isValid())
        return;
    // Columns 0 and 1 of the chosen row are hykh and hyxm, the card number and name.
    lblCardNo->setText(TrimBlanks(m_members->index(cur.row(), 0).data().toString()));
    lblName->setText(TrimBlanks(m_members->index(cur.row(), 1).data().toString()));
    bsSkinPanel5->hide();
}

void TFrmTJTXNR::bsSkinXFormButton8Click() { bsSkinPanel5->hide(); }

void TFrmTJTXNR::Action1Execute()
{
    // Blocks a second save from starting while one is still running.
    if (m_saving)
        return;
    const ReminderInput in = input();
    // A member must be chosen; the card label is empty until one is.
    if (in.cardNo.isEmpty()) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("不能添加会员，请先选择会员"), PromptIcon::Information);
        return;
    }
    m_saving = true;
    // AddReminder returns error text, empty on success.
    const QString error = AddReminder(in, Today());
    m_saving = false;
    if (!error.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error,
                    PromptIcon::Information);
        return;
    }
    ResultFlag = true;
    // The caller lists this card's reminders.
    ResultText = in.cardNo;
    accept();
}

void TFrmTJTXNR::Action2Execute()
{
    // Clears the flag so a close is never read as a save.
    ResultFlag = false;
    reject();
}

// --- modify -------------------------------------------------------------------------

TFrmXGTXNR::TFrmXGTXNR(QWidget* owner) : ReminderEditBase(owner, 5)
{
    setObjectName(QStringLiteral("TFrmXGTXNR"));
    setWindowTitle(QStringLiteral("修改提醒内容"));
    // The hidden label holds the reminder number as text; Action1Execute parses it back.
    lblId = new QLabel(this);
    lblId->setObjectName(QStringLiteral("lblId"));
    lblId->hide();
    bsSkinComboBox7 = new QComboBox(this);
    bsSkinComboBox7->setObjectName(QStringLiteral("bsSkinComboBox7"));
    // Index 1 is 已联系, which maps to contact state 1; index 0 maps to 0.
    bsSkinComboBox7->addItems({QStringLiteral("1：未联系"), QStringLiteral("2：已联系")});
    bsSkinEdit3 = new QLineEdit(this);
    bsSkinEdit3->setObjectName(QStringLiteral("bsSkinEdit3"));
    AddCaptioned(m_fields, QStringLiteral("提醒状态："), bsSkinComboBox7, 2, 2);
    AddCaptioned(m_fields, QStringLiteral("联系结果："), bsSkinEdit3, 3, 0);
    resize(560, 260);
}

void TFrmXGTXNR::LoadReminder(qint64 id)
{
    const std::optional<StoredReminder> r = ReadReminder(id);
    // The reminder is gone: the id is still set so a save can be tried and its result reported,
    // and the list is marked stale.
    if (!r) {
        lblId->setText(QString::number(id));
        m_listStale = true;
        return;
    }
    Prefill(id, r->cardNo, r->name, r->lxzt, r->txnr, r->lxjg, r->txfs, r->txsj, r->csrq);
}

void TFrmXGTXNR::Prefill(qint64 id, const QString& cardNo, const QString& name, int lxzt, const QString& txnr,
                         const QString& lxjg, int txfs, const QString& txsj, const QString& csrq)
{
    lblId->setText(QString::number(id));
    lblCardNo->setText(cardNo);
    lblName->setText(name);
    // A state of 1 selects 已联系; any other value selects 未联系.
    bsSkinComboBox7->setCurrentIndex(lxzt == 1 ? 1 : 0);
    bsSkinEdit2->setText(txnr);
    bsSkinEdit3->setText(lxjg);
    // A mode outside 1 to 5 leaves the combo and its panel unchanged.
    if (txfs >= 1 && txfs <= 5)
        bsSkinComboBox8->setCurrentIndex(txfs - 1);  // shows the mode's panel
    bool ok = false;
    switch (static_cast<TimingMode>(txfs)) {
    case TimingMode::Once: {
        // A one-time code is a yyyy-MM-dd date; text that does not parse leaves the date edit as
        // it is.
        const QDate d = QDate::fromString(TrimBlanks(txsj), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            bsSkinDateEdit1->setDate(d);
        break;
    }
    case TimingMode::Weekly: {
        WeekFlags flags{};
        if (ParseWeeklyTimingCode(txsj, &flags))  // not seven characters: left as it is
            for (int i = 0; i < 7; ++i)
                weekBoxes[i]->setChecked(flags[i]);
        break;
    }
    case TimingMode::Monthly: {
        // A monthly code is a day number, e.g. "15" selects index 14; values outside 1 to 31 are
        // ignored.
        const qint64 day = ParseWholeNumber(txsj, &ok);
        if (ok && day >= 1 && day <= 31)
            bsSkinComboBox1->setCurrentIndex(static_cast<int>(day) - 1);
        break;
    }
    case TimingMode::Yearly: {
        const QString t = TrimBlanks(txsj);
        // A yearly code is MMDD, e.g. "0315" gives month 3 (index 2) and day 15 (index 14).
        // Shorter than four characters, the day is 0 and is ignored.
        const qint64 m = ParseWholeNumber(t.left(2), &ok);
        if (ok && m >= 1 && m <= 12)
            bsSkinComboBox2->setCurrentIndex(static_cast<int>(m) - 1);
        const qint64 d = t.size() >= 4 ? ParseWholeNumber(t.mid(2, 2), &ok) : 0;
        if (ok && d >= 1 && d <= 31)
            bsSkinComboBox3->setCurrentIndex(static_cast<int>(d) - 1);
        break;
    }
    case TimingMode::Birthday:
        break;
    }
    // The birthday is set only when csrq is not blank and parses; otherwise the field stays empty.
    const QDate birthday = ParseDate(csrq);
    if (!TrimBlanks(csrq).isEmpty() && birthday.isValid())
        bsSkinDateEdit2->setDate(birthday);

    // The snapshot holds the stored values and the form as filled. Contact state and result are
    // added because input() does not read them, and ModifyReminder compares against this record.
    m_shown = ShownReminder{txfs, txsj, lxzt, txnr, lxjg, input()};
    m_shown.fields.contactState = bsSkinComboBox7->currentIndex() == 1 ? 1 : 0;
    m_shown.fields.result = bsSkinEdit3->text();
}

void TFrmXGTXNR::Action1Execute()
{
    if (m_saving)
        return;
    bool ok = false;
    // No parsable number means no save.
    const qint64 id = lblId->text().toLongLong(&ok);
    if (!ok)
        return;
    ReminderInput in = input();
    in.contactState = bsSkinComboBox7->currentIndex() == 1 ? 1 : 0;
    in.result = bsSkinEdit3->text();
    m_saving = true;
    const SaveResult r = ModifyReminder(id, m_shown, in, Today());
    m_saving = false;
    // Set before the checks below, so a refused or failed save still marks the centre's list for
    // reading again.
    if (r.rowChangedOrGone())
        m_listStale = true;
    // A refusal gets a 提示 message; other failures get an error message. The dialog stays open in
    // both cases.
    if (r.refused()) {
        ShowMessage(this, QStringLiteral("提示"), r.message, PromptIcon::Information);
        return;
    }
    if (!r.ok()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + r.message,
                    PromptIcon::Information);
        return;
    }
    ResultFlag = true;
    ResultText = in.cardNo;
    accept();
}

// ResultFlag is left as it is; the caller cleared it before exec.
void TFrmXGTXNR::Action2Execute() { reject(); }

// --- filter --------------------------------------------------------------------------

TFrmTXNRGL::TFrmTXNRGL(QWidget* owner) : QDialog(owner)
{
    PlainDialogFlags(this);
    setObjectName(QStringLiteral("TFrmTXNRGL"));
    setWindowTitle(QStringLiteral("提醒内容过滤"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    bsSkinComboBox1 = new QComboBox(this);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    // Index 0 is all; 1 to 5 are the modes, in the same order as the edit dialogs.
    bsSkinComboBox1->addItems({QStringLiteral("全部"), QStringLiteral("一次性"), QStringLiteral("每周"),
                               QStringLiteral("每月"), QStringLiteral("每年"), QStringLiteral("生日提醒")});
    bsSkinComboBox2 = new QComboBox(this);
    bsSkinComboBox2->setObjectName(QStringLiteral("bsSkinComboBox2"));
    bsSkinComboBox2->addItems({QStringLiteral("全部"), QStringLiteral("未联系"), QStringLiteral("已联系")});
    bsSkinDateEdit1 = TodayDateEdit("bsSkinDateEdit1", this);
    bsSkinDateEdit2 = TodayDateEdit("bsSkinDateEdit2", this);
    AddCaptioned(grid, QStringLiteral("提醒方式："), bsSkinComboBox1, 0, 0);
    AddCaptioned(grid, QStringLiteral("提醒状态："), bsSkinComboBox2, 1, 0);
    AddCaptioned(grid, QStringLiteral("起始日期："), bsSkinDateEdit1, 2, 0);
    AddCaptioned(grid, QStringLiteral("截止日期："), bsSkinDateEdit2, 3, 0);
    // The dates limit the entry date of reminders.
    grid->addWidget(new QLabel(QStringLiteral("查询根据录入日期查询"), this), 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);
    AddSaveCloseRow(this, root, [this] { Action1Execute(); }, [this] { Action2Execute(); });
    resize(320, 220);
}

void TFrmTXNRGL::Action1Execute()
{
    ReminderFilter f;
    f.mode = bsSkinComboBox1->currentIndex();  // 0 all, 1-5 the modes
    // e.g. 全部 at index 0 gives state -1 (all), 未联系 gives 0 and 已联系 gives 1.
    f.state = bsSkinComboBox2->currentIndex() - 1;
    f.from = bsSkinDateEdit1->date();
    f.to = bsSkinDateEdit2->date();
    // Stored in the shared value, where the centre reads condition() once ResultFlag is true.
    ReminderFilterResult = f;
    ResultFlag = true;
    accept();
}

void TFrmTXNRGL::Action2Execute() { reject(); }

void TFrmTXNRGL::keyPressEvent(QKeyEvent* e)
{
    // As in the edit dialogs, Enter moves to the next field instead of applying.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (!SaveOrCloseKey(e, [this] { Action1Execute(); }, [this] { Action2Execute(); }))
        QDialog::keyPressEvent(e);
}
