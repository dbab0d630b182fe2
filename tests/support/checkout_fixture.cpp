/*
 * Fills the database that DbTest prepared with the fixture's levels, tiers, members with their
 * cards, goods, staff and points settings. It then offers helpers that add basket lines (tempxf)
 * and commission shares (tempygtc) and read them back. The helpers need SetUp to have run, because
 * they work on the rows it writes. addLine looks up the price, goods rate and member level from
 * those rows and hands the computed line to addLineRaw. inputFor reads the current basket total,
 * so a test fills the basket before it builds the input.
 */
#include "checkout_fixture.h"

#include <algorithm>

#include "app/clock.h"

void CheckoutTest::SetUp()
{
    DbTest::SetUp();
    // An ASSERT in DbTest::SetUp only returns from that function. Without this check, the inserts
    // below would run against a data module that may never have been opened.
    if (HasFatalFailure())
        return;
    // Levels
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES (?, ?, ?, ?, ?)"),
         {QStringLiteral("01"), QStringLiteral("普通会员"), 0.95, 0, 100});
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES (?, ?, ?, ?, ?)"),
         {QStringLiteral("02"), QStringLiteral("金卡会员"), 0.8, 100, 500});
    // Stored-value tiers
    exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("T1"), QStringLiteral("充值优惠"), QStringLiteral("存款优惠"), QStringLiteral("1.1"), 0, 0, 1});
    exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("T2"), QStringLiteral("消费返现"), QStringLiteral("消费金额转现金"), QString(), 100, 10, 2});
    exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("T3"), QStringLiteral("计次卡"), QStringLiteral("计次卡"), QString(), 100, 10, 3});

    // Today() reads the clock that DbTest::SetUp froze, so every member's jrrq is the same day,
    // one year back, on every run.
    const QString join = DateText(Today().addYears(-1));
    auto member = [&](const QString& card, const QString& name, const QString& klx, const QString& klxmc,
                      double knje, double hyjf, double hyje) {
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, kmc, knje, hyjf, hyje, syje, zxzt, jrrq) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
             {card, name, klx, klxmc, QStringLiteral("普通会员"), knje, hyjf, hyje, join});
    };
    member(fixture::kDiscountCard, QStringLiteral("张三"), QStringLiteral("0"), QStringLiteral("折扣卡"), 0, 50, 200);
    exec(QStringLiteral("INSERT INTO hyzkk (hykh, kid, kzt, khrq, jf, ljje, jzzt, zdsj) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
         {fixture::kDiscountCard, QStringLiteral("01"), QStringLiteral("可用"), join, 50, 200, QStringLiteral("1")});
    member(fixture::kStoredCard, QStringLiteral("李四"), QStringLiteral("1"), QStringLiteral("储值卡"), 300, 20, 500);
    exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, kzt, khrq, dqje, ljje, zhlj, jzzt, zdsj) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
         {fixture::kStoredCard, QStringLiteral("T2"), QStringLiteral("可用"), join, 300, 500, 80, QStringLiteral("1")});
    member(fixture::kStoredCardKind1, QStringLiteral("王五"), QStringLiteral("1"), QStringLiteral("储值卡"), 80, 0, 0);
    exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, kzt, khrq, dqje, ljje, zhlj, jzzt, zdsj) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
         {fixture::kStoredCardKind1, QStringLiteral("T1"), QStringLiteral("可用"), join, 80, 0, 0, QStringLiteral("0")});
    member(fixture::kCountCard, QStringLiteral("赵六"), QStringLiteral("2"), QStringLiteral("计次卡"), 10, 0, 0);
    exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, kzt, khrq, dqje, ljje, zhlj, jzzt, zdsj) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
         {fixture::kCountCard, QStringLiteral("T3"), QStringLiteral("可用"), join, 10, 0, 0, QStringLiteral("0")});

    // Goods
    auto goods = [&](const QString& id, const QString& name, double dj, double sl, double dzl) {
        exec(QStringLiteral("INSERT INTO sp (id, spmc, jm, lbid, dw, dj, jhdj, sl, dzl, tcje, tclb) "
                            "VALUES (?, ?, '', '', ?, ?, 0, ?, ?, 0, 1)"),
             {id, name, QStringLiteral("个"), dj, sl, dzl});
    };
    goods(fixture::kCola, QStringLiteral("可乐"), 3.5, 100, 0.9);
    goods(fixture::kTowel, QStringLiteral("毛巾"), 12.5, 2, 1);
    goods(fixture::kGift, QStringLiteral("礼品"), 10, 50, 1);
    goods(fixture::kCarWash, QStringLiteral("洗车"), 50, 0, 0.7);
    exec(QStringLiteral("INSERT INTO tssp (spid, spmc, jm, lbid, dj, jf) VALUES (?, ?, '', '', ?, ?)"),
         {fixture::kGift, QStringLiteral("礼品"), 10, 5});

    exec(QStringLiteral("INSERT INTO ygxx (id, ygmc, zw, lxdh, lxdz, bz) VALUES (?, ?, '', '', '', '')"),
         {fixture::kStaffId, QStringLiteral("小王")});

    // Points rules and switches
    exec(QStringLiteral("DELETE FROM jf"));
    // The DELETE above clears whatever jf rows the schema left, so these two are the only rules:
    // 10 as the default (mr 1), and 1.
    exec(QStringLiteral("INSERT INTO jf (jf, mr) VALUES (?, ?)"), {10, 1});
    exec(QStringLiteral("INSERT INTO jf (jf, mr) VALUES (?, ?)"), {1, 0});
    // These are UPDATEs rather than INSERTs: they change the jfje and Njfsz rows the schema script
    // created, and on an empty table they would change nothing.
    exec(QStringLiteral("UPDATE jfje SET jfje = ?"), {0});
    exec(QStringLiteral("UPDATE Njfsz SET ifspxfjf = ?, cxjfsz = ?, lijf = ?, xssfct = ?, sfyxxs = ?, yxxgxfje = ?"),
         {1, QStringLiteral("0"), 0, 0, 0, 0});
}

