/*
 * Builds and runs the modal payment dialog. RunPaymentDialog fills in the amount due and an
 * optional stored-value balance. The operator picks one of five methods, and a confirm writes the
 * result into the shared payment values (PayMethod, PayCash, ..., PayConfirmed) for the caller to
 * read. Choosing a radio button goes through selectMethod, which switches the stacked page between
 * the tendered and change fields and the combined parts. FormShow runs once, on the first show,
 * and picks the default method. Confirm checks through the payment rules, after reading the card's
 * stored balance from the database again.
 */
#include "payment/payment_dialog.h"
#include "widgets/form_placement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "payment/payment.h"
#include "payment/payment_rules.h"
#include "widgets/form_helpers.h"
#include "widgets/number_fields.h"

TFrmSFCT::TFrmSFCT(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmSFCT"));
    setWindowTitle(QStringLiteral("收费窗体"));
    PrepareModalForm(this);
    setModal(true);

    QFont big = font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);

    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    root->addLayout(top);

    bsSkinStdLabel2 = new QLabel(QStringLiteral("0.00"), this);
    bsSkinStdLabel2->setObjectName(QStringLiteral("bsSkinStdLabel2"));
    bsSkinStdLabel2->setFont(big);
    bsSkinStdLabel2->setStyleSheet(QStringLiteral("color: red;"));
    top->addWidget(CaptionLabel(QStringLiteral("应  收  金  额："), this), 0, 0);
    top->addWidget(bsSkinStdLabel2, 0, 1);

    top->addWidget(CaptionLabel(QStringLiteral("选择付款方式："), this), 1, 0, Qt::AlignTop | Qt::AlignRight);
    auto* radios = new QGridLayout;
    // Button ids are the PayCode values, so checkedId and selectMethod convert between a radio
    // button and a method code with QString::number and toInt.
    m_group = new QButtonGroup(this);
    auto makeRadio = [&](QRadioButton*& rb, const char* name, const QString& text, int id, int row, int col) {
        rb = new QRadioButton(text, this);
        rb->setObjectName(QLatin1String(name));
        m_group->addButton(rb, id);
        radios->addWidget(rb, row, col);
    };
    makeRadio(bsSkinCheckRadioBox1, "bsSkinCheckRadioBox1", QStringLiteral("现金付款"), 1, 0, 0);
    makeRadio(bsSkinCheckRadioBox2, "bsSkinCheckRadioBox2", QStringLiteral("信用卡付款"), 3, 0, 1);
    makeRadio(bsSkinCheckRadioBox3, "bsSkinCheckRadioBox3", QStringLiteral("代金券付款"), 4, 0, 2);
    makeRadio(bsSkinCheckRadioBox4, "bsSkinCheckRadioBox4", QStringLiteral("储值卡付款"), 2, 1, 0);
    makeRadio(bsSkinCheckRadioBox5, "bsSkinCheckRadioBox5", QStringLiteral("联合付款"), 5, 1, 1);
    bsSkinCheckRadioBox1->setChecked(true);
    // Paying by stored value stays disabled unless RunPaymentDialog is given a balance.
    bsSkinCheckRadioBox4->setEnabled(false);
    top->addLayout(radios, 1, 1);

    // The combined panel lies over the tendered and change fields.
    m_stack = new QStackedWidget(this);
    // Page 0 holds the tendered and change fields; selectMethod shows it for every method except
    // combined.
    auto* single = new QWidget(m_stack);
    auto* sl = new QGridLayout(single);
    sl->setContentsMargins(0, 0, 0, 0);
    bsSkinNumericEdit3 = new QLineEdit(single);
    bsSkinNumericEdit3->setObjectName(QStringLiteral("bsSkinNumericEdit3"));
    MakeMoneyField(bsSkinNumericEdit3);
    bsSkinNumericEdit3->setFont(big);
    bsSkinStdLabel6 = new QLabel(QStringLiteral("0.00"), single);
    bsSkinStdLabel6->setObjectName(QStringLiteral("bsSkinStdLabel6"));
    bsSkinStdLabel6->setFont(big);
    bsSkinStdLabel6->setStyleSheet(QStringLiteral("color: blue;"));
    sl->addWidget(CaptionLabel(QStringLiteral("实  收  金  额："), single), 0, 0);
    sl->addWidget(bsSkinNumericEdit3, 0, 1);
    sl->addWidget(CaptionLabel(QStringLiteral("找  零  金  额："), single), 1, 0);
    sl->addWidget(bsSkinStdLabel6, 1, 1);
    sl->setRowStretch(2, 1);
    m_stack->addWidget(single);

    bsSkinPanel1 = new QWidget(m_stack);
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    auto* pl = new QGridLayout(bsSkinPanel1);
    pl->setContentsMargins(0, 0, 0, 0);
    auto makePart = [&](QLineEdit*& e, const char* name, const QString& cap, int row) {
        e = new QLineEdit(bsSkinPanel1);
        e->setObjectName(QLatin1String(name));
        MakeMoneyField(e);
        pl->addWidget(CaptionLabel(cap, bsSkinPanel1), row, 0);
        pl->addWidget(e, row, 1);
        connect(e, &QLineEdit::textChanged, this, &TFrmSFCT::PaymentChanged);
    };
    makePart(bsSkinCurrencyEdit1, "bsSkinCurrencyEdit1", QStringLiteral("现  金  付  款："), 0);
    makePart(bsSkinCurrencyEdit2, "bsSkinCurrencyEdit2", QStringLiteral("储值卡  付款："), 1);
    makePart(bsSkinCurrencyEdit3, "bsSkinCurrencyEdit3", QStringLiteral("信用卡  付款："), 2);
    makePart(bsSkinCurrencyEdit4, "bsSkinCurrencyEdit4", QStringLiteral("代金券  付款："), 3);
    // Disabled like the stored-value radio until a balance is given.
    bsSkinCurrencyEdit2->setEnabled(false);
    m_stack->addWidget(bsSkinPanel1);
    top->addWidget(m_stack, 2, 0, 1, 2);

    bsSkinStdLabel8 = new QLabel(QStringLiteral("现金付款"), this);
    bsSkinStdLabel8->setObjectName(QStringLiteral("bsSkinStdLabel8"));
    bsSkinStdLabel8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    top->addWidget(CaptionLabel(QStringLiteral("付  款  方  式："), this), 3, 0);
    top->addWidget(bsSkinStdLabel8, 3, 1);
    top->setColumnStretch(1, 1);

    // A hidden holder for the balance text passed in; FormShow reads it to choose the default
    // method and to prefill the stored-value part.
    czkje = new QLabel(this);
    czkje->setObjectName(QStringLiteral("czkje"));
    czkje->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bsSkinButton1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton2 = new QPushButton(QStringLiteral("取消(F4)"), this);
    bsSkinButton2->setObjectName(QStringLiteral("bsSkinButton2"));
    // No button is a default, so Enter, handled in keyPressEvent, never presses confirm.
    for (QPushButton* b : {bsSkinButton1, bsSkinButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(bsSkinButton1, &QPushButton::clicked, this, &TFrmSFCT::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TFrmSFCT::bsSkinButton2Click);
    connect(bsSkinNumericEdit3, &QLineEdit::textChanged, this, &TFrmSFCT::PaymentChanged);
    // idToggled fires for the button unchecked as well as the one checked; only the checked one
    // selects a method.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            selectMethod(QString::number(id));
    });
    resize(460, 300);
}

