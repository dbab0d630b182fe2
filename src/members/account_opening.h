#pragma once
// Opening a member account: the levels and tiers the add-member dialog lists,
// every check that can refuse (all of them run before any money is taken), and
// the opening itself as one transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "payment/payment.h"
#include "data/formats.h"

// Card types in the order of the dialog's list; `hyxx.klx` is this number as text.
enum class CardType : int { Discount = 0, StoredValue = 1, Count = 2 };
// "折扣卡", "储值卡", "计次卡".
QString CardTypeName(CardType type);

// A row of `zkk` as the level boxes need it.
struct MemberLevel {
    QString id;    // trimmed
    QString name;  // trimmed `kmc`
    QString rate;  // `zkl` in the general number form ("0.9")
};
// Every level in table order (the no-card level "0000" included).
QList<MemberLevel> LoadMemberLevels();

// A row of `czk`.
struct StoredValueTier {
    QString id;    // trimmed
    QString name;  // trimmed `kmc`
    int kind = 0;  // `yhzlid`: 1 deposit bonus, 2 spending to cash, 3 count card
    QString yhl;   // kind 1 multiplier, as stored
    Money ljxf;    // kind 2 spending step / kind 3 price of a block of uses
    Money zhje;    // kind 2 cash per step / kind 3 uses per block
};
// Every tier in table order.
QList<StoredValueTier> LoadStoredValueTiers();
// The tier with this id, read afresh; false when there is none.
bool LoadStoredValueTier(const QString& id, StoredValueTier* tier);
// The tier's description as the member dialogs show it:
// "交费100元实际存入卡中110元", "消费100元转换现金10元", "交费100元可消费10次".
QString TierDescription(const StoredValueTier& tier);

// A message box to show: title, text and nothing else (the icon is always
// the information icon).
struct Refusal {
    QString title;
    QString text;
};

// The points switches that deposits and recharges consult: `Njfsz.cxjfsz` "1"
// with a default rule; yuanPerPoint is the rule's `jf` as read.
struct DepositPointsRule {
    bool on = false;
    Money yuanPerPoint;
};
DepositPointsRule ReadDepositPointsRule();
// The checks a deposit or recharge amount must pass when it earns points:
// a whole amount ("储值金额必须是整数！") and a usable rule. Empty when fine.
std::optional<Refusal> CheckDepositPoints(const DepositPointsRule& rule, const Money& amount);
// Points a whole amount earns under the rule: amount div rule, 0 below the rule.
qint64 DepositPoints(const DepositPointsRule& rule, const Money& amount);
// The birthday box: blank (only mask characters) gives an invalid date and
// true; a complete real yyyy-MM-dd date gives it; anything else is false.
bool ReadBirthdayText(const QString& text, QDate* out);
// A typed amount: blank is 0; a minus sign or anything unreadable is false.
bool ReadTypedAmount(const QString& text, Money* out);
// A kind-1 tier's multiplier must be a positive number, or the money taken
// would credit nothing ("储值卡优惠设置错误！"). Empty when fine or another kind.
std::optional<Refusal> CheckTierRate(const StoredValueTier& tier);
// For a count card: the tier must have a positive whole step and whole uses;
// the amount must be whole, 0 or at least the step, and a multiple of it.
// amountText is the trimmed text the messages quote.
std::optional<Refusal> CheckCountCardAmount(const StoredValueTier& tier, const Money& amount,
                                            const QString& amountText);

// What the dialog gathered. Texts are as typed; the core trims what it must.
struct AccountOpeningInput {
    QString cardNo;
    QString name;
    CardType cardType = CardType::Discount;

    // the panel of the card type
    QString levelId;
    QString levelName;
    QString points;  // "会员积分：" text, blank = 0
    QString state;   // "可用" / "不可用"
    bool autoUpgrade = false;
    bool hasExpiry = false;
    QDate expiry;
    QString remark;

    // stored-value and count cards
    QString password;
    QString confirmPassword;
    QString tierId;  // empty when no tier is chosen
    QString deposit; // "储值金额：" text, blank = 0

    // details
    QString sex;
    QString birthday;  // "yyyy-MM-dd", blank for none; anything else is refused
    QString employer;
    QString mobile;
    QString landline;
    QString email;
    QString idType;
    QString idNumber;
    QString address;
    QString otherInfo;
    QDate joinDate;
    QString referrer;
    QString idCardNo;
};

// Everything the opening writes, worked out before the payment is taken.
struct AccountOpeningPlan {
    AccountOpeningInput input;
    QString cardNo;    // trimmed
    QString name;      // trimmed
    QDate birthday;    // invalid when none was given
    StoredValueTier tier;  // stored-value and count cards
    Money deposit;
    Money credit;      // money (or uses) put on the card: `knje` and `dqje`
    Money hyjfCredited;  // `hyjf.sjjf`
    Money bonus;       // `hyjf.yhje`
    Money points;      // opening points (the typed ones, or those the deposit earns)
    QString passwordHash;  // the card password's hash (stored-value and count cards)
    // A payment is taken only for a stored-value or count card with a deposit.
    bool needsPayment() const { return cardType() != CardType::Discount && !deposit.isZero(); }
    CardType cardType() const { return input.cardType; }
};

// "介绍人“<card>”已不存在": the referrer named in the box is not a stored member.
QString ReferrerGoneText(const QString& referrer);

struct AccountOpeningCheck {
    std::optional<Refusal> refusal;  // set when the save must stop
    AccountOpeningPlan plan;
};

class AccountOpening {
public:
    // Every check, in the dialog's order; reads the database but writes nothing.
    static AccountOpeningCheck Check(const AccountOpeningInput& input);
    // Writes the account as one transaction: the account row, the deposit row
    // (stored-value and count cards), the member, the birthday reminder and the
    // referrer's points. payment is what the payment dialog handed back, or
    // PaymentValues::none() when none ran. Returns an empty string on success,
    // else the database's error (nothing was written). A card number that
    // another counter opened since Check() is refused inside the transaction:
    // "会员卡号重复！" is returned and, when refusal is given, set there too.
    // A referrer deleted at another counter since Check() gets no points; the
    // account is opened all the same (its payment was taken) and, when notice is
    // given, it is set to the sentence the success box adds:
    // "介绍人“<card>”已不存在，介绍人积分未增加".
    static QString Open(const AccountOpeningPlan& plan, const PaymentValues& payment,
                        std::optional<Refusal>* refusal = nullptr, QString* notice = nullptr);
};
