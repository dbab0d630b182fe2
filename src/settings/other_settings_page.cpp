/*
 * Builds and runs a settings page of four tabs (reminders, checkout switches, SMS account,
 * clearing data), an operator list and a receipt printing box, with one button per part that saves
 * only that part. On its first show the page loads every part, then keeps a snapshot of what each
 * part showed. Each save passes that snapshot together with the current values to its store call,
 * and replaces the snapshot only when the save succeeds. Operator add, modify and delete each
 * check the czysz right first and reload the list afterwards, keeping the selected row by id.
 */
#include "settings/other_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/receipt_settings.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "settings/operator_dialog.h"
#include "settings/operator_store.h"
#include "settings/other_settings.h"
#include "widgets/catalogue_dialog.h"
#include "widgets/form_helpers.h"
#include "widgets/list_place.h"
#include "widgets/query_grid_model.h"

namespace {

// Makes a named check box in its initial state; the object name lets the box be found by name
// later.
QCheckBox* checkBox(const QString& caption, const char* name, QWidget* parent, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}


// Every date field starts disabled because each box it belongs to starts unticked; datesFollow
// enables it from then on.
QDateEdit* dateEdit(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(QDate(2013, 10, 28), parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setEnabled(false);
    return d;
}

// A box's date fields are usable exactly while it is ticked.
void datesFollow(QCheckBox* box, QDateEdit* from, QDateEdit* to)
{
    // Connecting to toggled rather than clicked means a tick set from code moves the dates too.
    QObject::connect(box, &QCheckBox::toggled, from, &QWidget::setEnabled);
    QObject::connect(box, &QCheckBox::toggled, to, &QWidget::setEnabled);
}

}  // namespace

// The tab captions and the build calls must stay in the same order, because page i of the list is
// handed to the i-th builder.
TFrmQTSZ::TFrmQTSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmQTSZ"));
    setWindowTitle(QStringLiteral("其他设置"));

    bsSkinPageControl1 = new QTabWidget(this);
    bsSkinPageControl1->setObjectName(QStringLiteral("bsSkinPageControl1"));
    const QStringList tabs{QStringLiteral("提醒设置"), QStringLiteral("会员消费设置"), QStringLiteral("短信账户设置"),
                           QStringLiteral("清除数据库设置")};
    QList<QWidget*> pages;
    for (const QString& caption : tabs) {
        auto* page = new QWidget(bsSkinPageControl1);
        bsSkinPageControl1->addTab(page, caption);
        pages << page;
    }
    buildReminderTab(pages.at(0));
    buildSwitchesTab(pages.at(1));
    buildSmsTab(pages.at(2));
    buildClearTab(pages.at(3));

    // The tabs and the operator box share the top row in a 3 to 2 width ratio, and the receipt box
    // sits underneath at its natural height.
    auto* top = new QHBoxLayout;
    top->addWidget(bsSkinPageControl1, 3);
    top->addWidget(buildOperators(), 2);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addLayout(top, 1);
    root->addWidget(buildReceipt());
}

// The birthday box and the daily window box both start ticked and the lead spin box starts at 0;
// FormShow overwrites these with stored values.
void TFrmQTSZ::buildReminderTab(QWidget* tab)
{
    bsSkinCheckRadioBox5 = checkBox(QStringLiteral("启动生日提前提醒"), "bsSkinCheckRadioBox5", tab, true);
    bsSkinSpinEdit2 = new QSpinBox(tab);
    bsSkinSpinEdit2->setObjectName(QStringLiteral("bsSkinSpinEdit2"));
    // Lead days can be 0 to 10000, and 0 means the reminder is shown on the birthday itself.
    bsSkinSpinEdit2->setRange(0, 10000);
    bsSkinSpinEdit2->setSingleStep(1);
    bsSkinSpinEdit2->setMinimumWidth(80);
    auto* hint = new QLabel(QStringLiteral("（如果要在生日当天提醒就输入身日提前0天提醒）"), tab);
    hint->setStyleSheet(QStringLiteral("color: #c00000;"));
    bsSkinCheckRadioBox6 = checkBox(QStringLiteral("系统运行时显示每日提醒窗口"), "bsSkinCheckRadioBox6", tab, true);
    bsSkinXFormButton1 = PlainButton(QStringLiteral("保存"), "bsSkinXFormButton1", tab);

    auto* lead = new QHBoxLayout;
    lead->addWidget(new QLabel(QStringLiteral("生日提前"), tab));
    lead->addWidget(bsSkinSpinEdit2);
    lead->addWidget(new QLabel(QStringLiteral("天提醒"), tab));
    lead->addStretch();
    auto* lay = new QVBoxLayout(tab);
    lay->addWidget(bsSkinCheckRadioBox5);
    lay->addLayout(lead);
    lay->addWidget(hint);
    lay->addSpacing(8);
    lay->addWidget(bsSkinCheckRadioBox6);
    lay->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bsSkinXFormButton1);
    lay->addLayout(row);
    connect(bsSkinXFormButton1, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton1Click);
}