bool TFrmSFCT::storedEnabled() const { return bsSkinCheckRadioBox4->isEnabled(); }

// The balance the card holds now: another counter may have recharged or spent
// it since the checkout read czkje. False when there is nothing to check here
// (no stored-value card, or no member holds it any more: the checkout refuses
// that itself); the checkout checks the balance again when it writes.
bool TFrmSFCT::storedBalanceNow(QString* balanceText) const
{
    if (!storedEnabled() || StoredCardNo.trimmed().isEmpty())
        return false;
    const std::optional<Money> balance = StoredCardBalance(StoredCardNo);
    if (!balance)
        return false;
    *balanceText = balance->toString();
    return true;
}

QString TFrmSFCT::selectedCode() const
{
    // checkedId is -1 when no button is checked; cash is assumed then.
    const int id = m_group->checkedId();
    return id > 0 ? QString::number(id) : PayCode::Cash;
}

void TFrmSFCT::selectMethod(const QString& code)
{
    // setChecked fires idToggled, which calls selectMethod again; that nested call finds the
    // button checked and only updates the label, the page and PayMethod.
    if (QAbstractButton* b = m_group->button(code.toInt()); b && !b->isChecked())
        b->setChecked(true);  // comes back here through idToggled
    bsSkinStdLabel8->setText(PayMethodName(code));
    m_stack->setCurrentWidget(code == PayCode::Combined ? bsSkinPanel1 : m_stack->widget(0));
    // PayMethod follows every selection, even in a dialog later cancelled; only PayConfirmed marks
    // a confirmed payment.
    PayMethod = code;
}

