// Writes of a form that read its row a while ago, with another counter writing
// between the form's open and its save.
#include <gtest/gtest.h>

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
        return SaveInTransaction([&] { return UpdateChangedFields("sp", "id", QStringLiteral("6901"), e, GoneText(QStringLiteral("商品“6901”"))); });
    }
};

TEST(SameStoredValueTest, NumbersByValueTextTrimmedNullAsEmpty)
{
    const struct {
        QVariant a, b;
        bool same;
    } cases[] = {
        {50.0, QStringLiteral("50"), true},
        {QVariant(50), QStringLiteral(" 50.0 "), true},
        {0.1 + 0.2, QStringLiteral("0.3"), true},
        {50.0, QStringLiteral("50.0001"), false},
        {QVariant(QMetaType::fromType<QString>()), QString(), true},
        {QVariant(), QStringLiteral(" "), true},
        {QVariant(), 0, false},
        {QStringLiteral("可用 "), QStringLiteral("可用"), true},
        {QStringLiteral("0001"), QStringLiteral("1"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameStoredValue(c.a, c.b), c.same) << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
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
    EXPECT_EQ(r.kind, SaveResult::Refused);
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
        EXPECT_EQ(r.kind, SaveResult::Failed);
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
    EXPECT_EQ(gone.kind, SaveResult::Failed);
    EXPECT_EQ(gone.message, QStringLiteral("商品已不存在"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT dj FROM sp")).toDouble(), 3.5);  // rolled back
}
}  // namespace
