// The payment dialog's rules on amounts at and past what the fields and the money type hold.
#include <gtest/gtest.h>

#include "data/formats.h"
#include "payment/payment_rules.h"

// A part too large to read must not count as 0, and parts must not add up past
// the money range to wrap onto the due (two 15-digit parts plus 50 once paid a
// due of 50).
TEST(PaymentRules, CombinedPartsAtAndPastTheLimits)
{
    struct Case {
        const char* what;
        PaymentParts parts;
        const char* due;
        PaymentStep::Kind kind;
        const char* text;
    };
    const QString range = MoneyRangeText();
    const Case cases[] = {
        {"two 15-digit parts and 50", {"999999999999999", "0", "999999999999999", "50"}, "50", PaymentStep::Refuse,
         "数值超出范围！"},
        {"one 12-digit part", {"100000000000", "0", "0", "0"}, "0", PaymentStep::Refuse, "数值超出范围！"},
        {"four parts at the field limit", {"9999999999.9999", "0", "9999999999.9999", "9999999999.9999"},
         "29999999999.9997", PaymentStep::Accept, ""},
        {"parts a little short", {"9999999999.9999", "0", "0", "0"}, "10000000000", PaymentStep::Refuse,
         "实收金额不等于应收金额！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PaymentStep s = CheckCombinedPayment(c.parts, QString::fromLatin1(c.due), false, {});
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.text, QString::fromUtf8(c.text));
    }
}