// All four checkout switches start ticked, and FormShow keeps these defaults when no stored row is
// found.
void TFrmQTSZ::buildSwitchesTab(QWidget* tab)
{
    bsSkinCheckRadioBox1 = checkBox(QStringLiteral("收费确定时显示收费找零窗体"), "bsSkinCheckRadioBox1", tab, true);
    bsSkinCheckRadioBox2 = checkBox(QStringLiteral("消费时积分剩余金额累计到下次积分"), "bsSkinCheckRadioBox2", tab, true);
    bsSkinCheckRadioBox3 = checkBox(QStringLiteral("商品库存为零时允许销售"), "bsSkinCheckRadioBox3", tab, true);
    bsSkinCheckRadioBox4 = checkBox(QStringLiteral("会员增加消费时允许修改消费金额"), "bsSkinCheckRadioBox4", tab, true);
    bsSkinXFormButton5 = PlainButton(QStringLiteral("保存"), "bsSkinXFormButton5", tab);
    auto* lay = new QVBoxLayout(tab);
    for (QCheckBox* c : {bsSkinCheckRadioBox1, bsSkinCheckRadioBox2, bsSkinCheckRadioBox3, bsSkinCheckRadioBox4})
        lay->addWidget(c);
    lay->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bsSkinXFormButton5);
    lay->addLayout(row);
    connect(bsSkinXFormButton5, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton5Click);
}

void TFrmQTSZ::buildSmsTab(QWidget* tab)
{
    Edit2 = NamedLineEdit("Edit2", tab);
    Edit6 = NamedLineEdit("Edit6", tab);
    // The password is masked on screen, but shownSms still reads its plain text for saving.
    Edit6->setEchoMode(QLineEdit::Password);
    Edit6->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    Edit7 = NamedLineEdit("Edit7", tab);
    bsSkinXFormButton4 = PlainButton(QStringLiteral("确定"), "bsSkinXFormButton4", tab);
    auto* grid = new QGridLayout;
    AddCaptioned(grid, QStringLiteral("用户名："), Edit2, 0, 0);
    AddCaptioned(grid, QStringLiteral("密码："), Edit6, 1, 0);
    AddCaptioned(grid, QStringLiteral("业务代码："), Edit7, 2, 0);
    grid->setColumnStretch(1, 1);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(grid);
    lay->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bsSkinXFormButton4);
    lay->addLayout(row);
    connect(bsSkinXFormButton4, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton4Click);
}

