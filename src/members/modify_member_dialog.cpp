/*
 * Runs the member-modification flow. ModifyMemberFlow reloads the member and, for any card other
 * than 折扣卡, requires the card password (or the admin password) through TFrmHYXGMM before it runs
 * TFrmXGHY. TFrmXGHY reuses the add-member form with card, type, tier and balance locked. It fills
 * the form in its constructor and again after its first showing, once level names are known, and
 * snapshots the shown values so ModifyMember can compare them with the input. The shared
 * ResultFlag carries each dialog's outcome back to the flow.
 */
#include "members/modify_member_dialog.h"

#include "data/catalogue_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/row_write.h"
#include "members/card_password_form.h"
#include "members/card_state.h"
#include "widgets/form_helpers.h"
#include "widgets/form_placement.h"

// ------------------------------------------------------------- TFrmHYXGMM

TFrmHYXGMM::TFrmHYXGMM(QWidget* owner, const QString& cardNo, const QString& name) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmHYXGMM"));
    setWindowTitle(QStringLiteral("会员修改密码"));
    PrepareModalForm(this);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("请输入储值卡的密码"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    root->addWidget(title);
    const CardPasswordFields fields = MakeCardPasswordFields(this, cardNo, name);
    bsSkinStdLabel3 = fields.cardNo;
    bsSkinStdLabel4 = fields.name;
    bsSkinEdit1 = fields.password;
    root->addLayout(fields.grid);
    bsSkinCheckRadioBox1 = new QCheckBox(QStringLiteral("使用admin登录"), this);
    bsSkinCheckRadioBox1->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    root->addWidget(bsSkinCheckRadioBox1);
    auto* note = new QLabel(QStringLiteral("选中使用admin登录，输入admin密码也可以修改会员信息"), this);
    note->setStyleSheet(QStringLiteral("color: #808080;"));
    root->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinXFormButton2 = PlainButton(QStringLiteral("确定"), "bsSkinXFormButton2", this);
    bsSkinXFormButton3 = PlainButton(QStringLiteral("取消"), "bsSkinXFormButton3", this);
    buttons->addWidget(bsSkinXFormButton2);
    buttons->addWidget(bsSkinXFormButton3);
    root->addLayout(buttons);
    connect(bsSkinXFormButton2, &QPushButton::clicked, this, &TFrmHYXGMM::bsSkinXFormButton2Click);
    connect(bsSkinXFormButton3, &QPushButton::clicked, this, &TFrmHYXGMM::bsSkinXFormButton3Click);
    resize(380, 210);
    bsSkinEdit1->setFocus();
}

void TFrmHYXGMM::bsSkinXFormButton2Click()
{
    // The checkbox chooses which password is checked: the admin's, or the card's, using the card
    // number from the label filled at construction.
    const bool ok = bsSkinCheckRadioBox1->isChecked() ? AdminPasswordMatches(bsSkinEdit1->text())
                                                     : CardPasswordMatches(bsSkinStdLabel3->text(), bsSkinEdit1->text());
    if (!ok) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("密码不正确！"), PromptIcon::Information);
        return;
    }
    // ResultFlag is set before accept(), so the flow reads true only after a correct password.
    ResultFlag = true;
    accept();
}

void TFrmHYXGMM::bsSkinXFormButton3Click()
{
    ResultFlag = false;
    reject();
}

void TFrmHYXGMM::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();  // Enter never confirms
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape goes through the cancel handler, so ResultFlag is cleared just as it is for 取消.
        bsSkinXFormButton3Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// --------------------------------------------------------------- TFrmXGHY

