/*
 * Builds the card number, name and password rows that a card password check lays out. The labels
 * and the edit are parented to the dialog, while the grid comes back unattached for the caller to
 * add to its own layout. The password edit masks what is typed.
 */
#include "members/card_password_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "widgets/form_helpers.h"

CardPasswordFields MakeCardPasswordFields(QWidget* dialog, const QString& cardNo, const QString& name)
{
    CardPasswordFields f;
    f.grid = new QGridLayout;
    f.cardNo = new QLabel(cardNo.trimmed(), dialog);
    f.cardNo->setObjectName(QStringLiteral("bsSkinStdLabel3"));
    f.name = new QLabel(name.trimmed(), dialog);
    f.name->setObjectName(QStringLiteral("bsSkinStdLabel4"));
    for (QLabel* l : {f.cardNo, f.name})
        l->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold;"));
    f.password = new QLineEdit(dialog);
    f.password->setObjectName(QStringLiteral("bsSkinEdit1"));
    f.password->setEchoMode(QLineEdit::Password);
    AddCaptioned(f.grid, QStringLiteral("会员卡号："), f.cardNo, 0, 0);
    AddCaptioned(f.grid, QStringLiteral("会员姓名："), f.name, 1, 0);
    AddCaptioned(f.grid, QStringLiteral("会员密码："), f.password, 2, 0);
    // Column 1 takes the spare width, so the values and the edit widen with the dialog while the
    // captions keep their size.
    f.grid->setColumnStretch(1, 1);
    return f;
}