// Each of the five clearing boxes starts unticked, so nothing is cleared until the user chooses
// it.
void TFrmQTSZ::buildClearTab(QWidget* tab)
{
    bsSkinCheckRadioBox8 = checkBox(QStringLiteral("清除会员消费记录"), "bsSkinCheckRadioBox8", tab, false);
    bsSkinDateEdit3 = dateEdit("bsSkinDateEdit3", tab);
    bsSkinDateEdit4 = dateEdit("bsSkinDateEdit4", tab);
    bsSkinCheckRadioBox10 = checkBox(QStringLiteral("清除会员兑换商品记录"), "bsSkinCheckRadioBox10", tab, false);
    bsSkinDateEdit1 = dateEdit("bsSkinDateEdit1", tab);
    bsSkinDateEdit2 = dateEdit("bsSkinDateEdit2", tab);
    bsSkinCheckRadioBox11 = checkBox(QStringLiteral("清除会员积分和累计消费金额"), "bsSkinCheckRadioBox11", tab, false);
    bsSkinCheckRadioBox9 = checkBox(QStringLiteral("清除所有商品信息"), "bsSkinCheckRadioBox9", tab, false);
    bsSkinCheckRadioBox12 = checkBox(QStringLiteral("清除所有兑换商品信息"), "bsSkinCheckRadioBox12", tab, false);
    bsSkinXFormButton3 = PlainButton(QStringLiteral("确定"), "bsSkinXFormButton3", tab);
    datesFollow(bsSkinCheckRadioBox8, bsSkinDateEdit3, bsSkinDateEdit4);
    datesFollow(bsSkinCheckRadioBox10, bsSkinDateEdit1, bsSkinDateEdit2);

    auto* grid = new QGridLayout;
    // Lays out one row as box, "from" label, start date, "to" label, end date, in columns 0 to 4;
    // column 5 stretches to take up the spare width.
    auto range = [&](int row, QCheckBox* box, QDateEdit* from, QDateEdit* to) {
        grid->addWidget(box, row, 0);
        grid->addWidget(new QLabel(QStringLiteral("从"), tab), row, 1);
        grid->addWidget(from, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("至"), tab), row, 3);
        grid->addWidget(to, row, 4);
    };
    range(0, bsSkinCheckRadioBox8, bsSkinDateEdit3, bsSkinDateEdit4);
    range(1, bsSkinCheckRadioBox10, bsSkinDateEdit1, bsSkinDateEdit2);
    grid->addWidget(bsSkinCheckRadioBox11, 2, 0);
    auto* note = new QLabel(QStringLiteral("会员积分和累计消费金额将都设置为0"), tab);
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    // The note spans columns 1 to 4, the four columns that hold the date ranges in the rows above.
    grid->addWidget(note, 2, 1, 1, 4);
    grid->addWidget(bsSkinCheckRadioBox9, 3, 0);
    grid->addWidget(bsSkinCheckRadioBox12, 4, 0);
    grid->setColumnStretch(5, 1);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(grid);
    lay->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bsSkinXFormButton3);
    lay->addLayout(row);
    connect(bsSkinXFormButton3, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton3Click);
}

QWidget* TFrmQTSZ::buildOperators()
{
    auto* box = new QGroupBox(QStringLiteral("管理员设置"), this);
    box->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    // The grid shows only the id and glymc columns of the model, named in the order they appear.
    DBGridEh3 = MakeReadOnlyGrid(box);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    m_operators = new QueryGridModel({{QStringLiteral("id"), QStringLiteral("编号")},
                                      {QStringLiteral("glymc"), QStringLiteral("用户名")}},
                                     this);
    DBGridEh3->setModel(m_operators);
    bsSkinXFormButton2 = PlainButton(QStringLiteral("添加"), "bsSkinXFormButton2", box);
    bsSkinXFormButton8 = PlainButton(QStringLiteral("修改"), "bsSkinXFormButton8", box);
    bsSkinXFormButton9 = PlainButton(QStringLiteral("删除"), "bsSkinXFormButton9", box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinXFormButton2);
    buttons->addWidget(bsSkinXFormButton8);
    buttons->addWidget(bsSkinXFormButton9);
    auto* lay = new QVBoxLayout(box);
    lay->addWidget(DBGridEh3, 1);
    lay->addLayout(buttons);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton2Click);
    connect(bsSkinXFormButton8, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton8Click);
    connect(bsSkinXFormButton9, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton9Click);
    // A double click on a row does the same as the modify button, including its rights check.
    connect(DBGridEh3, &QTableView::doubleClicked, this, &TFrmQTSZ::bsSkinXFormButton8Click);
    return box;
}

