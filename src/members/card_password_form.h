#pragma once
// The card number, the member's name and a password field, as the card
// password checks (loss report, modify member) show them.
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

struct CardPasswordFields {
    QLabel* cardNo = nullptr;    // bsSkinStdLabel3
    QLabel* name = nullptr;      // bsSkinStdLabel4
    QLineEdit* password = nullptr;  // bsSkinEdit1
    QGridLayout* grid = nullptr;    // for the caller's layout
};

CardPasswordFields MakeCardPasswordFields(QWidget* dialog, const QString& cardNo, const QString& name);
