/*
 * The add-member dialog: it gathers a new account's details, offers a search over stored members
 * for the referrer box, and saves through AccountOpening. FormShow loads the levels and tiers
 * once, into maps keyed by display name, and the combo-box handlers read those maps to fill the
 * rate labels, the tier list and the tier description. Saving runs AccountOpening::Check (no
 * writes), then the payment dialog only when the plan needs one, then AccountOpening::Open. exec()
 * runs its own event loop, which closeEvent quits, and returns m_result: 1 only after a successful
 * save.
 */
#include "members/add_member_dialog.h"
#include "members/member_modification.h"
#include "widgets/form_placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFormLayout>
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
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "payment/payment_dialog.h"
#include "widgets/number_fields.h"
#include "data/data_module.h"
#include "widgets/form_helpers.h"
#include "widgets/sql_list_model.h"

namespace {
// gatherShared sends the state box's current text, so these two strings are exactly what
// AccountOpeningInput.state receives.
const QString kUsable = QStringLiteral("可用");
const QString kUnusable = QStringLiteral("不可用");


// The usable item is added first, so a new box starts on it and a new account defaults to usable.
QComboBox* stateBox(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems({kUsable, kUnusable});
    return c;
}

// Starts on Today(); the display format matches the yyyy-MM-dd form the rest of the dialog uses.
QDateEdit* dateBox(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setDate(Today());
    return d;
}

// Text that is a member search by card number: decimal digits only, any length.
bool allDigits(const QString& text)
{
    // Trimmed so surrounding spaces do not turn a card-number search into a name search: " 0012 "
    // counts as digits, "12a" does not.
    const QString t = text.trimmed();
    // Blank text is not a number search; ReferrerQueryClick only calls this with non-blank text.
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

TFormTJHY::TFormTJHY(QWidget* owner) : Tmain(owner)
{
    setObjectName(QStringLiteral("TFormTJHY"));
    setWindowTitle(QStringLiteral("添加会员"));
    PrepareModalForm(this);
    // With delete-on-close off, close() only hides the dialog, so exec() can still read m_result
    // after closeEvent has quit its loop.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Starts false; Button1Click sets it false again before each run of the payment dialog.
    PayConfirmed = false;  // FormCreate

    auto* root = new QVBoxLayout(this);

    // --- upper group: always required ------------------------------------------
    auto* upper = new QGroupBox(QStringLiteral("会员信息（必填）"), this);
    auto* upperLay = new QVBoxLayout(upper);
    auto* head = new QGridLayout;
    // No maximum length on the field: it would cut a pasted number silently, and
    // the save's check says "会员卡号不能超过30位！" for a number that is too long.
    edtCardNo = NamedLineEdit("edtCardNo", upper);
    edtName = NamedLineEdit("edtName", upper);
    bsSkinComboBox6 = new QComboBox(upper);
    bsSkinComboBox6->setObjectName(QStringLiteral("bsSkinComboBox6"));
    // The item order must stay Discount, StoredValue, Count: gather() turns the current index
    // straight into a CardType.
    bsSkinComboBox6->addItems({QStringLiteral("1:折扣卡"), QStringLiteral("2:储值卡"), QStringLiteral("3:计次卡")});
    AddCaptioned(head, QStringLiteral("会员卡号："), edtCardNo, 0, 0);
    AddCaptioned(head, QStringLiteral("会员姓名："), edtName, 0, 2);
    AddCaptioned(head, QStringLiteral("会员卡类型："), bsSkinComboBox6, 1, 0);
    upperLay->addLayout(head);

    // Page 0 holds the discount fields; page 1 is shared by stored-value and count cards, and
    // bsSkinComboBox6Change picks between them.
    panels = new QStackedWidget(upper);
    panels->setObjectName(QStringLiteral("panels"));

    // discount panel
    auto* p1 = new QWidget(panels);
    p1->setObjectName(QStringLiteral("pnlDiscount"));
    auto* g1 = new QGridLayout(p1);
    g1->setContentsMargins(0, 0, 0, 0);
    bsSkinComboBox7 = new QComboBox(p1);
    bsSkinComboBox7->setObjectName(QStringLiteral("bsSkinComboBox7"));
    lblRate7 = new QLabel(p1);
    lblRate7->setObjectName(QStringLiteral("lblRate7"));
    lblRate7->setMinimumWidth(60);
    edtPoints1 = NamedLineEdit("edtPoints1", p1);
    edtPoints1->setText(QStringLiteral("0"));
    MakeNumberField(edtPoints1, false);
    cmbState1 = stateBox("cmbState1", p1);
    chkUpgrade1 = new QCheckBox(QStringLiteral("此卡根据积分自动升级"), p1);
    chkUpgrade1->setObjectName(QStringLiteral("chkUpgrade1"));
    bsSkinCheckRadioBox2 = new QCheckBox(QStringLiteral("此卡会员有效期到"), p1);
    bsSkinCheckRadioBox2->setObjectName(QStringLiteral("bsSkinCheckRadioBox2"));
    bsSkinDateEdit1 = dateBox("bsSkinDateEdit1", p1);
    // Stays disabled until its check box is ticked (bsSkinCheckRadioBox2Click). gather() reads the
    // date either way, and hasExpiry tells the core whether to use it.
    bsSkinDateEdit1->setEnabled(false);
    edtRemark1 = NamedLineEdit("edtRemark1", p1);
    AddCaptioned(g1, QStringLiteral("卡的级别："), bsSkinComboBox7, 0, 0);
    g1->addWidget(lblRate7, 0, 2);
    AddCaptioned(g1, QStringLiteral("会员积分："), edtPoints1, 1, 0);
    AddCaptioned(g1, QStringLiteral("当前状态："), cmbState1, 2, 0);
    g1->addWidget(chkUpgrade1, 3, 0, 1, 2);
    g1->addWidget(bsSkinCheckRadioBox2, 4, 0);
    g1->addWidget(bsSkinDateEdit1, 4, 1);
    g1->addWidget(new QLabel(QStringLiteral("备        注："), p1), 5, 0);
    g1->addWidget(edtRemark1, 5, 1, 1, 3);
    g1->setRowStretch(6, 1);
    panels->addWidget(p1);

    // stored-value panel
    auto* p2 = new QWidget(panels);
    p2->setObjectName(QStringLiteral("pnlStored"));
    auto* g2 = new QGridLayout(p2);
    g2->setContentsMargins(0, 0, 0, 0);
    // A second level box with the same names as bsSkinComboBox7, so each panel keeps its own
    // choice when the card type is switched back and forth.
    bsSkinComboBox8 = new QComboBox(p2);
    bsSkinComboBox8->setObjectName(QStringLiteral("bsSkinComboBox8"));
    lblRate8 = new QLabel(p2);
    lblRate8->setObjectName(QStringLiteral("lblRate8"));
    lblRate8->setMinimumWidth(60);
    edtPoints2 = NamedLineEdit("edtPoints2", p2);
    edtPoints2->setText(QStringLiteral("0"));
    MakeNumberField(edtPoints2, false);
    cmbState2 = stateBox("cmbState2", p2);
    chkUpgrade2 = new QCheckBox(QStringLiteral("此卡根据积分自动升级"), p2);
    chkUpgrade2->setObjectName(QStringLiteral("chkUpgrade2"));
    bsSkinCheckRadioBox4 = new QCheckBox(QStringLiteral("此卡会员有效期到"), p2);
    bsSkinCheckRadioBox4->setObjectName(QStringLiteral("bsSkinCheckRadioBox4"));
    bsSkinDateEdit2 = dateBox("bsSkinDateEdit2", p2);
    bsSkinDateEdit2->setEnabled(false);
    edtRemark2 = NamedLineEdit("edtRemark2", p2);
    edtPassword = NamedLineEdit("edtPassword", p2);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword2 = NamedLineEdit("edtPassword2", p2);
    edtPassword2->setEchoMode(QLineEdit::Password);
    // Its caption is rewritten per card type: "计次模式：" for count cards, "优惠方式：" otherwise.
    lblTierCaption = new QLabel(QStringLiteral("优惠方式："), p2);
    lblTierCaption->setObjectName(QStringLiteral("lblTierCaption"));
    // The tier list. bsSkinComboBox6Change refills it with the stored-value or the count-card tier
    // names.
    bsSkinComboBox2 = new QComboBox(p2);
    bsSkinComboBox2->setObjectName(QStringLiteral("bsSkinComboBox2"));
    lblTierDescription = new QLabel(p2);
    lblTierDescription->setObjectName(QStringLiteral("lblTierDescription"));
    lblTierDescription->setStyleSheet(QStringLiteral("color: #0000c0;"));
    edtDeposit = NamedLineEdit("edtDeposit", p2);
    edtDeposit->setText(QStringLiteral("0"));
    MakeNumberField(edtDeposit, true);
    AddCaptioned(g2, QStringLiteral("卡的级别："), bsSkinComboBox8, 0, 0);
    g2->addWidget(lblRate8, 0, 2);
    AddCaptioned(g2, QStringLiteral("会员积分："), edtPoints2, 0, 3);
    AddCaptioned(g2, QStringLiteral("会员密码："), edtPassword, 1, 0);
    AddCaptioned(g2, QStringLiteral("确认密码："), edtPassword2, 1, 3);
    g2->addWidget(lblTierCaption, 2, 0);
    g2->addWidget(bsSkinComboBox2, 2, 1);
    AddCaptioned(g2, QStringLiteral("储值金额："), edtDeposit, 2, 3);
    g2->addWidget(lblTierDescription, 3, 1, 1, 4);
    AddCaptioned(g2, QStringLiteral("当前状态："), cmbState2, 4, 0);
    g2->addWidget(chkUpgrade2, 4, 3, 1, 2);
    g2->addWidget(bsSkinCheckRadioBox4, 5, 0);
    g2->addWidget(bsSkinDateEdit2, 5, 1);
    g2->addWidget(new QLabel(QStringLiteral("备        注："), p2), 6, 0);
    g2->addWidget(edtRemark2, 6, 1, 1, 4);
    panels->addWidget(p2);
    upperLay->addWidget(panels);
    root->addWidget(upper);

    // --- lower pages: optional details ------------------------------------------
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto* details = new QWidget(pages);
    auto* gd = new QGridLayout(details);
    cmbSex = new QComboBox(details);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // A masked line edit, not a date edit, so the birthday can stay blank. Blank text is only mask
    // placeholders and separators, which the core reads as no birthday.
    bsSkinDateEdit3 = NamedLineEdit("bsSkinDateEdit3", details);
    bsSkinDateEdit3->setInputMask(QStringLiteral("0000-00-00;_"));
    // Runs before the textChanged connection below, so it does not set m_birthdayMark.
    bsSkinDateEdit3->setText(QString());
    edtEmployer = NamedLineEdit("edtEmployer", details);
    edtMobile = NamedLineEdit("edtMobile", details);
    edtLandline = NamedLineEdit("edtLandline", details);
    edtEmail = NamedLineEdit("edtEmail", details);
    cmbIdType = new QComboBox(details);
    cmbIdType->setObjectName(QStringLiteral("cmbIdType"));
    cmbIdType->addItems({QStringLiteral("身份证"), QStringLiteral("学生证"), QStringLiteral("军人证"),
                         QStringLiteral("其他证件")});
    edtIdNumber = NamedLineEdit("edtIdNumber", details);
    edtAddress = NamedLineEdit("edtAddress", details);
    edtOther = NamedLineEdit("edtOther", details);
    edtPhoto = NamedLineEdit("edtPhoto", details);
    dteJoin = dateBox("dteJoin", details);
    edtReferrer = NamedLineEdit("edtReferrer", details);
    btnFindReferrer = PlainButton(QStringLiteral("查找"), "btnFindReferrer", details);
    auto* referrerRow = new QHBoxLayout;
    referrerRow->addWidget(edtReferrer);
    referrerRow->addWidget(btnFindReferrer);
    AddCaptioned(gd, QStringLiteral("会员性别："), cmbSex, 0, 0);
    AddCaptioned(gd, QStringLiteral("出生日期："), bsSkinDateEdit3, 0, 2);
    AddCaptioned(gd, QStringLiteral("单位职业："), edtEmployer, 1, 0);
    AddCaptioned(gd, QStringLiteral("移动电话："), edtMobile, 1, 2);
    AddCaptioned(gd, QStringLiteral("固定电话："), edtLandline, 2, 0);
    AddCaptioned(gd, QStringLiteral("电子邮件："), edtEmail, 2, 2);
    AddCaptioned(gd, QStringLiteral("证件类型："), cmbIdType, 3, 0);
    AddCaptioned(gd, QStringLiteral("证件号码："), edtIdNumber, 3, 2);
    gd->addWidget(new QLabel(QStringLiteral("联系地址："), details), 4, 0);
    gd->addWidget(edtAddress, 4, 1, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("其他信息："), details), 5, 0);
    gd->addWidget(edtOther, 5, 1, 1, 3);
    AddCaptioned(gd, QStringLiteral("会员照片："), edtPhoto, 6, 0);
    AddCaptioned(gd, QStringLiteral("加入日期："), dteJoin, 6, 2);
    gd->addWidget(new QLabel(QStringLiteral("介绍人："), details), 7, 0);
    gd->addLayout(referrerRow, 7, 1);
    pages->addTab(details, QStringLiteral("详细信息（可选）"));

    auto* idPage = new QWidget(pages);
    auto* gi = new QFormLayout(idPage);
    edtIdCard = NamedLineEdit("edtIdCard", idPage);
    gi->addRow(QStringLiteral("ID卡卡内号："), edtIdCard);
    pages->addTab(idPage, QStringLiteral("ID卡卡内号"));
    root->addWidget(pages);

    // --- referrer search panel, hidden until "查找" ------------------------------
    pnlReferrer = new QWidget(this);
    pnlReferrer->setObjectName(QStringLiteral("pnlReferrer"));
    auto* pr = new QVBoxLayout(pnlReferrer);
    pr->setContentsMargins(0, 0, 0, 0);
    grdReferrer = new QTableView(pnlReferrer);
    grdReferrer->setObjectName(QStringLiteral("grdReferrer"));
    grdReferrer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdReferrer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdReferrer->setSelectionMode(QAbstractItemView::SingleSelection);
    grdReferrer->verticalHeader()->hide();
    // The five headers match the five columns ReferrerQueryClick selects, in the same order;
    // column 0 is the card number that ReferrerOkClick copies.
    m_referrerModel = new SqlListModel({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                        QStringLiteral("会员卡等级"), QStringLiteral("优惠方式"),
                                        QStringLiteral("联系电话")},
                                       this);
    grdReferrer->setModel(m_referrerModel);
    pr->addWidget(grdReferrer);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("请输入会员编号或姓名"), pnlReferrer));
    edtReferrerSearch = NamedLineEdit("edtReferrerSearch", pnlReferrer);
    searchRow->addWidget(edtReferrerSearch);
    btnReferrerQuery = PlainButton(QStringLiteral("查询"), "btnReferrerQuery", pnlReferrer);
    btnReferrerOk = PlainButton(QStringLiteral("确定"), "btnReferrerOk", pnlReferrer);
    btnReferrerClose = PlainButton(QStringLiteral("关闭"), "btnReferrerClose", pnlReferrer);
    searchRow->addWidget(btnReferrerQuery);
    searchRow->addWidget(btnReferrerOk);
    searchRow->addWidget(btnReferrerClose);
    pr->addLayout(searchRow);
    pnlReferrer->hide();
    root->addWidget(pnlReferrer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = PlainButton(QStringLiteral("确定(&O)"), "Button1", this);
    Button2 = PlainButton(QStringLiteral("取消(&C)"), "Button2", this);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    root->addLayout(buttons);

    // Connected only after every widget exists and its starting text and items are set, so
    // building the dialog fires no handler. FormShow then calls the handlers once by hand.
    connect(bsSkinComboBox6, &QComboBox::currentIndexChanged, this, &TFormTJHY::bsSkinComboBox6Change);
    connect(bsSkinComboBox2, &QComboBox::currentIndexChanged, this, &TFormTJHY::bsSkinComboBox2Change);
    connect(bsSkinComboBox7, &QComboBox::currentIndexChanged, this, &TFormTJHY::bsSkinComboBox7Change);
    connect(bsSkinComboBox8, &QComboBox::currentIndexChanged, this, &TFormTJHY::bsSkinComboBox8Change);
    connect(bsSkinCheckRadioBox2, &QCheckBox::toggled, this, &TFormTJHY::bsSkinCheckRadioBox2Click);
    connect(bsSkinCheckRadioBox4, &QCheckBox::toggled, this, &TFormTJHY::bsSkinCheckRadioBox4Click);
    connect(bsSkinDateEdit3, &QLineEdit::textChanged, this, &TFormTJHY::bsSkinDateEdit3Change);
    connect(btnFindReferrer, &QPushButton::clicked, this, &TFormTJHY::ReferrerFindClick);
    connect(btnReferrerQuery, &QPushButton::clicked, this, &TFormTJHY::ReferrerQueryClick);
    connect(btnReferrerOk, &QPushButton::clicked, this, &TFormTJHY::ReferrerOkClick);
    // A double-click on a row does the same as the OK button.
    connect(grdReferrer, &QTableView::doubleClicked, this, &TFormTJHY::ReferrerOkClick);
    connect(btnReferrerClose, &QPushButton::clicked, this, &TFormTJHY::ReferrerCloseClick);
    connect(Button1, &QPushButton::clicked, this, &TFormTJHY::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormTJHY::Button2Click);

    resize(620, 560);
}