TFrmXGHY::TFrmXGHY(QWidget* owner, const QString& cardNo) : TFormTJHY(owner)
{
    setObjectName(QStringLiteral("TFrmXGHY"));
    setWindowTitle(QStringLiteral("修改会员"));
    Button1->setText(QStringLiteral("确定"));
    Button2->setText(QStringLiteral("取消"));
    bsSkinXFormButton1 = PlainButton(QStringLiteral("打印会员信息"), "bsSkinXFormButton1", this);
    bsSkinXFormButton1->hide();

    // Card number, type, tier and balance stay as they are; no referrer here.
    edtCardNo->setReadOnly(true);
    bsSkinComboBox6->setEnabled(false);
    bsSkinComboBox2->setEnabled(false);
    edtDeposit->setReadOnly(true);
    edtReferrer->hide();
    btnFindReferrer->hide();
    // The referrer caption has no member pointer here, so it is found among the child labels by
    // its exact text. A different caption text would leave it visible.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QStringLiteral("介绍人："))
            l->hide();

    // If the member can't be read, m_member stays default-constructed and the form shows empty
    // values; ModifyMemberFlow checks that the member exists before constructing this dialog.
    if (const auto m = LoadMemberForModification(cardNo))
        m_member = *m;
    const MemberForModification& m = m_member;
    edtCardNo->setText(m.cardNo);
    edtName->setText(m.name);
    // Maps the stored type name to the combo index: 计次卡 → 2, 储值卡 → 1, and anything else, such as
    // 折扣卡, → 0.
    const int type = m.klxmc == QStringLiteral("计次卡") ? 2 : m.klxmc == QStringLiteral("储值卡") ? 1 : 0;
    {
        // The blocker keeps slots connected to the type combo from reacting to this programmatic
        // index change.
        const QSignalBlocker block(bsSkinComboBox6);
        bsSkinComboBox6->setCurrentIndex(type);
    }
    cmbSex->setCurrentText(m.sex);
    bsSkinDateEdit3->setText(m.birthday);
    edtEmployer->setText(m.employer);
    edtMobile->setText(m.mobile);
    edtLandline->setText(m.landline);
    edtEmail->setText(m.email);
    const int idType = cmbIdType->findText(m.idType);
    // An ID type missing from the list falls back to the first entry instead of no selection.
    cmbIdType->setCurrentIndex(idType >= 0 ? idType : 0);
    edtIdNumber->setText(m.idNumber);
    edtAddress->setText(m.address);
    edtOther->setText(m.otherInfo);
    if (m.joinDate.isValid())
        dteJoin->setDate(m.joinDate);
    edtIdCard->setText(m.idCardNo);
    // Index 0 (discount) fills the first set of points, state, upgrade, expiry and remark widgets,
    // and the other types fill the second; for example, a 储值卡 fills edtPoints2 and cmbState2.
    const bool discount = type == 0;
    (discount ? edtPoints1 : edtPoints2)->setText(m.points.isEmpty() ? QStringLiteral("0") : m.points);
    (discount ? cmbState1 : cmbState2)->setCurrentText(m.state);
    (discount ? chkUpgrade1 : chkUpgrade2)->setChecked(m.autoUpgrade);
    (discount ? bsSkinCheckRadioBox2 : bsSkinCheckRadioBox4)->setChecked(m.hasExpiry);
    if (m.expiry.isValid())
        (discount ? bsSkinDateEdit1 : bsSkinDateEdit2)->setDate(m.expiry);
    (discount ? edtRemark1 : edtRemark2)->setText(m.remark);
    edtDeposit->setText(m.balance.isEmpty() ? QStringLiteral("0") : m.balance);
    edtPassword->clear();
    edtPassword2->clear();
    noteShownValues();
}

void TFrmXGHY::noteShownValues()
{
    const bool discount = bsSkinComboBox6->currentIndex() == 0;
    m_shownValues = MemberModificationInput{};
    m_shownValues.discount = discount;
    gatherShared(m_shownValues, discount);
    // The level id is looked up by trimmed name; a name absent from m_levelIds gives an empty id.
    m_shownValues.levelId = m_levelIds.value(m_shownValues.levelName.trimmed());
}