qint64 CheckoutTest::addLineRaw(const QString& card, const QString& spid, const QString& spmc, Money dj,
                                int quantity, double rate, Money hjje)
{
    const Money zhje = hjje.dividedBy(Money::fromUnits(qint64(quantity) * 10000));
    exec(QStringLiteral("INSERT INTO tempxf (spid, hykh, spmc, dj, sl, dzl, hjje, zhje) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {spid, card, spmc, dj.toDouble(), quantity, rate, hjje.toDouble(), zhje.toDouble()});
    // The new line's id is read back as max(id). That is the inserted row as long as ids grow with
    // each insert and no other line is added in between.
    return scalar(QStringLiteral("SELECT max(id) FROM tempxf")).toLongLong();
}

qint64 CheckoutTest::addLine(const QString& card, const QString& spid, int quantity)
{
    const QString spmc = scalar(QStringLiteral("SELECT spmc FROM sp WHERE id = ?"), {spid}).toString();
    const Money dj = money(QStringLiteral("SELECT dj FROM sp WHERE id = ?"), {spid});
    const double goodsRate = scalar(QStringLiteral("SELECT dzl FROM sp WHERE id = ?"), {spid}).toDouble();
    const double memberRate = scalar(QStringLiteral("SELECT z.zkl FROM hyxx h JOIN zkk z ON z.kmc = h.kmc "
                                                    "WHERE h.hykh = ?"),
                                     {card})
                                  .toDouble();
    // The larger rate applies. Cola (0.9) for A001 (level 0.95) uses 0.95, so two colas give hjje
    // 3.5 × 2 × 0.95 = 6.65.
    const double rate = std::max(goodsRate, memberRate);
    const Money hjje = (dj * double(quantity)) * rate;
    return addLineRaw(card, spid, spmc, dj, quantity, rate, hjje);
}

void CheckoutTest::addShare(qint64 lineId, int staffId, double tcje, int tclb)
{
    // INSERT…SELECT copies the line's card, quantity, spid and zhje (as xfje), so the share
    // matches its line, and tempxfid links the two. A lineId with no tempxf row inserts nothing.
    exec(QStringLiteral("INSERT INTO tempygtc (yg, tcje, rq, hykh, sl, xfje, tclb, spid, tempspid, tempxfid, xsid) "
                        "SELECT ?, ?, ?, hykh, sl, zhje, ?, spid, 0, id, '' FROM tempxf WHERE id = ?"),
         {staffId, tcje, DateText(Today()), tclb, lineId});
}

Money CheckoutTest::basketTotal()
{
    Money t;
    QSqlQuery q(dm->Connection());
    q.exec(QStringLiteral("SELECT hjje FROM tempxf ORDER BY id"));
    while (q.next())
        t += Money::fromVariant(q.value(0));
    return t;
}

void CheckoutTest::setSwitch(const QString& column, const QVariant& value)
{
    // Column names cannot be bound as parameters, so the name is spliced into the UPDATE. The list
    // holds exactly the six switches SetUp sets. Any other name fails the test and returns before
    // the statement runs.
    static const QStringList allowed = {QStringLiteral("ifspxfjf"), QStringLiteral("cxjfsz"), QStringLiteral("lijf"),
                                        QStringLiteral("xssfct"),   QStringLiteral("sfyxxs"), QStringLiteral("yxxgxfje")};
    ASSERT_TRUE(allowed.contains(column)) << column.toStdString();
    exec(QStringLiteral("UPDATE Njfsz SET ") + column + QStringLiteral(" = ?"), {value});
}

CheckoutInput CheckoutTest::inputFor(const QString& card)
{
    CheckoutInput in;
    QSqlQuery q(dm->Connection());
    q.prepare(QStringLiteral("SELECT hykh, hyxm, klx, knje, hyjf, hyje, kmc FROM hyxx WHERE hykh = ?"));
    q.addBindValue(card);
    // A missing member records a failure but still returns the empty input, so the test goes on.
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << "no member " << card.toStdString();
        return in;
    }
    in.cardNo = q.value(0).toString();
    in.memberName = q.value(1).toString();
    in.cardType = q.value(2).toString();
    // Card type "0" shows hyjf with 分 appended (A001: 50). Any other type shows knje, the balance
    // or the remaining uses (B001: 300, C001: 10).
    in.memberValueText = in.cardType == QLatin1String("0")
                             ? FormatNumber(q.value(4).toDouble()) + QStringLiteral("分")
                             : FormatNumber(q.value(3).toDouble());
    in.cumulativeText = FormatNumber(q.value(5).toDouble());
    in.levelName = q.value(6).toString();
    in.amountText = basketTotal().toString();
    // This matches the default jf rule of 10 that SetUp inserts.
    in.pointsRule = QStringLiteral("10");
    return in;
}

Money CheckoutTest::money(const QString& sql, const QVariantList& values)
{
    return Money::fromVariant(scalar(sql, values));
}
