#pragma once
// Recharging a stored-value or count card: the credit an amount gives, every
// check that can refuse (all before the payment is taken) and the recharge
// itself as one transaction.
#include <QString>
#include <optional>

#include "payment/payment.h"
#include "data/formats.h"
#include "members/account_opening.h"

// The card as the recharge dialog shows it.
struct RechargeAccount {
    bool found = false;      // the member row exists
    QString cardNo;          // trimmed
    QString name;            // trimmed
    Money balance;           // `hyxx.knje`: money or remaining uses
    bool lost = false;       // `hyxx.zxzt` 1
    bool discountCard = false;
    bool tierFound = false;  // the `hyczk` row and its `czk` tier exist
    StoredValueTier tier;
    QString description;     // the tier's description, empty without one
    bool isCountCard() const { return tierFound && tier.kind == 3; }
};

// Reads the member, its account and its tier.
RechargeAccount LoadRechargeAccount(const QString& cardNo);

// The credit box after the amount box changed to amountText. Kind 1 gives
// amount × rate, kind 2 the amount, kind 3 the uses of a whole multiple of the
// step; any other amount (empty, not whole, not a multiple) or a missing tier
// leaves currentCredit as it is.
QString RechargeCreditText(const RechargeAccount& account, const QString& amountText, const QString& currentCredit);

struct RechargePlan {
    QString cardNo;
    int kind = 0;
    Money amount;
    Money credit;   // what the card receives (the credit box as it stands)
    qint64 points = 0;
    QString remark; // trimmed
};

struct RechargeCheck {
    std::optional<Refusal> refusal;
    RechargePlan plan;
};

struct RechargeOutcome {
    std::optional<Refusal> refusal;  // the card can no longer be recharged: nothing written
    QString error;                   // the database's error: nothing written
    bool ok() const { return !refusal && error.isEmpty(); }
};

class RechargeEngine {
public:
    // Every check, in order, on the trimmed texts (blank counts as 0); reads the
    // card afresh, writes nothing.
    static RechargeCheck Check(const QString& cardNo, const QString& amountText, const QString& creditText,
                               const QString& remark);
    // Raises `hyxx.knje` (with the points) and `hyczk.dqje` by the credit and
    // appends the `hyjf` row, as one transaction. The member and its card state
    // are read again inside it, as another counter may have deleted the member
    // or reported the card lost while the payment dialog was open: Check's
    // refusals for those ("该会员卡账户不存在，不能充值！",
    // "该会员卡处于不可用状态，不能充值！") with nothing written.
    static RechargeOutcome Apply(const RechargePlan& plan, const PaymentValues& payment);
};