// Builds the receipt box. LoadReceiptSettings fills it, and bsSkinXFormButton7Click saves it.
QWidget* TFrmQTSZ::buildReceipt()
{
    auto* box = new QGroupBox(QStringLiteral("小票打印设置"), this);
    box->setObjectName(QStringLiteral("bsSkinGroupBox2"));
    bsSkinCheckRadioBox7 = checkBox(QStringLiteral("是否打印小票"), "bsSkinCheckRadioBox7", box, false);
    cboPrintMode = new QComboBox(box);
    cboPrintMode->setObjectName(QStringLiteral("cboPrintMode"));
    cboPrintMode->addItems({QStringLiteral("POS打印机"), QStringLiteral("普通打印机")});
    edtTitle1 = NamedLineEdit("edtTitle1", box);
    edtTitle2 = NamedLineEdit("edtTitle2", box);
    edtFooter1 = NamedLineEdit("edtFooter1", box);
    edtFooter2 = NamedLineEdit("edtFooter2", box);
    spnCopies = new QSpinBox(box);
    spnCopies->setObjectName(QStringLiteral("spnCopies"));
    // At least one copy is always printed, so the range starts at 1; LoadReceiptSettings relies on
    // the same floor.
    spnCopies->setRange(1, 10000);
    spnCopies->setSingleStep(1);
    spnCopies->setValue(1);
    spnCopies->setMinimumWidth(80);
    bsSkinXFormButton7 = PlainButton(QStringLiteral("保存"), "bsSkinXFormButton7", box);

    auto* grid = new QGridLayout(box);
    grid->addWidget(bsSkinCheckRadioBox7, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("打印方式："), box), 0, 2);
    grid->addWidget(cboPrintMode, 0, 3);
    AddCaptioned(grid, QStringLiteral("小票标题1："), edtTitle1, 1, 0);
    AddCaptioned(grid, QStringLiteral("小票标题2："), edtTitle2, 1, 2);
    AddCaptioned(grid, QStringLiteral("小票脚注1："), edtFooter1, 2, 0);
    AddCaptioned(grid, QStringLiteral("小票脚注2："), edtFooter2, 2, 2);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("小票同时打印"), box));
    copies->addWidget(spnCopies);
    copies->addWidget(new QLabel(QStringLiteral("份"), box));
    copies->addStretch();
    copies->addWidget(bsSkinXFormButton7);
    grid->addLayout(copies, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(bsSkinXFormButton7, &QPushButton::clicked, this, &TFrmQTSZ::bsSkinXFormButton7Click);
    return box;
}

// Loading waits for the first show rather than running in the constructor, and it runs only once;
// showing the page again keeps what is on screen and does not reread the stores.
void TFrmQTSZ::showEvent(QShowEvent* event)
{
    Tmain::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Stored values replace the constructor defaults only where a record was found, so a missing
// record leaves the defaults, which the next save then compares against.
void TFrmQTSZ::FormShow()
{
    const ReminderSettings r = OtherSettings::LoadReminders();
    bsSkinCheckRadioBox5->setChecked(r.birthdayOn);
    // With the birthday reminder off, the stored lead is not applied and the spin box keeps
    // whatever value it had.
    if (r.birthdayOn)
        bsSkinSpinEdit2->setValue(r.leadDays);
    bsSkinCheckRadioBox6->setChecked(r.dailyWindow);

    const CheckoutSwitches s = OtherSettings::LoadSwitches();
    if (s.found) {
        bsSkinCheckRadioBox1->setChecked(s.xssfct);
        bsSkinCheckRadioBox2->setChecked(s.lijf);
        bsSkinCheckRadioBox3->setChecked(s.sfyxxs);
        bsSkinCheckRadioBox4->setChecked(s.yxxgxfje);
    }

    const SmsAccount a = OtherSettings::LoadSmsAccount();
    if (a.found) {
        Edit2->setText(a.username);
        Edit6->setText(a.userpas);
        Edit7->setText(a.ywdm);
    }

    // What the page shows now is what its saves compare with.
    m_shownReminders = shownReminders();
    m_shownSwitches = shownSwitches();
    m_shownSms = shownSms();

    LoadOperators();
    LoadReceiptSettings();
}

ReminderSettings TFrmQTSZ::shownReminders() const
{
    ReminderSettings s;
    s.birthdayOn = bsSkinCheckRadioBox5->isChecked();
    s.leadDays = bsSkinSpinEdit2->value();
    s.dailyWindow = bsSkinCheckRadioBox6->isChecked();
    return s;
}

CheckoutSwitches TFrmQTSZ::shownSwitches() const
{
    CheckoutSwitches s;
    s.xssfct = bsSkinCheckRadioBox1->isChecked();
    s.lijf = bsSkinCheckRadioBox2->isChecked();
    s.sfyxxs = bsSkinCheckRadioBox3->isChecked();
    s.yxxgxfje = bsSkinCheckRadioBox4->isChecked();
    return s;
}

SmsAccount TFrmQTSZ::shownSms() const
{
    SmsAccount a;
    a.username = Edit2->text();
    a.userpas = Edit6->text();
    a.ywdm = Edit7->text();
    return a;
}

// An empty error string means success. Both outcomes show a message, and the return value tells
// the caller whether to move its snapshot.
bool TFrmQTSZ::showSaved(const QString& error)
{
    if (error.isEmpty())
        ShowMessage(this, QStringLiteral("正确"), QStringLiteral("修改成功"), PromptIcon::Information);
    else
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error,
                    PromptIcon::Information);
    return error.isEmpty();
}

