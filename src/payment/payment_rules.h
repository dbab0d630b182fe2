#pragma once
// The payment dialog's rules without widgets: the change, the default method
// and the checks of "确定(F5)". Amounts are read from the fields' texts and
// computed in exact Money, so 100 - 99.9 gives "0.1".
#include <QString>

#include "data/formats.h"

// Method codes as the shared value PayMethod carries them.
namespace PayCode {
inline const QString Cash = QStringLiteral("1");
inline const QString Stored = QStringLiteral("2");
inline const QString Credit = QStringLiteral("3");
inline const QString Voucher = QStringLiteral("4");
inline const QString Combined = QStringLiteral("5");
}  // namespace PayCode

// "现金付款", "储值卡付款", ... for a method code; empty for an unknown code.
QString PayMethodName(const QString& code);

// Tendered minus due in the general form ("0.1", "-20", "0"); a null string
// when the tendered text is empty after trimming (the change keeps its value).
QString PaymentChangeText(const QString& tenderedText, const QString& dueText);

// Method selected when the dialog opens: cash, or for a stored-value member
// the stored-value card, or combined when the balance falls short of the due.
QString DefaultPayMethod(bool storedEnabled, const QString& balanceText, const QString& dueText);

struct PaymentStep {
    enum Kind { Refuse, Ask, Accept };
    Kind kind = Accept;
    QString title;
    QString text;
};

// A single method, at "确定(F5)": refusal (title "错误") or the question to ask.
// checkBalance: a stored-value card pays, and balanceText is its balance as
// stored now; the card may not pay more than that.
PaymentStep CheckSinglePayment(const QString& method, const QString& dueText, const QString& changeText,
                               bool checkBalance, const QString& balanceText);

// The parts of a combined payment, as typed.
struct PaymentParts {
    QString cash, stored, credit, voucher;
};

// A combined payment, after the operator said yes to "是否确定联合结账？":
// refusal, or Accept when the parts add up to the due and (checkBalance) the
// stored-value part fits the balance as stored now.
PaymentStep CheckCombinedPayment(const PaymentParts& parts, const QString& dueText, bool checkBalance,
                                 const QString& balanceText);

// The text a part field hands on: trimmed, "0" when empty.
QString PartValueText(const QString& text);
