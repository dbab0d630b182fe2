// A list read again keeps the operator's place: the row by its key, else the
// same position; the scroll place; a new search finds the key or starts on top.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "db_fixture.h"
#include "widgets/list_place.h"
#include "widgets/query_grid_model.h"
#include "widgets/sql_list_model.h"

namespace {
class ListPlaceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // More goods than the first page of a paged list: the place lies beyond it.
        exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
             "INSERT INTO sp (id, spmc, dj) SELECT printf('%04d', i * 10), '货' || i, 1 FROM n");
    }
    static QString currentKey(QTableView& view, SqlListModel& model)
    {
        return model.Value(view.currentIndex().row(), "id").toString();
    }
};
}  // namespace

TEST_F(ListPlaceTest, AReadAgainKeepsTheRowByKeyElseThePositionAndTheScrollPlace)
{
    SqlListModel model({"编号", "名称"}, nullptr, {"id", "spmc"});
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    const QString sql = "SELECT id, spmc FROM sp ORDER BY id";
    model.Load(sql);
    model.FetchTo(400);
    view.setCurrentIndex(model.index(400, 1));
    view.scrollTo(model.index(400, 1), QAbstractItemView::PositionAtCenter);
    const int scroll = view.verticalScrollBar()->value();

    const struct {
        const char* name;
        const char* otherCounter;  // what changes the list meanwhile
        int row;                   // the current row afterwards
        const char* key;
    } cases[] = {
        {"unchanged", nullptr, 400, "4000"},
        {"a row added above: the same goods, one lower", "INSERT INTO sp (id, spmc) VALUES ('0005', '新')", 401, "4000"},
        {"the row itself gone: the same position", "DELETE FROM sp WHERE id = '4000'", 401, "4010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherCounter)
            ASSERT_TRUE(execAsAnotherCounter(c.otherCounter));
        const ListPlace place(&view, QStringLiteral("id"));
        model.Load(sql);
        place.Restore();
        EXPECT_EQ(view.currentIndex().row(), c.row);
        EXPECT_EQ(view.currentIndex().column(), 1);
        EXPECT_EQ(currentKey(view, model), c.key);
        EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(view.verticalScrollBar()->value(), scroll);
    }

    // A new search: the goods when found, else the first row.
    ListPlace found(&view, QStringLiteral("id"));
    model.Load("SELECT id, spmc FROM sp WHERE id >= '4000' ORDER BY id");
    found.RestoreKeyOrFirst();
    EXPECT_EQ(currentKey(view, model), "4010");
    ListPlace other(&view, QStringLiteral("id"));
    model.Load("SELECT id, spmc FROM sp WHERE id < '4000' ORDER BY id");
    other.RestoreKeyOrFirst();
    EXPECT_EQ(view.currentIndex().row(), 0);

    // Nothing current before (a list just opened): its first row.
    view.setCurrentIndex({});
    ListPlace none(&view, QStringLiteral("id"));
    model.Load(sql);
    none.Restore();
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// A whole-read grid behind a sort proxy: the key is read through the proxy and
// the sort the operator chose stays.
TEST_F(ListPlaceTest, TheSortStaysAndTheKeyIsReadThroughIt)
{
    QueryGridModel model({{"id", "编号"}, {"spmc", "名称"}}, nullptr);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QTableView view;
    view.setModel(&proxy);
    view.setSortingEnabled(true);
    model.Load("SELECT id, spmc FROM sp WHERE id < '0100'");
    view.sortByColumn(0, Qt::DescendingOrder);
    view.setCurrentIndex(proxy.index(2, 0));  // 0070
    ASSERT_TRUE(execAsAnotherCounter("DELETE FROM sp WHERE id = '0090'"));
    const ListPlace place(&view, QStringLiteral("id"));
    model.Reload();
    place.Restore();
    EXPECT_EQ(proxy.index(0, 0).data().toString(), "0080");
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(view.currentIndex().data().toString(), "0070");
}
