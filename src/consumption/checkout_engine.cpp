#include "consumption/checkout_engine.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>
#include <stdexcept>

#include "app/clock.h"
#include "app/shared_values.h"
#include "consumption/points_engine.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "members/card_state.h"

namespace {
const QString kStockRefusal = QStringLiteral("消费数量大于库存数量，不能消费！");
const QString kRuleRefusal = QStringLiteral("积分规则设置错误，请先设置积分规则！");
const QString kTierRefusal = QStringLiteral("储值卡优惠设置错误！");
const QString kAmountRefusal = QStringLiteral("消费金额输入错误！");
const QString kBalanceRefusal = QStringLiteral("储值卡余额不足！");
const QString kUnusableRefusal = QStringLiteral("该卡会员不可用，不能消费！");

// A check inside the writing transaction that the database no longer passes.
struct Refused {
    QString title, text;
};

// The member may have been deleted, or its card reported lost or made unusable,
// at another counter since the consumption window showed it.
std::optional<Refused> cardRefusal(const QString& card)
{
    const CardStateNow s = ReadCardStateNow(card);
    if (!s.memberFound)
        return Refused{QStringLiteral("提示"), MemberGoneText(card)};
    if (s.accountUnusable())
        return Refused{QStringLiteral("提示"), kUnusableRefusal};
    return std::nullopt;
}

// A basket line whose goods were deleted or given another code since the line
// was added: selling it would lower no stock.
std::optional<Refused> goneGoods(const QList<BasketLine>& basket)
{
    for (const BasketLine& l : basket) {
        if (ReadFirstRow(QStringLiteral("SELECT 1 FROM sp WHERE id = ?"), {l.spid}, true))
            continue;
        return Refused{QStringLiteral("提示"), GoodsGoneText(l.spid, l.spmc)};
    }
    return std::nullopt;
}

// What the points and the upgrade start from: the cumulative amount C and the
// level name L as stored now, not as the dialog showed them when it opened.
struct MemberTotals {
    Money cumulative;
    QString level;
};
MemberTotals memberTotals(const QString& card)
{
    MemberTotals m;
    if (const auto row = ReadFirstRow(QStringLiteral("SELECT hyje, kmc FROM hyxx WHERE hykh = ?"), {card}, true)) {
        m.cumulative = Money::fromVariant(row->at(0));
        m.level = row->at(1).toString().trimmed();
    }
    return m;
}

// Whether the points rule text is one rule points can be computed with.
bool usableRule(const QString& rule)
{
    bool ok = false;
    const int r = rule.trimmed().toInt(&ok);
    return ok && r > 0;
}

// What the basket holds of each goods (case-insensitive), in basket order.
QList<QPair<QString, Money>> heldByGoods(const QList<BasketLine>& basket)
{
    QList<QPair<QString, Money>> held;
    QHash<QString, qsizetype> at;
    for (const BasketLine& l : basket) {
        const QString key = l.spid.toUpper();
        if (!at.contains(key)) {
            at.insert(key, held.size());
            held.append({l.spid, Money()});
        }
        held[at.value(key)].second += l.sl;
    }
    return held;
}

bool switchOn(const QString& column)
{
    // column comes from the fixed list of Njfsz switches below
    const auto row = ReadFirstRow(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Njfsz WHERE id = ?"), {1});
    return row && row->at(0).toInt() != 0;
}

Money toTwoPlaces(Money m)
{
    // half away from zero, on the exact value
    const qint64 u = m.units();
    const qint64 q = (u >= 0 ? u + 50 : u - 50) / 100;
    return Money::fromUnits(q * 100);
}

QString ConsumptionIdFor(const QDate& day)
{
    const QString t = day.toString(QStringLiteral("yyyyMMdd"));
    // The day's numbers as a range of the id index: the next text after the day's prefix
    // bounds it (a case-insensitive LIKE would walk the whole index on a day without numbers).
    QString after = t;
    after[after.size() - 1] = QChar(after.back().unicode() + 1);
    const auto row = ReadFirstRow(QStringLiteral("SELECT max(id) AS idm FROM xfxx WHERE id >= ? AND id < ?"), {t, after});
    int seq = 10001;
    if (row) {
        const QString idm = row->at(0).toString().trimmed();
        if (!idm.isEmpty()) {
            bool ok = false;
            const int last = idm.mid(8, 5).toInt(&ok);
            if (ok && last + 1 > seq)
                seq = last + 1;
        }
    }
    // Five digits a day: a sixth would make a longer number that sorts and
    // compares wrongly, and every later checkout of the day would repeat it.
    if (seq > 99999)
        throw std::runtime_error("今日消费单号已用完，不能再结账！");
    return t + QString::number(seq);
}
}  // namespace

QString NewConsumptionId() { return ConsumptionIdFor(Today()); }

QString GoodsGoneText(const QString& spid, const QString& spmc)
{
    const QString name = spmc.trimmed();
    return GoneText(QStringLiteral("商品“") + spid.trimmed() + (name.isEmpty() ? QString() : QLatin1Char(' ') + name) +
                    QStringLiteral("”"));
}

QList<BasketLine> ReadBasket()
{
    QList<BasketLine> lines;
    DataModule5->ForEachRow(QStringLiteral("SELECT id, spid, spmc, dj, sl, dzl, hjje, zhje FROM tempxf ORDER BY id"), {},
                            [&](const QSqlQuery& q) {
        BasketLine l;
        l.id = q.value(0).toLongLong();
        l.spid = q.value(1).toString().trimmed();
        l.spmc = q.value(2).toString().trimmed();
        l.dj = Money::fromVariant(q.value(3));
        l.sl = Money::fromVariant(q.value(4));
        l.dzl = q.value(5).toDouble();
        l.hjje = Money::fromVariant(q.value(6));
        l.zhje = Money::fromVariant(q.value(7));
        lines.append(l);
    });
    return lines;
}

bool StockAllowsAdding(const QString& spid, Money q, Money extraHeld)
{
    if (switchOn(QStringLiteral("sfyxxs")))
        return true;
    const auto stock = ReadFirstRow(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {spid.trimmed()});
    if (!stock)
        return false;
    const Money have = Money::fromVariant(stock->at(0));
    Money inBasket;
    DataModule5->ForEachRow(QStringLiteral("SELECT sl FROM tempxf WHERE spid = ?"), {spid.trimmed()},
                            [&](const QSqlQuery& held) { inBasket += Money::fromVariant(held.value(0)); });
    return inBasket + extraHeld + q <= have;
}

CheckoutPlan CheckoutEngine::validate(const CheckoutInput& in) const
{
    try {
        return validateChecked(in);
    } catch (const MoneyRangeError&) {
        CheckoutPlan p;
        p.refusalTitle = QStringLiteral("错误");
        p.refusalText = MoneyRangeText();
        return p;
    } catch (const std::exception& e) {
        // A settings table that cannot be read refuses the checkout rather than guessing.
        CheckoutPlan p;
        p.refusalTitle = QStringLiteral("错误");
        p.refusalText = QString::fromStdString(e.what());
        return p;
    }
}

CheckoutPlan CheckoutEngine::validateChecked(const CheckoutInput& in) const
{
    CheckoutPlan p;
    auto refuse = [&](const QString& title, const QString& text) {
        p.ok = false;
        p.refusalTitle = title;
        p.refusalText = text;
        return p;
    };

    p.amountText = in.amountText.trimmed().isEmpty() ? QStringLiteral("0") : in.amountText.trimmed();
    bool amountOk = false;
    p.amount = Money::parse(p.amountText, &amountOk);
    if (!amountOk || p.amount < Money())
        return refuse(QStringLiteral("错误"), kAmountRefusal);

    const QString card = in.cardNo.trimmed();
    if (const auto no = cardRefusal(card))
        return refuse(no->title, no->text);
    const QList<BasketLine> basket = ReadBasket();
    if (const auto no = goneGoods(basket))
        return refuse(no->title, no->text);

    // Stock: all lines of the same goods together against the stock as it is now.
    if (!switchOn(QStringLiteral("sfyxxs"))) {
        for (const auto& [spid, held] : heldByGoods(basket)) {
            const auto s = ReadFirstRow(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {spid});
            if (s && held > Money::fromVariant(s->at(0)))
                return refuse(QStringLiteral("提示"), kStockRefusal);
        }
    }
    // The totals the checkout will add up must stay in the money range.
    const Money cumulative = memberTotals(card).cumulative;
    try {
        Money total, beforeDiscount;
        for (const BasketLine& l : basket) {
            total += l.hjje;
            beforeDiscount += l.sl.times(l.dj);
        }
        (void)(cumulative + p.amount);
    } catch (const MoneyRangeError&) {
        return refuse(QStringLiteral("错误"), MoneyRangeText());
    }

    // The points rule, whenever rule points will be computed.
    const PointsSettings ps = PointsSettings::Load();
    if (ps.computesRulePoints(in.cardType, cumulative, p.amount) && !usableRule(in.pointsRule))
        return refuse(QStringLiteral("错误"), kRuleRefusal);

    const bool stored = in.cardType == QLatin1String("1");
    if (stored) {
        const auto t = ReadFirstRow(QStringLiteral("SELECT c.yhzlid, c.ljxf FROM hyczk h JOIN czk c ON h.kid = c.id "
                                                   "WHERE h.hykh = ?"),
                                    {card});
        if (t && t->at(0).toString().trimmed() == QLatin1String("2")) {
            const Money step = Money::fromVariant(t->at(1));
            if (!step.isWhole() || step.wholePart() <= 0)
                return refuse(QStringLiteral("错误"), kTierRefusal);
        }
    }

    p.ok = true;
    p.showPayment = switchOn(QStringLiteral("xssfct"));
    p.dueText = p.amountText;
    p.enableStoredValue = stored;
    if (stored) {
        p.balanceText = in.memberValueText.trimmed();
        p.balance = Money::parse(p.balanceText);
        if (!p.showPayment && p.balance < p.amount) {
            p.askSplit = true;
            p.splitQuestion = QStringLiteral("储值卡付款：") + p.balanceText + QStringLiteral("元，现金付款：") +
                              (p.amount - p.balance).toString() + QStringLiteral("元？");
        }
    }
    return p;
}

CheckoutResult CheckoutEngine::settle(const CheckoutInput& in, const std::optional<PaymentValues>& payment) const
{
    CheckoutResult r;
    const CheckoutPlan plan = validate(in);
    if (!plan.ok) {
        r.refusalTitle = plan.refusalTitle;
        r.error = plan.refusalText;
        return r;
    }
    if (payment && !payment->confirmed) {
        r.error = QStringLiteral("付款未确认");
        return r;
    }
    const QString card = in.cardNo.trimmed();
    const bool stored = in.cardType == QLatin1String("1");
    const Money amount = plan.amount;
    const QDateTime now = Now();
    r.paid = payment.has_value();
    r.amount = amount;

    QList<BasketLine> basket;
    try {
        Transaction t(DataModule5, LockWait::AfterPayment);  // the money is taken
        r.consumptionId = ConsumptionIdFor(now.date());
        const QString& id = r.consumptionId;
        basket = ReadBasket();

        // Another counter may have deleted the member, reported the card lost,
        // deleted or recoded goods, sold these goods or spent this balance since
        // the dialog read them: check again against the database, inside the
        // transaction.
        if (const auto no = cardRefusal(card))
            throw *no;
        if (const auto no = goneGoods(basket))
            throw *no;
        if (!switchOn(QStringLiteral("sfyxxs"))) {
            for (const auto& [spid, held] : heldByGoods(basket)) {
                const auto s = ReadFirstRow(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {spid});
                if (s && held > Money::fromVariant(s->at(0)))
                    throw Refused{QStringLiteral("提示"), kStockRefusal};
            }
        }

        // Points and the upgrade start from the member as stored now: another
        // counter's checkout may have raised the cumulative amount past the
        // threshold or moved the member up a level.
        const MemberTotals member = memberTotals(card);
        const PointsSettings settings = PointsSettings::Load();
        if (settings.computesRulePoints(in.cardType, member.cumulative, amount) && !usableRule(in.pointsRule))
            throw Refused{QStringLiteral("错误"), kRuleRefusal};

        // The consumption row with its payment columns.
        const PaymentColumns cols = CheckoutPaymentColumns(in.cardType, payment, amount, plan.balance);
        if (stored && cols.stored > Money()) {
            const auto b = ReadFirstRow(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {card});
            if (!b || Money::fromVariant(b->at(0)) < cols.stored)
                throw Refused{QStringLiteral("错误"), kBalanceRefusal};
        }
        Money je;
        if (stored) {
            // Running sum: continues from the newest consumption of the table when it is this card's.
            const auto last = ReadFirstRow(QStringLiteral("SELECT hykh, je FROM xfxx WHERE id = (SELECT max(id) FROM xfxx)"), {});
            if (last && last->at(0).toString().trimmed().compare(card, Qt::CaseInsensitive) == 0 &&
                !last->at(1).isNull() && !last->at(1).toString().trimmed().isEmpty())
                je = Money::fromVariant(last->at(1));
            je += amount;
        }
        DataModule5->Exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, dzhje, czy, fdid, bz, xj, czk, xyk, djq, je) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {id, card, amount.toDouble(), DateTimeText(now), amount.toDouble(), OperatorName,
                           StampText(now), in.remark.trimmed(), cols.xj.toDouble(), cols.czk.toDouble(),
                           cols.xyk.toDouble(), cols.djq.toDouble(), je.toDouble()});

