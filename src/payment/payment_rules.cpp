/*
 * The payment dialog's rules without widgets: method names, the change, the default method and the
 * two confirm checks. Each takes field texts and compares them as Money. The single check refuses
 * a negative change before it tests the balance. The combined check reads each part and the sum
 * before it tests the balance.
 */
#include "payment/payment_rules.h"

QString PayMethodName(const QString& code)
{
    if (code == PayCode::Cash)
        return QStringLiteral("现金付款");
    if (code == PayCode::Stored)
        return QStringLiteral("储值卡付款");
    if (code == PayCode::Credit)
        return QStringLiteral("信用卡付款");
    if (code == PayCode::Voucher)
        return QStringLiteral("代金券付款");
    if (code == PayCode::Combined)
        return QStringLiteral("联合付款");
    return {};
}

QString PaymentChangeText(const QString& tenderedText, const QString& dueText)
{
    // A blank tendered text gives a null QString, which PaymentChanged takes as keeping the change
    // on show.
    if (tenderedText.trimmed().isEmpty())
        return {};
    // Example: tendered "100" and due "99.9" give "0.1"; tendered 80 and due 100 give "-20".
    return (Money::parse(tenderedText) - Money::parse(dueText)).toString();
}

QString DefaultPayMethod(bool storedEnabled, const QString& balanceText, const QString& dueText)
{
    if (!storedEnabled)
        return PayCode::Cash;
    // A balance equal to the due still picks stored value; only a balance strictly below the due
    // chooses combined.
    return Money::parse(balanceText) < Money::parse(dueText) ? PayCode::Combined : PayCode::Stored;
}

namespace {
PaymentStep refuse(const QString& text) { return {PaymentStep::Refuse, QStringLiteral("错误"), text}; }
}  // namespace

PaymentStep CheckSinglePayment(const QString& method, const QString& dueText, const QString& changeText,
                               bool checkBalance, const QString& balanceText)
{
    // A negative change means tendered fell below due.
    if (Money::parse(changeText) < Money())
        return refuse(QStringLiteral("实收金额不能小于应收金额！"));
    // A card cannot pay more than it holds.
    if (method == PayCode::Stored && checkBalance && Money::parse(dueText) > Money::parse(balanceText))
        return refuse(QStringLiteral("储值卡余额不足！"));
    return {PaymentStep::Ask, QStringLiteral("系统提示"), PayMethodName(method) + dueText + QStringLiteral("是否确定？")};
}

PaymentStep CheckCombinedPayment(const PaymentParts& parts, const QString& dueText, bool checkBalance,
                                 const QString& balanceText)
{
    // Every part is read in range and summed checked: a part too large to read
    // must not count as 0, nor a sum wrap round to the due.
    Money sum;
    try {
        for (const QString* part : {&parts.cash, &parts.stored, &parts.credit, &parts.voucher}) {
            bool ok = false;
            const Money m = Money::parse(*part, &ok);
            // A part that fails to parse or is negative is refused with the range message.
            if (!ok || m < Money())
                return refuse(MoneyRangeText());
            sum += m;
        }
    } catch (const MoneyRangeError&) {
        return refuse(MoneyRangeText());
    }
    // Exact equality: 30 + 20 against due 50 is accepted, and 30 + 19.99 is refused.
    if (sum != Money::parse(dueText))
        return refuse(QStringLiteral("实收金额不等于应收金额！"));
    // Only the stored part is tested against the balance, and only when a card's balance was read.
    if (checkBalance && Money::parse(parts.stored) > Money::parse(balanceText))
        return refuse(QStringLiteral("储值卡余额不足！"));
    return {PaymentStep::Accept, {}, {}};
}

QString PartValueText(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}
