#pragma once
// The consumption of a count card: a number of uses of one goods item (the
// service). One transaction numbers the consumption, writes its xfxx row (the
// amount is the number of uses), lowers the remaining uses in hyxx.knje and
// hyczk.dqje and writes the one goods line. No payment, points, cumulative
// amount, stock, level or receipt. No widgets.
#include <QString>
#include <optional>

#include "data/formats.h"

struct CountCardInput {
    QString cardNo;
    QString goodsId, goodsName;
    Money price;          // sp.dj of the goods
    QString rateText;     // sp.dzl of the goods: the member's level plays no part
    int uses = 0;         // 1..10000
    QString remark;
};

struct CountCardResult {
    enum class Status { Done, Refused, Failed };
    Status status = Status::Failed;
    QString text;           // Refused: the message (title "提示"); Failed: the database error
    QString consumptionId;  // Done: xfxx.id
};

// The refusal when the card holds fewer uses than asked for.
inline const QString kTooManyUses = QStringLiteral("消费次数超出剩余次数！");
// The refusal when the card was made unusable (reported lost, expired).
inline const QString kCountCardUnusable = QStringLiteral("该卡会员不可用，不能消费！");

// The uses left on the card as stored now (hyxx.knje); nullopt when no member
// holds the card; throws MoneyRangeError for a stored value out of range. The
// dialog checks the uses asked for against these, not against the uses it
// showed: another counter may have recharged or used the card since.
std::optional<Money> RemainingUses(const QString& cardNo);

class CountCardEngine {
public:
    // Writes the consumption, all or nothing. The member, its card state, the
    // goods and the remaining uses are read again inside the transaction: a
    // member deleted meanwhile ("会员“…”已不存在"), an unusable card
    // (kCountCardUnusable), goods deleted or recoded ("商品“<code> <name>”已不存在")
    // or fewer uses than asked (kTooManyUses) refuse with nothing written and no
    // number used. Sets ConsumeResultFlag on success.
    CountCardResult commit(const CountCardInput& in) const;
};
