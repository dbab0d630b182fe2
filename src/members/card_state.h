#pragma once
// The card's state pair: the member's zxzt ("1" reported lost) and the account's
// kzt ("不可用"), changed together. Also the card password check of the dialogs
// that guard stored-value and count cards. No widgets.
#include <QString>

// The card password (hyczk.mm) of cardNo against the typed text, both trimmed,
// by salted hash or, for a stored value not in hash form, as text. A card
// without a stored-value account never matches.
bool CardPasswordMatches(const QString& cardNo, const QString& typed);
// The same against the operator admin's password (gly, glymc "admin").
bool AdminPasswordMatches(const QString& typed);

struct CardLossOutcome {
    bool changed = false;       // written and committed
    bool alreadyThere = false;  // the member is already in that state: nothing written
    bool gone = false;          // the member was deleted meanwhile (error says so)
    QString error;              // the database error: nothing written
};
// Reports the card lost (zxzt 1, kzt "不可用") or cancels the report (zxzt 0,
// kzt "可用"): hyxx and the discount account (hyzkk, "折扣卡") or the
// stored-value/count account (hyczk) in one transaction, after reading zxzt
// again inside it. A member deleted meanwhile is an error ("会员“…”已不存在").
CardLossOutcome SetCardLoss(const QString& cardNo, bool lost);

// The member and its card state as the database holds them now. The writes
// that charge or credit a card (checkout, count card, exchange, recharge,
// consumption delete) read it inside their own transaction, as another counter
// may have reported the card lost or deleted the member since the form showed
// it. A failing read throws DbError.
struct CardStateNow {
    bool memberFound = false;
    QString cardType;           // hyxx.klx: "0" discount, "1" stored value, "2" count card
    bool reportedLost = false;  // hyxx.zxzt 1
    QString accountState;       // kzt of hyzkk (card "0") or hyczk (others); empty without an account row
    // The state the consumption window refuses: the account's "不可用" (lost or expired).
    bool accountUnusable() const { return accountState == QStringLiteral("不可用"); }
};
CardStateNow ReadCardStateNow(const QString& cardNo);

