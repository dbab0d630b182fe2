#pragma once
// Settles one member's consumption from the checkout basket (tempxf) for discount
// cards ("0") and stored-value cards ("1"); count cards have their own checkout.
//
// The checkout dialog uses it in three steps, so that nothing the customer paid for
// can be refused afterwards:
//   1. validate(input)  -> refusal text (title "错误"/"提示"), or a plan that says
//      whether to run the payment dialog (and with what), or to ask the split question;
//   2. the dialog runs the payment dialog / the split question itself;
//   3. settle(input, payment) -> one transaction: the number, the xfxx row, the goods
//      lines and stock, points and rewards, the stored-value deduction, the mirrors,
//      the level upgrade and the commission shares all commit together or not at all.
// The receipt (consumption/receipt.h) is printed by the caller after settle() succeeds,
// from the result's `receipt`; a printing error never undoes the checkout.
// No widgets; every statement goes through DataModule5 with bound values.
#include <QString>
#include <QStringList>
#include <QList>
#include <optional>

#include "payment/payment.h"
#include "consumption/receipt.h"
#include "data/formats.h"

// The consumption number of a new consumption today: yyyyMMdd followed by the daily
// sequence from 10001. Only numbers that begin with today's date count. Used by the
// count-card checkout too; call it inside the writing transaction. Past 99999
// it throws "今日消费单号已用完，不能再结账！" so the transaction writes nothing.
QString NewConsumptionId();

// Whether q more of the goods spid may go into the basket: always when selling
// beyond stock is allowed (Njfsz.sfyxxs), else when what the basket (tempxf)
// already holds of the same goods plus q does not exceed the current stock sp.sl.
// extraHeld adds what another scratch list holds (the goods picker's tempsp).
bool StockAllowsAdding(const QString& spid, Money q, Money extraHeld = {});

// "商品“<code> <name>”已不存在": goods sold from a line or a selection made
// before another counter deleted them or gave them another code.
QString GoodsGoneText(const QString& spid, const QString& spmc);

// One basket line as read from tempxf.
struct BasketLine {
    qint64 id = 0;
    QString spid, spmc;
    Money dj;        // unit price
    Money sl;        // quantity (whole)
    double dzl = 1;  // line rate, a multiplier
    Money hjje;      // line total
    Money zhje;      // discounted unit price
};
// The whole basket in its order (by line id).
QList<BasketLine> ReadBasket();

// What the checkout dialog hands over, taken from its widgets as shown.
struct CheckoutInput {
    QString cardNo;           // bsSkinStdLabel12, the member's card number
    QString memberName;       // bsSkinStdLabel17
    QString cardType;         // CardType: "0" discount/points card, "1" stored-value card
    QString memberValueText;  // bsSkinStdLabel23 as shown: "120分" (card "0") or the balance "300" (card "1")
    // As shown when the dialog opened. The points and the upgrade start from
    // hyxx.hyje and hyxx.kmc as stored when the checkout runs, not from these.
    QString cumulativeText;   // bsSkinStdLabel27: hyxx.hyje when the dialog opened
    QString levelName;        // bsSkinStdLabel11: hyxx.kmc (card "1")
    QString amountText;       // bsSkinCalcCurrencyEdit1 text as shown (the basket total, or typed when yxxgxfje is on)
    QString remark;           // Edit1 (trimmed when stored)
    QString pointsRule;       // bsSkinComboBox1 current text: yuan per point
};

// The outcome of validate(): either a refusal, or what the dialog does next.
struct CheckoutPlan {
    bool ok = false;
    QString refusalTitle;  // "错误" for the rule / tier / amount refusals, "提示" for stock
    QString refusalText;   // e.g. "积分规则设置错误，请先设置积分规则！"

    QString amountText;    // the amount text, "0" when the control was empty: set it back into the control
    Money amount;          // A

    // Njfsz.xssfct on: run the payment dialog with dueText in bsSkinStdLabel2 and
    // bsSkinNumericEdit3; for a stored-value card also balanceText into czkje and
    // enable bsSkinCheckRadioBox4 and bsSkinCurrencyEdit2 (enableStoredValue).
    bool showPayment = false;
    QString dueText;
    bool enableStoredValue = false;
    QString balanceText;   // the member value label of a stored-value card (B)
    Money balance;

    // No payment dialog, stored-value card, B < A: ask splitQuestion (title "提示",
    // OK/Cancel) before settle(); Cancel ends the checkout with nothing written.
    bool askSplit = false;
    QString splitQuestion; // "储值卡付款：" + B + "元，现金付款：" + (A − B) + "元？"
};

// What settle() did.
struct CheckoutResult {
    bool ok = false;
    QString error;          // on failure: the database error; show "结账失败，数据未保存：" + error (title "错误")
    // Set when the database no longer covers the checkout (another counter sold the
    // stock or spent the balance meanwhile): show error as it is under this title.
    QString refusalTitle;
    QString consumptionId;  // xfxx.id
    Money amount;           // A
    qint64 points = 0;      // P, written into xfxx.sdjf
    qint64 creditedPoints = 0;  // what hyxx.hyjf grew by (xfxx.rzjf)
    Money creditedAmount;       // what hyxx.hyje grew by (xfxx.rzje)
    Money discount;         // D, to two places
    bool paid = false;      // the payment dialog ran and was confirmed
    ReceiptData receipt;    // everything PrintReceipt needs (printedAt left for the printer)
};

class CheckoutEngine {
public:
    // The checks that can refuse, in this order, before any payment is taken and
    // before anything is written: the amount is a number not below zero; the
    // member still exists ("会员“…”已不存在", title "提示") and its card is not
    // unusable ("该卡会员不可用，不能消费！", title "提示"); the goods of every line
    // still exist under their code ("商品“<code> <name>”已不存在", title "提示");
    // every goods line within stock (counting all basket lines of the same goods,
    // when Njfsz.sfyxxs is off: "消费数量大于库存数量，不能消费！", title "提示");
    // the points rule is a positive whole number whenever rule points will be
    // computed from the cumulative amount stored now
    // ("积分规则设置错误，请先设置积分规则！"); a stored-value card on a tier of
    // kind 2 has a positive whole step ljxf ("储值卡优惠设置错误！"). Reads only.
    CheckoutPlan validate(const CheckoutInput& in) const;

    // Settles the basket. payment: the confirmed payment dialog's values when it ran
    // (PaymentValues::fromShared() after PayConfirmed), std::nullopt when the payment
    // dialog is switched off (a stored-value card with B < A then pays B from the card
    // and the rest in cash: the dialog has asked the split question and got OK).
    // Runs validate() again, and inside the transaction checks the member, the
    // card state, the goods, the stock (unless selling beyond it is allowed), the
    // points rule and the stored-value balance against the database as it is
    // then: what another counter changed meanwhile refuses the checkout with
    // validate()'s texts ("储值卡余额不足！" title "错误" for the balance) and
    // nothing written. Points and the upgrade start from the member's cumulative
    // amount and level as stored then. Never throws. On failure nothing is
    // written. Sets ConsumeResultFlag on success.
    CheckoutResult settle(const CheckoutInput& in, const std::optional<PaymentValues>& payment) const;

private:
    CheckoutPlan validateChecked(const CheckoutInput& in) const;
};