void TFrmXGHY::showEvent(QShowEvent* event)
{
    TFormTJHY::showEvent(event);
    // m_filled limits the fill to the first showing, so hiding and reshowing the dialog keeps the
    // user's edits.
    if (!m_filled) {
        m_filled = true;
        fillAfterShow();
    }
}

void TFrmXGHY::fillAfterShow()
{
    m_levelIds.clear();
    // When two levels share a name, the later row's id overwrites the earlier one.
    for (const MemberLevel& l : LoadMemberLevels())
        m_levelIds.insert(l.name, l.id);
    // The last level of the member's name, else the first.
    for (QComboBox* box : {bsSkinComboBox7, bsSkinComboBox8}) {
        int index = 0;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).trimmed() == MemberLevelName.trimmed())
                index = i;
        // An empty combo gets -1 (no selection); otherwise it gets the last matching item, or
        // index 0 when none match.
        box->setCurrentIndex(box->count() > 0 ? index : -1);
    }
    bsSkinComboBox7Change();
    bsSkinComboBox8Change();
    // Non-discount cards show only the member's stored tier name, inserted under a signal block;
    // the change handler is then called once explicitly.
    if (bsSkinComboBox6->currentIndex() != 0) {
        const QSignalBlocker block(bsSkinComboBox2);
        bsSkinComboBox2->clear();
        bsSkinComboBox2->addItem(m_member.tierName);
        bsSkinComboBox2->setCurrentIndex(0);
    }
    bsSkinComboBox2Change();
    edtName->setFocus();
    noteShownValues();  // the level boxes are filled only now
}

void TFrmXGHY::Button1Click()
{
    if (m_saving)
        return;
    m_saving = true;
    Button1->setEnabled(false);
    const bool discount = bsSkinComboBox6->currentIndex() == 0;
    MemberModificationInput in;
    in.discount = discount;
    gatherShared(in, discount);
    in.levelId = m_levelIds.value(in.levelName.trimmed());

    // ModifyMember receives the input, the snapshot and the loaded row, so it can tell the user's
    // changes apart from what was shown.
    const MemberModificationOutcome out = ModifyMember(in, m_shownValues, m_member);
    m_saving = false;
    Button1->setEnabled(true);
    // Staleness accumulates: once any attempt reports the row changed or gone, ListStale stays
    // true even if a later save succeeds.
    m_listStale = m_listStale || out.rowChangedOrGone;
    if (out.refusal) {
        ShowMessage(this, out.refusal->title, out.refusal->text, PromptIcon::Information);
        return;
    }
    if (!out.error.isEmpty()) {
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + out.error,
                    PromptIcon::Information);
        return;
    }
    LastCardNo = in.cardNo.trimmed();
    ShowMessage(this, QStringLiteral("正确"), QStringLiteral("修改成功！"), PromptIcon::Information);
    ResultFlag = true;
    close();
}

bool ModifyMemberFlow(QWidget* parent, const QString& cardNo)
{
    ResultFlag = false;
    const std::optional<MemberForModification> m = LoadMemberForModification(cardNo);
    if (!m) {  // deleted at another counter since the list showed it
        ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("操作失败，数据未保存：") + MemberGoneText(cardNo),
                    PromptIcon::Information);
        // Returns true so the caller rereads the list, which still shows the vanished member.
        return true;
    }
    if (m->klxmc != QStringLiteral("折扣卡")) {
        TFrmHYXGMM check(parent, m->cardNo, m->name);
        check.exec();
        // ResultFlag false means the check was cancelled; no modify form opens and the list is not
        // marked stale.
        if (!ResultFlag)
            return false;
        // Reset here so that ResultFlag true after the flow means a saved modification, not merely
        // a passed password check.
        ResultFlag = false;
    }
    // MemberLevelName is the shared value that fillAfterShow matches against the level combos.
    MemberLevelName = m->levelName;
    TFrmXGHY dialog(parent, m->cardNo);
    dialog.exec();
    return dialog.ListStale();
}
