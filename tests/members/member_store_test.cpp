/*
 * Exercises the member store on the test database: DeleteMember, and the SQL that MemberListSql
 * builds from MemberSearchQuery and MemberCardQuery. The fixture seeds members and every kind of
 * row a member can own. rowsOf then reports which tables still hold a card, so the reach of a
 * delete reads as a list of table names. found runs a search through dm->OpenSql and returns the
 * first column of each row in result order, so each expected card list also fixes that order.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "db_fixture.h"
#include "data/row_write.h"
#include "members/member_store.h"

namespace {

class MemberStoreTest : public DbTest {
protected:
    void addMember(const QString& card, const QString& name, const QString& referrer = {})
    {
        // Every member here is a discount card. The referrer goes to fid, and is empty when not
        // given, so a second member can point at the first.
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, fid) VALUES (?, ?, '折扣卡', ?)"),
             {card, name, referrer});
    }
    // Every kind of row a member can own.
    void addRecords(const QString& card)
    {
        // Each table gets at least one row keyed by the card. xfxx, xfsp and ygtc get two rows
        // each, one per consumption id card-1 and card-2, which is why ygtc later counts 2.
        exec(QStringLiteral("INSERT INTO hyzkk (hykh, kid) VALUES (?, '1')"), {card});
        exec(QStringLiteral("INSERT INTO hyczk (hykh, kid) VALUES (?, '2')"), {card});
        exec(QStringLiteral("INSERT INTO hyjf (hykh, jfje) VALUES (?, 100)"), {card});
        for (const QString& id : {card + QStringLiteral("-1"), card + QStringLiteral("-2")}) {
            exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje) VALUES (?, ?, 50)"), {id, card});
            exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid) VALUES (?, ?, 'S1')"), {id, card});
            exec(QStringLiteral("INSERT INTO ygtc (yg, xsid, hykh, tcje) VALUES (1, ?, ?, 5)"), {id, card});
        }
        exec(QStringLiteral("INSERT INTO tx (hykh, txfs, txsj) VALUES (?, 5, '0301')"), {card});
        exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh, sl, dhjf) VALUES (?, 'D1', 1, 30)"), {card});
        // sms_temp keys the member by hyid rather than hykh, so rowsOf checks it separately.
        exec(QStringLiteral("INSERT INTO sms_temp (hyid, hyphone, smsnr) VALUES (?, '13800138000', 'x')"), {card});
    }
    QStringList rowsOf(const QString& card)
    {
        QStringList tables;
        // rowsOf returns tables in this order, with sms_temp appended last, and the expected lists
        // are written in that order.
        for (const char* t : {"hyxx", "hyzkk", "hyczk", "hyjf", "xfxx", "xfsp", "tx", "ygtc", "dhspjl"})
            if (count(QLatin1String(t), QStringLiteral("hykh = ?"), {card}) > 0)
                tables << QLatin1String(t);
        if (count(QStringLiteral("sms_temp"), QStringLiteral("hyid = ?"), {card}) > 0)
            tables << QStringLiteral("sms_temp");
        return tables;
    }
    QStringList found(const QString& search)
    {
        const MemberQuery q = MemberSearchQuery(search);
        QSqlQuery query;
        dm->OpenSql(MemberListSql(q), q.values, query);
        // An inactive query means the SQL did not run. The search text in the message names the
        // failing case.
        EXPECT_TRUE(query.isActive()) << search.toStdString();
        QStringList cards;
        while (query.next())
            cards << query.value(0).toString();
        return cards;
    }
};

}  // namespace

TEST_F(MemberStoreTest, DeleteRemovesTheMembersRecordsAndKeepsExchangesAndShares)
{
    addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    addMember(QStringLiteral("B2"), QStringLiteral("李四"), QStringLiteral("A1"));
    addRecords(QStringLiteral("A1"));
    addRecords(QStringLiteral("B2"));
    const QStringList everything{"hyxx", "hyzkk", "hyczk", "hyjf", "xfxx", "xfsp", "tx", "ygtc", "dhspjl", "sms_temp"};
    ASSERT_EQ(rowsOf(QStringLiteral("A1")), everything);

    // Card numbers compare without regard to case.
    EXPECT_EQ(DeleteMember(QStringLiteral("a1")), 1);
    // Only ygtc, dhspjl and sms_temp still hold A1, and ygtc keeps both of A1's rows.
    EXPECT_EQ(rowsOf(QStringLiteral("A1")), (QStringList{"ygtc", "dhspjl", "sms_temp"}));
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("hykh = 'A1'")), 2);
    // The other member is untouched, its referrer included.
    EXPECT_EQ(rowsOf(QStringLiteral("B2")), everything);
    // B2 named A1 as its referrer in fid, and deleting A1 leaves that value as it was.
    EXPECT_EQ(scalar(QStringLiteral("SELECT fid FROM hyxx WHERE hykh = 'B2'")).toString(), QStringLiteral("A1"));

    // An empty card deletes nothing and returns 0 without throwing. Only a non-empty card with no
    // member row throws RowGone.
    EXPECT_EQ(DeleteMember(QString()), 0);
    // No such member (deleted at another counter meanwhile): a failure, not a success.
    EXPECT_THROW(DeleteMember(QStringLiteral("NONE")), RowGone);
    EXPECT_EQ(rowsOf(QStringLiteral("B2")), everything);
}

TEST_F(MemberStoreTest, DeleteIsAllOrNothing)
{
    addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    addRecords(QStringLiteral("A1"));
    const QStringList before = rowsOf(QStringLiteral("A1"));

    // A statement late in the order fails: the earlier deletes come back too.
    for (const char* table : {"tx", "hyxx"}) {
        // RAISE(ABORT) in a BEFORE DELETE trigger makes the delete on that one table fail. The
        // trigger is dropped after each pass, so the next table is tried alone and the final
        // delete succeeds.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(QLatin1String(table)));
        EXPECT_THROW(DeleteMember(QStringLiteral("A1")), DbError) << table;
        EXPECT_EQ(rowsOf(QStringLiteral("A1")), before) << table;
        // xfxx is counted across all cards, so two rows means A1's consumption rows are present
        // after the failed delete.
        EXPECT_EQ(count(QStringLiteral("xfxx")), 2);
        exec(QStringLiteral("DROP TRIGGER refuse"));
    }
    // No transaction is left open after the two thrown deletes, so the next delete runs on its own
    // and returns 1.
    EXPECT_FALSE(dm->InTransaction());
    EXPECT_EQ(DeleteMember(QStringLiteral("A1")), 1);
}

// The cards are chosen to catch near misses: a zero-padded 0012, an 11-digit number, one past the
// 32-bit range, a card with letters, and cards and names holding LIKE's % and _.
TEST_F(MemberStoreTest, SearchByCardPrefixOrNamePrefix)
{
    for (const auto& [card, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"12", "张三"}, {"123", "张四"}, {"0012", "王五"}, {"13800138000", "李六"},
             {"2147483648", "赵七"}, {"X12", "12号"}, {"A%1", "%x"}, {"B_1", "_y"}}) {
        addMember(QString::fromUtf8(card), QString::fromUtf8(name));
    }
    const struct {
        const char* search;
        QStringList cards;
    } cases[] = {
        {"12", {"12", "123"}},
        {" 12 ", {"12", "123"}},
        {"张", {"12", "123"}},
        {"张四", {"123"}},
        {"0012", {"0012"}},                   // leading zeros kept: not "12"
        {"138001", {"13800138000"}},          // an 11-digit card number is a card
        {"2147483648", {"2147483648"}},       // beyond 32 bits, still a card
        {"12号", {"X12"}},                     // not all digits: a name
        {"%", {"A%1"}},                        // LIKE's wildcards are taken literally
        {"_", {"B_1"}},
        {"X", {}},                             // card numbers with letters are not searched
        {"", {"12", "123", "0012", "13800138000", "2147483648", "X12", "A%1", "B_1"}},
    };
    // The search text doubles as the failure message, and the lists compare in order.
    for (const auto& c : cases)
        EXPECT_EQ(found(QString::fromUtf8(c.search)), c.cards) << c.search;

    // The list after an add: exactly that card.
    const MemberQuery one = MemberCardQuery(QStringLiteral("x12"));
    // MemberCardQuery matches without regard to case: x12 finds X12 and no other row, not 12 or
    // 123.
    QSqlQuery q;
    dm->OpenSql(MemberListSql(one), one.values, q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("X12"));
    EXPECT_FALSE(q.next());
}