        // Goods lines, stock, special-goods points, ordinary total and discount.
        qint64 special = 0;
        Money ordinary, discount;
        for (const BasketLine& l : basket) {
            DataModule5->Exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, hjje, dzl, zhje) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {id, card, l.spid, l.dj.toDouble(), l.sl.toDouble(), l.hjje.toDouble(), l.dzl,
                               l.zhje.toDouble()});
            discount += l.sl.times(l.dj) - l.hjje;
            const auto s = ReadFirstRow(QStringLiteral("SELECT sl FROM sp WHERE id = ?"), {l.spid});
            const Money left = (s ? Money::fromVariant(s->at(0)) : Money()) - l.sl;
            // The goods were checked above; a line that lowers no stock is never sold.
            ExecOnRow(QStringLiteral("UPDATE sp SET sl = ? WHERE id = ?"), {left.toDouble(), l.spid},
                      GoodsGoneText(l.spid, l.spmc));
            if (const auto ts = ReadFirstRow(QStringLiteral("SELECT jf FROM tssp WHERE spid = ? ORDER BY rowid"), {l.spid}))
                special += ts->at(0).toLongLong() * l.sl.wholePart();
            else
                ordinary += l.hjje;
        }
        r.discount = toTwoPlaces(discount);

        // Points, cumulative consumption, mirrors and the kind-2 reward.
        const PointsEngine points(settings);
        PointsInput pi;
        pi.card = card;
        pi.cardType = in.cardType;
        pi.amount = amount;
        pi.specialPoints = special;
        pi.ordinary = ordinary;
        pi.rule = in.pointsRule.trimmed().toLongLong();
        pi.cumulative = member.cumulative;
        pi.levelName = member.level;
        const PointsCredit credit = points.creditPoints(pi);
        if (stored) {
            points.cashReward(card, amount);
            // The stored-value part leaves the balance; the account mirrors the member.
            const auto m = ReadFirstRow(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {card});
            const Money knje = (m ? Money::fromVariant(m->at(0)) : Money()) - cols.stored;
            DataModule5->Exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {knje.toDouble(), card});
            if (const auto now2 = ReadFirstRow(QStringLiteral("SELECT knje, hyje FROM hyxx WHERE hykh = ?"), {card})) {
                const QVariantList v{Money::fromVariant(now2->at(0)).toDouble(),
                                     Money::fromVariant(now2->at(1)).toDouble(), card};
                DataModule5->Exec(QStringLiteral("UPDATE hyczk SET dqje = ?, ljje = ? WHERE hykh = ?"), v);
            }
        }
        points.recordPoints(card, id, credit);
        points.upgradeLevel(card, in.cardType, member.level);

        // Commission shares of the basket.
        QList<QVariantList> rows;
        DataModule5->ForEachRow(QStringLiteral("SELECT yg, tcje, rq, hykh, sl, xfje, tclb, spid FROM tempygtc ORDER BY rowid"),
                                {}, [&](const QSqlQuery& shares) {
            rows.append({shares.value(0).toLongLong(), Money::fromVariant(shares.value(1)).toDouble(),
                         shares.value(2).toString().trimmed(), id, shares.value(3).toString().trimmed(),
                         Money::fromVariant(shares.value(4)).toDouble(), Money::fromVariant(shares.value(5)).toDouble(),
                         shares.value(6).toLongLong(), shares.value(7).toString().trimmed()});
        });
        for (const QVariantList& v : rows)
            DataModule5->Exec(QStringLiteral("INSERT INTO ygtc (yg, tcje, rq, xsid, hykh, sl, xfje, tclb, spid) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              v);

        r.points = credit.points;
        r.creditedPoints = credit.creditedPoints;
        r.creditedAmount = credit.creditedAmount;
        t.commit();
    } catch (const Refused& no) {
        r = CheckoutResult();
        r.refusalTitle = no.title;
        r.error = no.text;
        return r;
    } catch (const MoneyRangeError&) {
        // A sum of this checkout (a running total, a balance) leaves the money
        // range: refused, and the transaction wrote nothing.
        r = CheckoutResult();
        r.refusalTitle = QStringLiteral("错误");
        r.error = MoneyRangeText();
        return r;
    } catch (const std::exception& e) {
        r = CheckoutResult();
        r.error = QString::fromStdString(e.what());
        if (r.error.isEmpty())
            r.error = QStringLiteral("未知错误");
        return r;
    }

    r.ok = true;
    ConsumeResultFlag = true;

    ReceiptData& d = r.receipt;
    d.consumptionId = r.consumptionId;
    d.cardNo = card;
    d.memberName = in.memberName.trimmed();
    d.memberValue = in.memberValueText.trimmed();
    d.amountText = in.amountText.trimmed().isEmpty() ? QStringLiteral("0") : in.amountText;
    for (const BasketLine& l : basket)
        d.lines.append({l.spmc, l.spid, l.dj.toString(), l.zhje.toString(), l.sl.toString(), l.hjje.toString()});
    d.discount = r.discount;
    d.paid = r.paid;
    if (r.paid) {
        d.tendered = payment->tendered;
        d.change = payment->change;
    }
    d.operatorName = OperatorName;
    return r;
}
