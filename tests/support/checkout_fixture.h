#pragma once
// A database for checkout tests, on top of DbTest: one member of each card type,
// goods with and without stock, special goods, two levels, stored-value tiers of
// each kind, a staff member and points rules. Helpers fill the basket as the
// checkout dialog does and build the dialog's input for a member.
//
//   levels zkk:  "0000" 非会员 (rate 1, band (0,0]), "01" 普通会员 (rate 0.95, band (0,100]),
//                "02" 金卡会员 (rate 0.8, band (100,500])
//   tiers czk:   "T1" 存款优惠 kind 1 (yhl 1.1), "T2" 消费返现 kind 2 (ljxf 100, zhje 10),
//                "T3" 计次卡 kind 3 (ljxf 100, zhje 10)
//   members:     "A001" 张三 discount card ("0"), 普通会员, hyjf 50, hyje 200, hyzkk kid "01", zdsj "1"
//                "B001" 李四 stored-value card ("1"), 普通会员, knje 300, hyjf 20, hyje 500,
//                       hyczk kid "T2", dqje 300, ljje 500, zhlj 80, zdsj "1"
//                "B002" 王五 stored-value card ("1"), 普通会员, knje 80, hyczk kid "T1", zdsj "0"
//                "C001" 赵六 count card ("2"), 普通会员, knje 10 uses, hyczk kid "T3"
//   goods sp:    "6901" 可乐 3.5 stock 100, lowest rate 0.9
//                "6902" 毛巾 12.5 stock 2, lowest rate 1
//                "6903" 礼品 10 stock 50, lowest rate 1, special goods (tssp jf 5)
//                "6904" 洗车 50 stock 0, lowest rate 0.7
//   staff ygxx:  id 1 "小王"
//   points jf:   default 10 (mr 1), other 1 (mr 0); jfje 0
//   Njfsz:       ifspxfjf on, cxjfsz "0", lijf off, xssfct off, sfyxxs off, yxxgxfje off
#include <QString>

#include "consumption/checkout_engine.h"
#include "data/formats.h"
#include "db_fixture.h"

namespace fixture {
inline const QString kDiscountCard = QStringLiteral("A001");
inline const QString kStoredCard = QStringLiteral("B001");       // kind-2 tier, zdsj "1"
inline const QString kStoredCardKind1 = QStringLiteral("B002");  // kind-1 tier, zdsj "0"
inline const QString kCountCard = QStringLiteral("C001");
inline const QString kCola = QStringLiteral("6901");     // stock 100, rate 0.9
inline const QString kTowel = QStringLiteral("6902");    // stock 2
inline const QString kGift = QStringLiteral("6903");     // special goods, 5 points a piece
inline const QString kCarWash = QStringLiteral("6904");  // stock 0
inline constexpr int kStaffId = 1;
}  // namespace fixture

class CheckoutTest : public DbTest {
protected:
    void SetUp() override;

    // Appends a basket line (tempxf) as the checkout dialog does: rate = the larger
    // of the goods' lowest rate and the member's level rate, hjje = dj × q × rate,
    // zhje = hjje ÷ q. Returns the line id.
    qint64 addLine(const QString& card, const QString& spid, int quantity);
    // Appends a basket line with the values given.
    qint64 addLineRaw(const QString& card, const QString& spid, const QString& spmc, Money dj, int quantity,
                      double rate, Money hjje);
    // A pending commission share (tempygtc) of a basket line.
    void addShare(qint64 lineId, int staffId, double tcje, int tclb);
    // Sum of hjje over the basket.
    Money basketTotal();
    // Sets one Njfsz column of the single row.
    void setSwitch(const QString& column, const QVariant& value);
    // The checkout dialog's values for a member as the consumption window fills them:
    // member value "<hyjf>分" (card "0") or the balance (card "1"), cumulative hyje,
    // level kmc, amount = the basket total, rule "10", empty remark.
    CheckoutInput inputFor(const QString& card);

    // Reads a number column of one row (0 when missing).
    Money money(const QString& sql, const QVariantList& values = {});
};