// Quits a still-running exec() loop so that it does not keep waiting for a close that can no
// longer come.
TFormTJHY::~TFormTJHY()
{
    if (m_loop)
        m_loop->quit();
}

// m_result is reset to 0 first, so a cancel, Esc or window close returns 0. m_loop is cleared
// after the loop ends so that later close events leave the finished loop alone.
int TFormTJHY::exec()
{
    m_result = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return m_result;
}

// FormShow runs on the first show only; m_shown keeps later shows from loading the lookups again.
void TFormTJHY::showEvent(QShowEvent* event)
{
    Tmain::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Accepts the close and quits exec()'s loop, so exec() returns whatever m_result holds by then.
void TFormTJHY::closeEvent(QCloseEvent* event)
{
    // FormClose: the lookups go with the dialog
    m_levels.clear();
    m_tiers.clear();
    event->accept();
    if (m_loop)
        m_loop->quit();
}

// Levels and tiers are keyed by name because the handlers and gather() find them from the combo
// boxes' current text.
void TFormTJHY::FormShow()
{
    m_levels.clear();
    m_tiers.clear();
    m_storedTierNames.clear();
    m_countTierNames.clear();
    QStringList levelNames;
    for (const MemberLevel& l : LoadMemberLevels()) {
        levelNames << l.name;
        m_levels.insert(l.name, l);
    }
    // Kinds 1 and 2 are listed for stored-value cards and kind 3 for count cards. A tier of any
    // other kind still goes into m_tiers but appears in neither list.
    for (const StoredValueTier& t : LoadStoredValueTiers()) {
        if (t.kind == 1 || t.kind == 2)
            m_storedTierNames << t.name;
        else if (t.kind == 3)
            m_countTierNames << t.name;
        m_tiers.insert(t.name, t);
    }
    for (QComboBox* box : {bsSkinComboBox7, bsSkinComboBox8}) {
        box->clear();
        box->addItems(levelNames);
    }
    // The rate labels are filled first. The card-type handler then fills the tier list and its
    // description.
    bsSkinComboBox7Change();
    bsSkinComboBox8Change();
    bsSkinComboBox6Change();
    m_birthdayMark = false;
    edtCardNo->setFocus();
}

// Index 0 shows the discount page and any other index the stored page. The blocker stops clear()
// and addItems() from firing bsSkinComboBox2Change at each step; it is called once at the end
// instead.
void TFormTJHY::bsSkinComboBox6Change()
{
    const int type = bsSkinComboBox6->currentIndex();
    panels->setCurrentIndex(type == 0 ? 0 : 1);
    lblTierCaption->setText(type == 2 ? QStringLiteral("计次模式：") : QStringLiteral("优惠方式："));
    const QSignalBlocker block(bsSkinComboBox2);
    bsSkinComboBox2->clear();
    if (type == 1)
        bsSkinComboBox2->addItems(m_storedTierNames);
    else if (type == 2)
        bsSkinComboBox2->addItems(m_countTierNames);
    // With no tier of the needed kind, for example a count card when no kind-3 tier exists, the
    // index is -1. The description is then blank and gather() leaves tierId empty.
    bsSkinComboBox2->setCurrentIndex(bsSkinComboBox2->count() > 0 ? 0 : -1);
    bsSkinComboBox2Change();
}

// The description is shown only when an item is selected and its name is a loaded tier; otherwise
// the label is cleared.
void TFormTJHY::bsSkinComboBox2Change()
{
    const QString name = bsSkinComboBox2->currentText();
    lblTierDescription->setText(m_tiers.contains(name) && bsSkinComboBox2->currentIndex() >= 0
                                    ? TierDescription(m_tiers.value(name))
                                    : QString());
}

// For a level whose rate is "0.9" the label reads "0.9折". A name that is not a loaded level gives
// a blank label.
void TFormTJHY::bsSkinComboBox7Change()
{
    const QString name = bsSkinComboBox7->currentText();
    lblRate7->setText(m_levels.contains(name) ? m_levels.value(name).rate + QStringLiteral("折") : QString());
}

void TFormTJHY::bsSkinComboBox8Change()
{
    const QString name = bsSkinComboBox8->currentText();
    lblRate8->setText(m_levels.contains(name) ? m_levels.value(name).rate + QStringLiteral("折") : QString());
}

void TFormTJHY::bsSkinCheckRadioBox2Click() { bsSkinDateEdit1->setEnabled(bsSkinCheckRadioBox2->isChecked()); }

void TFormTJHY::bsSkinCheckRadioBox4Click() { bsSkinDateEdit2->setEnabled(bsSkinCheckRadioBox4->isChecked()); }

// Any edit of the birthday text sets the mark; FormShow clears it again.
void TFormTJHY::bsSkinDateEdit3Change() { m_birthdayMark = true; }

void TFormTJHY::ReferrerFindClick()
{
    // Each opening lists every member, whatever an earlier search left typed.
    edtReferrerSearch->clear();
    pnlReferrer->show();
    // The search box was just cleared, so this query lists every member.
    ReferrerQueryClick();
    edtReferrerSearch->setFocus();
}

// Blank search text lists every member. All-digit text matches card numbers and other text matches
// names: "0012" filters on hykh and "张" on hyxm. The trimmed text is bound as a parameter, with
// backslash declared as the LIKE escape, and rows come back in rowid order.
void TFormTJHY::ReferrerQueryClick()
{
    QString sql = QStringLiteral("SELECT hykh AS hykh, hyxm AS hyxm, klxmc AS klxmc, kmc AS kmc, yddh AS yddh FROM hyxx");
    QVariantList values;
    const QString text = edtReferrerSearch->text();
    if (!text.trimmed().isEmpty()) {
        sql += allDigits(text) ? QStringLiteral(" WHERE hykh LIKE ? ESCAPE '\\'")
                               : QStringLiteral(" WHERE hyxm LIKE ? ESCAPE '\\'");
        values << LikePrefix(text.trimmed());
    }
    sql += QStringLiteral(" ORDER BY rowid");
    m_referrerModel->Load(sql, values);
}

// With no current row nothing happens and the panel stays open. Otherwise the row's trimmed card
// number goes into the referrer box and the panel closes.
void TFormTJHY::ReferrerOkClick()
{
    const QModelIndex current = grdReferrer->currentIndex();
    if (!current.isValid())
        return;
    edtReferrer->setText(m_referrerModel->index(current.row(), 0).data().toString().trimmed());
    ReferrerCloseClick();
}

void TFormTJHY::ReferrerCloseClick() { pnlReferrer->hide(); }

// Shared with the member-modification input: discount takes the first panel's widgets, otherwise
// the stored panel's. Passwords are read only for the stored panel, so a discount input keeps them
// empty.
template <class Input>
void TFormTJHY::gatherShared(Input& in, bool discount) const
{
    in.cardNo = edtCardNo->text();
    in.name = edtName->text();
    QComboBox* level = discount ? bsSkinComboBox7 : bsSkinComboBox8;
    in.levelName = level->currentText();
    in.points = (discount ? edtPoints1 : edtPoints2)->text();
    in.state = (discount ? cmbState1 : cmbState2)->currentText();
    in.autoUpgrade = (discount ? chkUpgrade1 : chkUpgrade2)->isChecked();
    in.hasExpiry = (discount ? bsSkinCheckRadioBox2 : bsSkinCheckRadioBox4)->isChecked();
    in.expiry = (discount ? bsSkinDateEdit1 : bsSkinDateEdit2)->date();
    in.remark = (discount ? edtRemark1 : edtRemark2)->text();
    if (!discount) {
        in.password = edtPassword->text();
        in.confirmPassword = edtPassword2->text();
    }
    in.sex = cmbSex->currentText();
    in.birthday = bsSkinDateEdit3->text();
    in.employer = edtEmployer->text();
    in.mobile = edtMobile->text();
    in.landline = edtLandline->text();
    in.email = edtEmail->text();
    in.idType = cmbIdType->currentText();
    in.idNumber = edtIdNumber->text();
    in.address = edtAddress->text();
    in.otherInfo = edtOther->text();
    in.joinDate = dteJoin->date();
    in.idCardNo = edtIdCard->text();
}

// The template body lives in this file, so both input types it serves are instantiated here.
template void TFormTJHY::gatherShared(AccountOpeningInput&, bool) const;
template void TFormTJHY::gatherShared(MemberModificationInput&, bool) const;

// qBound turns a missing selection (-1) into Discount. A level name missing from m_levels yields
// an empty levelId. tierId is set only when a tier item is selected, and a discount input keeps an
// empty deposit, which the core reads as 0.
AccountOpeningInput TFormTJHY::gather() const
{
    AccountOpeningInput in;
    in.cardType = static_cast<CardType>(qBound(0, bsSkinComboBox6->currentIndex(), 2));
    const bool discount = in.cardType == CardType::Discount;
    gatherShared(in, discount);
    in.levelId = m_levels.value(in.levelName).id;
    if (!discount) {
        if (bsSkinComboBox2->currentIndex() >= 0)
            in.tierId = m_tiers.value(bsSkinComboBox2->currentText()).id;
        in.deposit = edtDeposit->text();
    }
    in.referrer = edtReferrer->text();
    return in;
}

// m_saving and the disabled button stop a second save, for example F5 pressed while the payment
// dialog is open. done() undoes both on every exit except the final close.
void TFormTJHY::Button1Click()
{
    if (m_saving)
        return;
    m_saving = true;
    Button1->setEnabled(false);
    auto done = [this] {
        m_saving = false;
        Button1->setEnabled(true);
    };

    // Check reads but writes nothing, so a refusal here leaves both the database and the payment
    // untouched.
    const AccountOpeningCheck check = AccountOpening::Check(gather());
    if (check.refusal) {
        ShowMessage(this, check.refusal->title, check.refusal->text, PromptIcon::Information);
        done();
        return;
    }
    const AccountOpeningPlan& plan = check.plan;
    PaymentValues payment = PaymentValues::none();
    if (plan.needsPayment()) {
        PayConfirmed = false;
        // The payment dialog gets the deposit as text. If it returns false, nothing has been taken
        // or written and the clerk can edit and save again.
        if (!RunPaymentDialog(this, plan.deposit.toString())) {
            done();
            return;
        }
        payment = PaymentValues::fromShared();
    }
    // Recorded before Open runs, so it holds the trimmed card number even when Open then refuses
    // or fails.
    LastCardNo = plan.cardNo;
    std::optional<Refusal> refused;
    QString notice;
    const QString failure = AccountOpening::Open(plan, payment, &refused, &notice);
    // A refusal here means Open found the card number already opened since Check; nothing was
    // written.
    if (refused) {
        ShowMessage(this, refused->title, refused->text, PromptIcon::Information);
        done();
        return;
    }
    if (!failure.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + failure,
                    PromptIcon::Information);
        done();
        return;
    }
    // For stored-value and count cards the points box shows the opening points the plan settled
    // on, for example those the deposit earned.
    if (plan.cardType() != CardType::Discount)
        edtPoints2->setText(plan.points.toString());
    // Open's notice, such as a referrer deleted since Check, goes on a second line of the success
    // box.
    ShowMessage(this, QStringLiteral("正确"),
                QStringLiteral("添加成功！") + (notice.isEmpty() ? QString() : QLatin1Char('\n') + notice),
                PromptIcon::Information);
    ResultFlag = true;
    m_result = 1;
    done();
    close();
}

// ResultFlag is set false and m_result stays 0, so exec() returns 0.
void TFormTJHY::Button2Click()
{
    ResultFlag = false;
    close();
}

// Returns true when the key was handled here. F5 saves, F4 and Esc cancel. Enter picks the
// referrer row in the grid, runs the query in the search box, and elsewhere moves focus to the
// next field.
bool TFormTJHY::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        Button1Click();
        return true;
    case Qt::Key_F4:
    case Qt::Key_Escape:
        Button2Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on; it never saves.
        if (QWidget* w = focusWidget(); w == grdReferrer) {
            ReferrerOkClick();
            return true;
        } else if (w == edtReferrerSearch) {
            ReferrerQueryClick();
            return true;
        }
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TFormTJHY::PreviewKey(QKeyEvent* event)
{
    // A combo box's open list keeps its own Enter and Esc.
    return handleKey(event);
}

// Keys handleKey does not take go on to the base class.
void TFormTJHY::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        Tmain::keyPressEvent(event);
}