// The snapshot moves only on success, so after a failure the next save still compares against the
// last committed values.
void TFrmQTSZ::bsSkinXFormButton1Click()
{
    const ReminderSettings s = shownReminders();
    if (showSaved(OtherSettings::SaveReminders(m_shownReminders, s)))
        m_shownReminders = s;
}

void TFrmQTSZ::bsSkinXFormButton5Click()
{
    const CheckoutSwitches s = shownSwitches();
    if (showSaved(OtherSettings::SaveSwitches(m_shownSwitches, s)))
        m_shownSwitches = s;
}

void TFrmQTSZ::bsSkinXFormButton4Click()
{
    const SmsAccount a = shownSms();
    if (showSaved(OtherSettings::SaveSmsAccount(m_shownSms, a)))
        m_shownSms = a;
}

// The user confirms before anything else is read. The date ranges are passed even when their boxes
// are unticked, because the c flags tell ClearData what to clear. Nothing is shown on success, and
// the page is not reloaded.
void TFrmQTSZ::bsSkinXFormButton3Click()
{
    if (!ConfirmRemoval(this, QStringLiteral("提示"), QStringLiteral("是否确定要清除您选中的？")))
        return;
    ClearChoice c;
    c.goods = bsSkinCheckRadioBox9->isChecked();
    c.exchangeGoods = bsSkinCheckRadioBox12->isChecked();
    c.points = bsSkinCheckRadioBox11->isChecked();
    c.consumptions = bsSkinCheckRadioBox8->isChecked();
    c.consumptionFrom = bsSkinDateEdit3->date();
    c.consumptionTo = bsSkinDateEdit4->date();
    c.exchangeRecords = bsSkinCheckRadioBox10->isChecked();
    c.exchangeFrom = bsSkinDateEdit1->date();
    c.exchangeTo = bsSkinDateEdit2->date();
    const QString error = OtherSettings::ClearData(c);
    if (!error.isEmpty())
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + error,
                    PromptIcon::Information);
}

// Fills the receipt box from ReceiptSettings::Load and takes the snapshot that the receipt save
// compares against.
void TFrmQTSZ::LoadReceiptSettings()
{
    const ReceiptSettings s = ReceiptSettings::Load();
    // The tick comes from ticksPrint(), whose rule lives in ReceiptSettings and not in the raw
    // printByDefault text.
    bsSkinCheckRadioBox7->setChecked(s.ticksPrint());
    // A mode the box cannot show leaves it on its first item, so the next save
    // writes a mode that prints.
    cboPrintMode->setCurrentIndex(s.mode == QLatin1String("1") ? 1 : 0);
    edtTitle1->setText(s.title1);
    edtTitle2->setText(s.title2);
    edtFooter1->setText(s.footer1);
    edtFooter2->setText(s.footer2);
    bool ok = false;
    const int copies = s.copiesValue(&ok);
    // An unreadable or too small copy count shows as 1. For example, "0" reads as 0, which is
    // below 1, so the box shows 1; "x" fails to parse and also shows 1.
    spnCopies->setValue(ok && copies >= 1 ? copies : 1);
    m_shownReceipt = shownReceipt();
}

