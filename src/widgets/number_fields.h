#pragma once
// Input handling shared by every dialog: number fields, the settings key
// filters, Enter moving the focus, defaults on leaving a field, and the one
// parse that runs before a number is used.
#include <QString>
#include <QList>

class QLineEdit;
class QSpinBox;
class QWidget;

// Full-width digits and point ("１２．５", as a Chinese input method types them
// in full-width mode) read as their ASCII forms; everything else is kept.
QString NormalizeDigits(const QString& text);

// Longest text a number field takes: 10 whole digits, a point and 4 decimals.
// Such a value, and the sum of a few of them, stays inside the exact money
// type's range (11 whole digits), so a typed value never has to be refused
// for its size alone.
constexpr int kNumberFieldWholeDigits = 10;
constexpr int kNumberFieldMaxLength = kNumberFieldWholeDigits + 1 + 4;
// Longest text of a money field: every value of the exact money type, 11 whole
// digits, a point and 4 decimals ("99999999999.9999").
constexpr int kMoneyFieldWholeDigits = 11;
constexpr int kMoneyFieldMaxLength = kMoneyFieldWholeDigits + 1 + 4;

// Number fields of the checkout and member dialogs: digits, Backspace and
// (decimal fields) one point; no minus sign. Any other printable key is
// dropped with a beep. Pasted text and input-method commits pass through the
// same rule, full-width digits taken as ASCII.
void MakeNumberField(QLineEdit* edit, bool decimals);
// A decimal number field that the program fills with an amount it computed (a
// basket total, an amount due, a balance, a recharge's credit), and the fields
// typed to match such an amount (the tendered amount and the parts of a
// payment): it holds any value of the money type whole, where a number field
// would cut the last digits off. Keys as in a number field; sums and
// differences made from its value are range-checked where they are used.
void MakeMoneyField(QLineEdit* edit);

// The settings key filters. Decimal: digits and a point while the whole text
// holds none (the selection does not count). Digit: digits only. Both refuse
// Ctrl+C/V/X and any other control key with a beep; Backspace, Tab, Enter and
// keys without text pass. Input-method commits are filtered alike.
void DecimalKeyFilter(QLineEdit* edit);
void DigitKeyFilter(QLineEdit* edit);

// Enter (Return or the keypad's Enter) in each widget moves the focus to the
// next one of the chain; the last has no Enter handling. Never saves.
void EnterMovesFocus(const QList<QWidget*>& chain);

// On leaving the field with only blanks in it, the text becomes defaultText.
void ExitDefault(QLineEdit* edit, const QString& defaultText);

// The one parse before a number field's value is used or written. Accepts
// plain non-negative numbers ("12", "0.5", full-width too); refuses a lone
// ".", a trailing ".", a sign, letters, more than 4 decimals, more than 10
// whole digits, an empty text, and (wholeOnly) a fraction. mayBeNegative
// takes a leading minus ("-5", full-width "－5" too): only for a stock shown
// from the database, which sales beyond the stock leave below zero; typed
// quantities never take one. On refusal error holds the message.
struct FieldNumber {
    bool ok = false;
    double value = 0;
    QString text;   // normalised text that was read
    QString error;  // "<caption>不正确！" on refusal
};
FieldNumber ReadFieldNumber(const QString& text, const QString& caption, bool wholeOnly = false,
                            bool mayBeNegative = false);

// Reads edit through ReadFieldNumber; on refusal shows the error (title "错误",
// information icon), puts the focus on the field and returns false.
bool CheckFieldNumber(QLineEdit* edit, const QString& caption, double* value, bool wholeOnly = false);

// The number a spin box shows. One the operator emptied holds its last value
// inside while showing nothing; it reads as 0 (its minimum when that is
// higher), as an empty number field does.
int ShownSpinValue(const QSpinBox* box);
