// Writes of a form that read its row a while ago, with another counter writing
// between the form's open and its save.
#include <gtest/gtest.h>

#include <cmath>

#include "data/catalogue_save.h"
#include "data/row_write.h"
#include "db_fixture.h"

namespace {
class RowWriteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO sp (id, spmc, dj, sl) VALUES ('6901', '可乐', 3.5, 100)"));
    }
    // The goods dialog as it opened: price 3.5, stock 100, unit empty.
    QList<FieldEdit> edits(const QVariant& price, const QVariant& stock, const QVariant& unit)
    {
        return {{"dj", QStringLiteral("预设单价"), QStringLiteral("3.5"), price, price != QVariant(QStringLiteral("3.5"))},
                {"sl", QStringLiteral("商品数量"), QStringLiteral("100"), stock, stock != QVariant(QStringLiteral("100"))},
                {"dw", QStringLiteral("单位"), QString(), unit, !unit.toString().isEmpty()}};
    }
    SaveResult save(const QList<FieldEdit>& e)
    {
        return SaveInTransaction([&] {
            UpdateChangedFields("sp", "id", QStringLiteral("6901"), e, GoneText(QStringLiteral("商品“6901”")));
            return QString();
        });
    }
};

// Each kind judges at the precision its column keeps: a change in the last
// place of the largest value is a change; a NULL the form shows as 0 is 0; a
// tick compares as the form reads it.
TEST(SameStoredValueTest, ExactAtTheKindsPrecision)
{
    const QVariant null;
    const QVariant nullText(QMetaType::fromType<QString>());
    const struct {
        StoredKind kind;
        QVariant a, b;
        bool same;
    } cases[] = {
        {StoredKind::Money, 12345678.9, QStringLiteral("12345678.91"), false},
        {StoredKind::Money, 99999999999.9999, QStringLiteral("99999999999.9998"), false},
        {StoredKind::Money, 99999999999.9999, QStringLiteral("99999999999.9999"), true},
        {StoredKind::Money, -99999999999.9999, -99999999999.9998, false},
        {StoredKind::Money, 1000000000.0, QVariant(1000000001), false},
        {StoredKind::Money, 0.1 + 0.2, QStringLiteral("0.3"), true},
        {StoredKind::Money, 50.0, QStringLiteral(" 50 "), true},
        {StoredKind::Money, null, 0, true},
        {StoredKind::Money, nullText, QStringLiteral(""), true},
        {StoredKind::Money, 1e300, 1e300, true},  // beyond the money range: exactly
        {StoredKind::Money, 1e300, std::nextafter(1e300, 2e300), false},
        {StoredKind::Whole, 9999999999.0, QStringLiteral("9999999990"), false},
        {StoredKind::Whole, QVariant(Q_INT64_C(9007199254740993)), QVariant(Q_INT64_C(9007199254740992)), false},
        {StoredKind::Whole, 5.0, QStringLiteral("5"), true},
        {StoredKind::Whole, null, 0, true},
        {StoredKind::Text, QStringLiteral("可用 "), QStringLiteral("可用"), true},
        {StoredKind::Text, QStringLiteral("0001"), QStringLiteral("1"), false},
        {StoredKind::Text, nullText, QStringLiteral(" "), true},
        {StoredKind::Text, null, 0, false},
        {StoredKind::Text, QStringLiteral("50"), 50.0, true},
        {StoredKind::Flag, null, 0, true},
        {StoredKind::Flag, -1, 1, true},
        {StoredKind::Flag, QStringLiteral("0"), 0, true},
        {StoredKind::Flag, 2, 0, false},
        {StoredKind::FlagOne, null, QStringLiteral("0"), true},
        {StoredKind::FlagOne, 2, 0, true},
        {StoredKind::FlagOne, QStringLiteral("1"), 1, true},
        {StoredKind::FlagOne, 1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameStoredValue(c.kind, c.a, c.b), c.same)
            << static_cast<int>(c.kind) << ": " << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
}

// Through the one save: a typed change in the last place is written; the other
// counter's change in the last place is seen; a NULL tick or state compares as
// the form read it.
TEST_F(RowWriteTest, JudgesEveryColumnAtItsPrecision)
{
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, sx) VALUES ('01', '金卡', 9999999999)"));
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyjf) VALUES ('8001', 1000000000)"));
    exec(QStringLiteral("INSERT INTO tx (id, lxzt) VALUES (1, NULL)"));
    exec(QStringLiteral("INSERT INTO sms_temp (id, ifsend) VALUES (1, -1), (2, NULL)"));
    exec(QStringLiteral("INSERT INTO jf (id, jf, mr) VALUES (100, 10, NULL)"));
    const struct {
        const char *table, *key, *column;
        QVariant id, loaded, typed;
        StoredKind kind;
        const char* otherCounter;  // run between the form's open and its save
        QVariant stored;           // expected after the save; invalid: refused
    } cases[] = {
        {"sp", "id", "dj", QStringLiteral("6901"), 3.5, 12345678.91, StoredKind::OfColumn,
         "UPDATE sp SET dj = 12345678.9", QVariant()},
        {"sp", "id", "dj", QStringLiteral("6901"), 12345678.9, QStringLiteral("12345678.91"), StoredKind::OfColumn, nullptr,
         12345678.91},
        {"sp", "id", "dj", QStringLiteral("6901"), 12345678.91, 99999999999.9999, StoredKind::OfColumn, nullptr,
         99999999999.9999},
        {"sp", "id", "dj", QStringLiteral("6901"), 99999999999.9999, 99999999999.9998, StoredKind::OfColumn, nullptr,
         99999999999.9998},
        {"zkk", "id", "sx", QStringLiteral("01"), 9999999999.0, 9999999990.0, StoredKind::OfColumn, nullptr, 9999999990.0},
        {"hyxx", "hykh", "hyjf", QStringLiteral("8001"), 1000000000.0, 1000000001.0, StoredKind::OfColumn, nullptr,
         1000000001.0},
        // A 1-point credit there, 5 typed here: refused, the credit kept.
        {"hyxx", "hykh", "hyjf", QStringLiteral("8001"), 1000000001.0, 1000000005.0, StoredKind::OfColumn,
         "UPDATE hyxx SET hyjf = hyjf + 1", QVariant()},
        {"tx", "id", "lxzt", 1, 0, 1, StoredKind::FlagOne, nullptr, 1},
        {"sms_temp", "id", "ifsend", 1, 1, 0, StoredKind::Flag, nullptr, 0},
        {"sms_temp", "id", "ifsend", 2, 0, 1, StoredKind::Flag, nullptr, 1},
        {"jf", "id", "mr", 100, 0, 1, StoredKind::Flag, nullptr, 1},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.table) + "." + c.column + " := " + c.typed.toString().toStdString();
        if (c.otherCounter)
            ASSERT_TRUE(execAsAnotherCounter(QString::fromLatin1(c.otherCounter))) << name;
        const QVariant before = scalar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.column), QLatin1String(c.table)) +
                                           QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(c.key)),
                                       {c.id});
        const SaveResult r = SaveInTransaction([&] {
            UpdateChangedFields(c.table, c.key, c.id, {EditedField(c.column, QStringLiteral("字段"), c.loaded, c.typed, c.kind)},
                                GoneText(QStringLiteral("行")));
            return QString();
        });
        const QVariant after = scalar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.column), QLatin1String(c.table)) +
                                          QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(c.key)),
                                      {c.id});
        if (!c.stored.isValid()) {
            EXPECT_EQ(r.kind, SaveResult::ChangedMeanwhile) << name;
            EXPECT_EQ(r.message, QStringLiteral("字段已被其他操作员修改，请关闭后重新打开再修改！")) << name;
            EXPECT_EQ(after, before) << name;
        } else {
            EXPECT_TRUE(r.ok()) << name << ": " << r.message.toStdString();
            EXPECT_EQ(after.toDouble(), c.stored.toDouble()) << name;
        }
    }
}