// The inverse of LoadReceiptSettings: the tick becomes "Y" or "N", the combo index becomes "0" or
// "1", and the copy count becomes decimal text.
ReceiptSettings TFrmQTSZ::shownReceipt() const
{
    ReceiptSettings s;
    s.printByDefault = bsSkinCheckRadioBox7->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    s.mode = QString::number(cboPrintMode->currentIndex());
    s.title1 = edtTitle1->text();
    s.title2 = edtTitle2->text();
    s.footer1 = edtFooter1->text();
    s.footer2 = edtFooter2->text();
    s.copies = QString::number(spnCopies->value());
    return s;
}

void TFrmQTSZ::bsSkinXFormButton7Click()
{
    // Only the keys changed here: another copy of the program in this folder may
    // have saved the others since the page loaded.
    const ReceiptSettings s = shownReceipt();
    // saveChanges receives the snapshot so it can tell which keys differ; on a write failure the
    // message names the file path.
    if (!s.saveChanges(m_shownReceipt)) {
        ShowMessage(this, QStringLiteral("错误"),
                    QStringLiteral("操作失败，数据未保存：无法写入") + ReceiptSettingsPath(), PromptIcon::Information);
        return;
    }
    // The snapshot moves only after a successful write, as with the other parts.
    m_shownReceipt = s;
    ShowMessage(this, QStringLiteral("正确"), QStringLiteral("修改成功"), PromptIcon::Information);
}

void TFrmQTSZ::LoadOperators()
{
    // Only the number and the name: the password hash never goes to a grid.
    const ListPlace place(DBGridEh3, QStringLiteral("id"));
    m_operators->Load(QStringLiteral("SELECT id, glymc FROM gly"));
    place.Restore();
}

int TFrmQTSZ::OperatorCount() const { return m_operators->rowCount(); }

// A row outside the model is ignored, so callers may pass any index.
void TFrmQTSZ::SelectOperator(int row)
{
    if (row < 0 || row >= m_operators->rowCount())
        return;
    DBGridEh3->setCurrentIndex(m_operators->index(row, 0));
    DBGridEh3->selectRow(row);
}

// When no row is selected, the function returns false and leaves both output strings untouched.
bool TFrmQTSZ::currentOperator(QString* id, QString* name) const
{
    const int row = SelectedRow(DBGridEh3);
    if (row < 0)
        return false;
    *id = m_operators->Text(row, QStringLiteral("id"));
    *name = m_operators->Text(row, QStringLiteral("glymc"));
    return true;
}

void TFrmQTSZ::bsSkinXFormButton2Click()
{
    if (!CheckRight(QStringLiteral("czysz"), this))
        return;
    // ResultFlag is cleared before the dialog runs, so only a change made during this run triggers
    // the reload.
    ResultFlag = false;
    TFrmGLYSZ dlg(this);
    dlg.exec();
    if (ResultFlag)
        LoadOperators();
}

void TFrmQTSZ::bsSkinXFormButton8Click()
{
    if (!CheckRight(QStringLiteral("czysz"), this))
        return;
    QString id, name;
    if (!currentOperator(&id, &name))
        return;
    ResultFlag = false;
    TFrmGLYSZ dlg(this);
    // The list is also reloaded when the dialog reports it stale, even if nothing was saved.
    dlg.LoadOperator(id);
    dlg.exec();
    if (ResultFlag || dlg.ListStale())
        LoadOperators();
}

void TFrmQTSZ::bsSkinXFormButton9Click()
{
    if (!CheckRight(QStringLiteral("czysz"), this))
        return;
    QString id, name;
    if (!currentOperator(&id, &name))
        return;
    // The built-in admin is refused by name before the confirmation, so the user is never asked to
    // confirm a deletion that cannot happen.
    if (OperatorStore::IsBuiltInAdmin(name)) {
        ShowMessage(this, QStringLiteral("提示"), QStringLiteral("对不起，默认管理员不能删除！"), PromptIcon::Information);
        return;
    }
    if (!ConfirmDelete(this))
        return;
    // The list is reloaded whether the delete succeeded or failed, so it shows what is stored.
    const SaveResult r = OperatorStore::Delete(id);
    if (!r.ok())
        ShowSaveFailure(this, r.message);
    LoadOperators();
}
