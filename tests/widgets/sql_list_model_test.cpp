// The scrolling list model: shown columns picked from a statement, values read
// back by column name whatever is shown.
#include <gtest/gtest.h>

#include "db_fixture.h"
#include <QSqlDatabase>
#include <QSqlQuery>

#include "widgets/sql_list_model.h"

using SqlListModelTest = DbTest;

TEST_F(SqlListModelTest, ShownColumnsAndValuesByNameFollowTheStatement)
{
    exec("INSERT INTO sp (id, spmc, dw, dj, lbid) VALUES ('6901 ', ' 可乐', '瓶', 3.5, '01')");
    SqlListModel model({"名称", "单价", "类别"}, nullptr, {"spmc", "dj", "lbid"});
    model.Load("SELECT * FROM sp");
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), "可乐");
    EXPECT_EQ(model.index(0, 1).data().toString(), "3.5");
    EXPECT_EQ(model.index(0, 2).data().toString(), "01");  // a statement column beyond the shown count
    EXPECT_EQ(model.Value(0, "id").toString(), "6901 ");  // as stored, for keys
    EXPECT_EQ(model.Text(0, "id"), "6901");
    EXPECT_EQ(model.Text(0, "dw"), "瓶");
    EXPECT_EQ(model.Text(0, "dj"), "3.5");
    EXPECT_FALSE(model.Value(0, "nope").isValid());
}

class SqlListPagingTest : public DbTest {
protected:
    // n goods with codes 0000.. in order.
    void goods(int n)
    {
        if (n > 0)
                exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO sp (id, spmc, lbid, dj) SELECT printf('%04d', i), '货' || i, '01', 1 FROM n")
                     .arg(n - 1));
    }
};

TEST_F(SqlListPagingTest, PagesReadEveryRowOnceInOrder)
{
    // Row counts around the page sizes: below, at and past the first page, at a
    // page boundary later on.
    for (const int n : {0, 255, 256, 257, 512, 1000}) {
        SCOPED_TRACE(n);
        exec("DELETE FROM sp");
        goods(n);
        SqlListModel model({"编号"}, nullptr, {"id"});
        model.Load("SELECT id FROM sp ORDER BY id");
        EXPECT_EQ(model.rowCount(), std::min(n, 256));
        model.FetchTo(n + 10);
        ASSERT_EQ(model.rowCount(), n);
        EXPECT_FALSE(model.canFetchMore());
        for (int r = 0; r < n; ++r)
            ASSERT_EQ(model.Text(r, "id"), QString("%1").arg(r, 4, 10, QChar('0')));
    }
}

TEST_F(SqlListPagingTest, AListHalfReadKeepsNoReadOpenWhenAnotherCounterWrites)
{
    goods(600);
    SqlListModel model({"编号"}, nullptr, {"id"});
    model.Load("SELECT * FROM sp ORDER BY id");
    ASSERT_TRUE(model.canFetchMore());
    ASSERT_TRUE(execAsAnotherCounter("INSERT INTO lb (id, lbmc, lbzk) VALUES ('09', '别处', 1)"));
    // An open read would have pinned this connection to the file before that
    // write, and no write could start here.
    {
        Transaction t;
        EXPECT_NO_THROW(dm->Exec("UPDATE sp SET sl = 5 WHERE id = '0300'"));
        t.commit();
    }
    model.FetchTo(300);
    EXPECT_EQ(model.Value(300, "sl").toDouble(), 5.0);
}

TEST_F(SqlListPagingTest, OwnLimitsTrailingSemicolonsAndFailures)
{
    goods(300);
    struct Case {
        const char* sql;
        int rows;
    } const cases[] = {
        {"SELECT id FROM sp ORDER BY id LIMIT 280", 280},  // read whole in one statement
        {"SELECT id FROM sp ORDER BY id ;  ", 256},       // paged as usual
        {"SELECT nope FROM sp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        SqlListModel model({"编号"});
        model.Load(c.sql);
        EXPECT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "编号");
    }
}
