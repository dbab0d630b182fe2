/*
 * Turns the payment dialog's shared values into an amount per payment column, and splits a
 * checkout between stored value and cash. fromShared reads what the dialog left in the shared
 * values. The column methods map one method code to the column it fills. CheckoutPaymentColumns
 * uses them when a confirmed payment exists; otherwise it decides from the card type and the
 * balance.
 */
#include "payment/payment.h"

#include "app/shared_values.h"
#include "data/data_module.h"

// Method 5 returns its typed part; a single method puts the whole due in the one column it names
// and 0 in the rest. Example: method "1" with due 30 gives cash 30 and stored 0.
Money PaymentValues::columnCash(Money due) const
{
    return method == QLatin1String("5") ? cash : (method == QLatin1String("1") ? due : Money());
}
Money PaymentValues::columnStored(Money due) const
{
    return method == QLatin1String("5") ? storedCard : (method == QLatin1String("2") ? due : Money());
}
Money PaymentValues::columnCredit(Money due) const
{
    return method == QLatin1String("5") ? creditCard : (method == QLatin1String("3") ? due : Money());
}
Money PaymentValues::columnVoucher(Money due) const
{
    return method == QLatin1String("5") ? voucher : (method == QLatin1String("4") ? due : Money());
}

PaymentValues PaymentValues::fromShared()
{
    PaymentValues p;
    p.confirmed = PayConfirmed;
    p.method = PayMethod;
    // The dialog resets the parts to "0" when it first shows and writes trimmed part texts on a
    // combined confirm, so a single method leaves every part but the stored one at "0".
    p.cash = Money::parse(PayCash);
    p.storedCard = Money::parse(PayStoredCard);
    p.creditCard = Money::parse(PayCreditCard);
    p.voucher = Money::parse(PayVoucher);
    p.tendered = TenderedAmount;
    p.change = ChangeAmount;
    return p;
}

PaymentValues PaymentValues::none()
{
    PaymentValues p;
    p.confirmed = true;
    // Method "0" matches none of the column methods' codes, so every column comes out 0 while the
    // payment still counts as confirmed.
    p.method = QStringLiteral("0");
    return p;
}

std::optional<Money> StoredCardBalance(const QString& cardNo)
{
    const QVariant knje = DataModule5->Scalar(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {cardNo.trimmed()});
    // An invalid variant means no member row holds the card; a knje outside Money's range also
    // gives nullopt rather than a wrong balance.
    if (!knje.isValid())
        return std::nullopt;
    try {
        return Money::fromVariant(knje);
    } catch (const MoneyRangeError&) {
        return std::nullopt;
    }
}

PaymentColumns CheckoutPaymentColumns(const QString& cardType, const std::optional<PaymentValues>& paid,
                                      Money amount, Money balance)
{
    PaymentColumns c;
    if (paid) {
        c.xj = paid->columnCash(amount);
        c.czk = paid->columnStored(amount);
        c.xyk = paid->columnCredit(amount);
        c.djq = paid->columnVoucher(amount);
        // Only a stored-value card (type "1") takes the czk part from its balance; for any other
        // card stored stays 0.
        c.stored = cardType == QLatin1String("1") ? c.czk : Money();
        return c;
    }
    if (cardType != QLatin1String("1")) {
        c.xj = amount;
        return c;
    }
    // Example: amount 50 and balance 30 give czk 30 and xj 20; balance 60 gives czk 50 and no
    // cash.
    if (balance >= amount) {
        c.czk = amount;
    } else {
        c.czk = balance;
        c.xj = amount - balance;
    }
    c.stored = c.czk;
    return c;
}
