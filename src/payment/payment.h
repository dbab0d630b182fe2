#pragma once
// What the payment dialog handed back, read from the shared payment values.
#include <optional>

#include "data/formats.h"

struct PaymentValues {
    bool confirmed = false;
    QString method;  // "1" cash, "2" stored value, "3" credit card, "4" voucher, "5" combined
    Money cash, storedCard, creditCard, voucher;
    QString tendered, change;

    // The parts as the payment columns (xj, czk, xyk, djq) record them for an
    // amount due: method 5 keeps its parts, method 2 is all stored value,
    // 3 all credit card, 4 all voucher, 1 all cash.
    Money columnCash(Money due) const;
    Money columnStored(Money due) const;
    Money columnCredit(Money due) const;
    Money columnVoucher(Money due) const;

    static PaymentValues fromShared();
    // No payment taken (amount 0): every part 0.
    static PaymentValues none();
};

// The stored-value balance of the card as stored now (hyxx.knje); nullopt when
// no member holds the card or the stored value cannot be read as money.
std::optional<Money> StoredCardBalance(const QString& cardNo);

// The payment columns of a checkout's xfxx row (xj cash, czk stored-value card, xyk
// credit card, djq voucher) and the stored-value part S taken from the card's balance.
struct PaymentColumns {
    Money xj, czk, xyk, djq;
    Money stored;  // S: deducted from hyxx.knje (stored-value cards)
};
// paid: the confirmed payment dialog's values, or nullopt when the checkout runs
// without it. Without it a discount card pays the amount in cash; a stored-value card
// pays it from the card when the balance covers it, else the whole balance from the
// card and the rest in cash (after the operator accepted that split).
PaymentColumns CheckoutPaymentColumns(const QString& cardType, const std::optional<PaymentValues>& paid,
                                      Money amount, Money balance);
