#pragma once
// What the payment dialog handed back, read from the shared payment values.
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
