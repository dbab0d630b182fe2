// The scrolling list model: shown columns picked from a statement, values read
// back by column name whatever is shown.
#include <gtest/gtest.h>

#include "db_fixture.h"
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