// A price change at this counter keeps the 3 sold at the other (100 → 97 stays 97);
// a stock edit here over a sale there is refused; a deleted row fails the save.
TEST_F(RowWriteTest, WritesOnlyChangedFieldsRefusesCrossedEditsAndFailsOnAGoneRow)
{
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE sp SET sl = 97 WHERE id = '6901'")));

    SaveResult r = save(edits(QStringLiteral("4"), QStringLiteral("100"), QString()));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT dj FROM sp")).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp")).toDouble(), 97.0);

    r = save(edits(QStringLiteral("3.5"), QStringLiteral("120"), QStringLiteral("瓶")));
    EXPECT_EQ(r.kind, SaveResult::ChangedMeanwhile);
    EXPECT_EQ(r.message, QStringLiteral("商品数量已被其他操作员修改，请关闭后重新打开再修改！"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM sp")).toDouble(), 97.0);  // nothing written
    EXPECT_TRUE(scalar(QStringLiteral("SELECT dw FROM sp")).toString().isEmpty());

    // The other counter already wrote what this one writes: no conflict.
    r = save(edits(QStringLiteral("3.5"), QStringLiteral("97"), QString()));
    EXPECT_TRUE(r.ok()) << r.message.toStdString();

    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM sp WHERE id = '6901'")));
    for (const auto& e : {edits(QStringLiteral("4"), QStringLiteral("100"), QString()),
                          edits(QStringLiteral("3.5"), QStringLiteral("100"), QString())}) {
        r = save(e);
        EXPECT_EQ(r.kind, SaveResult::Gone);
        EXPECT_EQ(r.message, QStringLiteral("商品“6901”已不存在"));
    }
    EXPECT_EQ(count(QStringLiteral("sp")), 0);
}

TEST_F(RowWriteTest, ExecOnRowFailsWhenNoRowChanged)
{
    const SaveResult gone = SaveInTransaction([&] {
        DataModule5->Exec(QStringLiteral("UPDATE sp SET dj = 9"));
        ExecOnRow(QStringLiteral("DELETE FROM sp WHERE id = ?"), {QStringLiteral("nope")}, GoneText(QStringLiteral("商品")));
        return QString();
    });
    EXPECT_EQ(gone.kind, SaveResult::Gone);
    EXPECT_EQ(gone.message, QStringLiteral("商品已不存在"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT dj FROM sp")).toDouble(), 3.5);  // rolled back
}
}  // namespace
