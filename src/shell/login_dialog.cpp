/*
 * Operator login dialog: an editable list of operator names read from gly when it is built, a
 * password field, and login and cancel buttons. Return in the name field moves to the password,
 * and Return in the password field tries the login. OperatorLogin decides the outcome; only Ok
 * sets m_loginOk and accepts. The reject override calls TerminateApplication whenever the dialog
 * is rejected without a login, so cancel, Escape and the close box all end the program.
 */
#include "shell/login_dialog.h"
#include "widgets/form_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include "app/prompt.h"
#include "data/data_module.h"
#include "shell/operator_login.h"

// The counter always rises; QApplication::exit(0) is called only while TerminateForReal is true,
// so tests see the request without leaving their event loop.
void TerminateApplication()
{
    ++TerminationRequests;
    if (TerminateForReal)
        QApplication::exit(0);
}

TFormLogin::TFormLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormLogin"));
    setWindowTitle(QStringLiteral("会员消费管理系统登录"));
    setModal(true);
    // The first login opens before the main window has settled: centre it on the screen.
    PrepareModalForm(this, FormPlacement::ScreenCentre);

    auto* banner = new QLabel(QStringLiteral("会员消费管理系统"), this);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "QLabel{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #2f6fb3,stop:1 #62a8e5);"
        "color:white;font-size:20px;font-weight:bold;padding:18px;}"));

    bsSkinComboBox1 = new QComboBox(this);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    // Editable so a name missing from the list can be typed; NoInsert keeps typed text out of the
    // list, and currentText still returns it.
    bsSkinComboBox1->setEditable(true);
    bsSkinComboBox1->setInsertPolicy(QComboBox::NoInsert);
    bsSkinPasswordEdit1 = new QLineEdit(this);
    bsSkinPasswordEdit1->setObjectName(QStringLiteral("bsSkinPasswordEdit1"));
    bsSkinPasswordEdit1->setEchoMode(QLineEdit::Password);

    auto* login = new QPushButton(QStringLiteral("登录"), this);
    login->setObjectName(QStringLiteral("bsSkinXFormButton1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("bsSkinXFormButton2"));
    // With no default button, QDialog never turns Return into a login click; Return is handled
    // only by eventFilter.
    for (QPushButton* b : {login, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* note = new QLabel(QStringLiteral("初始密码为空 第一次进入后建议修改"), this);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用户名称："), this), 0, 0);
    grid->addWidget(bsSkinComboBox1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码："), this), 1, 0);
    grid->addWidget(bsSkinPasswordEdit1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(login);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 12);
    lay->addWidget(banner);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 8, 24, 0);
    body->addLayout(grid);
    body->addWidget(note);
    body->addLayout(buttons);
    lay->addLayout(body);
    setFixedWidth(380);

    connect(login, &QPushButton::clicked, this, &TFormLogin::bsSkinXFormButton1Click);
    connect(cancel, &QPushButton::clicked, this, &TFormLogin::bsSkinXFormButton2Click);
    bsSkinComboBox1->installEventFilter(this);
    bsSkinPasswordEdit1->installEventFilter(this);

    // FormCreate: the operator names, ordered by their number.
    QSqlQuery q;
    // Without a data module the query is never opened, isActive stays false, and the name list
    // stays empty.
    if (DataModule5)
        DataModule5->OpenSql(QStringLiteral("SELECT glymc FROM gly ORDER BY id"), {}, q);
    while (q.isActive() && q.next())
        bsSkinComboBox1->addItem(q.value(0).toString());
}

void TFormLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Selects the first name, which is the lowest id in the list, and puts the cursor in the password,
// so the usual case needs only the password and Return.
void TFormLogin::FormShow()
{
    if (bsSkinComboBox1->count() > 0)
        bsSkinComboBox1->setCurrentIndex(0);
    bsSkinPasswordEdit1->setFocus();
}

// The filter is installed only on the name box and the password field.
bool TFormLogin::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == bsSkinComboBox1)
                bsSkinPasswordEdit1->setFocus();
            else if (o == bsSkinPasswordEdit1)
                bsSkinXFormButton1Click();
            // Return and Enter are always consumed here, so the editable box never handles them
            // itself and the dialog never accepts on its own.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormLogin::bsSkinXFormButton1Click()
{
    // The switch covers all three outcomes and each case returns. Errors leave the dialog open for
    // another try.
    switch (OperatorLogin(bsSkinComboBox1->currentText(), bsSkinPasswordEdit1->text())) {
    case LoginOutcome::EmptyName:
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("请输入用户名"));
        return;
    case LoginOutcome::Refused:
        ShowMessage(this, QStringLiteral("错误"), QStringLiteral("用户名或者密码错误"));
        return;
    case LoginOutcome::Ok:
        // Set before accept: LoginOk() reports it to the caller after exec, and it stops a later
        // reject from ending the program.
        m_loginOk = true;
        accept();
        return;
    }
}

void TFormLogin::bsSkinXFormButton2Click() { reject(); }

// QDialog::reject runs first so the exec loop has already been told to finish. Example: cancel
// with no login raises TerminationRequests by one and exits with code 0.
void TFormLogin::reject()
{
    QDialog::reject();
    if (!m_loginOk)
        TerminateApplication();
}

void TFormLogin::closeEvent(QCloseEvent* e)
{
    // The close box goes through reject(), which ends the program without a login.
    QDialog::closeEvent(e);
}