void TFrmSFCT::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs on the first show only, after the opener has filled the labels; a later show
    // keeps the operator's entries.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmSFCT::FormShow()
{
    PayMethod = PayCode::Cash;
    // Clears parts left from an earlier payment, so a single method hands on the unused parts as
    // "0".
    PayCash = PayStoredCard = PayCreditCard = PayVoucher = QStringLiteral("0");
    // Example: with the stored-value radio enabled, balance 30 and due 50 give combined, with the
    // stored part prefilled as 30 and focus on cash; balance 60 gives stored value.
    const QString code = DefaultPayMethod(storedEnabled(), czkje->text(), bsSkinStdLabel2->text());
    selectMethod(code);
    if (code == PayCode::Combined) {
        bsSkinCurrencyEdit2->setText(czkje->text());
        bsSkinCurrencyEdit1->setFocus();
    } else {
        bsSkinNumericEdit3->setFocus();
        bsSkinNumericEdit3->selectAll();
    }
}

void TFrmSFCT::PaymentChanged()
{
    // A null result (tendered blank) leaves the last change on show.
    const QString change = PaymentChangeText(bsSkinNumericEdit3->text(), bsSkinStdLabel2->text());
    if (!change.isNull())
        bsSkinStdLabel6->setText(change);
}

void TFrmSFCT::bsSkinButton1Click()
{
    // Tendered and change are stored before any check, so they are written even when the confirm
    // is refused or cancelled.
    TenderedAmount = bsSkinNumericEdit3->text();
    ChangeAmount = bsSkinStdLabel6->text().trimmed();
    const QString code = selectedCode();
    const QString due = bsSkinStdLabel2->text();
    QString balance;
    // The balance is read once per click, before either path, so both checks see the card as
    // stored now.
    const bool checkBalance = storedBalanceNow(&balance);
    if (code != PayCode::Combined) {
        // ChangeAmount is the change on show, tendered minus due, so an underpayment shows as a
        // negative change and is refused.
        const PaymentStep step = CheckSinglePayment(code, due.trimmed(), ChangeAmount, checkBalance, balance);
        if (step.kind == PaymentStep::Refuse) {
            ShowMessage(this, step.title, step.text);
            return;
        }
        if (!ConfirmOkCancel(this, step.title, step.text))
            return;
        PayMethod = code;
        PayConfirmed = true;
        // A single stored-value payment makes the whole due the stored part; other single methods
        // keep the parts at "0" from FormShow.
        if (code == PayCode::Stored)
            PayStoredCard = PartValueText(due);
        accept();
        return;
    }
    // The combined path asks first and checks afterwards, the reverse of the single path.
    if (!ConfirmOkCancel(this, QStringLiteral("系统提示"), QStringLiteral("是否确定联合结账？")))
        return;
    const PaymentParts parts{bsSkinCurrencyEdit1->text(), bsSkinCurrencyEdit2->text(), bsSkinCurrencyEdit3->text(),
                             bsSkinCurrencyEdit4->text()};
    const PaymentStep step = CheckCombinedPayment(parts, due, checkBalance, balance);
    if (step.kind == PaymentStep::Refuse) {
        ShowMessage(this, step.title, step.text);
        return;
    }
    PayMethod = code;
    // Blank parts are handed on as "0".
    PayCash = PartValueText(parts.cash);
    PayStoredCard = PartValueText(parts.stored);
    PayCreditCard = PartValueText(parts.credit);
    PayVoucher = PartValueText(parts.voucher);
    PayConfirmed = true;
    accept();
}

void TFrmSFCT::bsSkinButton2Click()
{
    // PayConfirmed false tells the opener that nothing was paid.
    PayConfirmed = false;
    reject();
}

void TFrmSFCT::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        // F5 does nothing while the confirm button is disabled.
        if (bsSkinButton1->isEnabled())
            bsSkinButton1Click();
        return;
    case Qt::Key_F4:
        bsSkinButton2Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on; it never confirms a payment.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool RunPaymentDialog(QWidget* parent, const QString& amountDue, const QString& storedBalance,
                      const QString& storedCardNo)
{
    // Reset first, so a dialog closed without a confirm (Esc or the window's close button) returns
    // false.
    PayConfirmed = false;
    TFrmSFCT dlg(parent);
    dlg.bsSkinStdLabel2->setText(amountDue);
    dlg.bsSkinNumericEdit3->setText(amountDue);
    // An empty balance means no stored-value member: the radio and part stay disabled and
    // StoredCardNo stays empty, so storedBalanceNow skips the balance check.
    if (!storedBalance.isEmpty()) {
        dlg.czkje->setText(storedBalance);
        dlg.bsSkinCheckRadioBox4->setEnabled(true);
        dlg.bsSkinCurrencyEdit2->setEnabled(true);
        dlg.StoredCardNo = storedCardNo;
    }
    dlg.exec();
    // Read after exec, from the value that the buttons set.
    return PayConfirmed;
}
