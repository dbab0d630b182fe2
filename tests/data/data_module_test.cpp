// The data module: opening, the two query routines and the transaction guard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/shared_values.h"
#include "db_fixture.h"

class DataModuleTest : public DbTest {};

TEST_F(DataModuleTest, OpenSqlFailureLeavesQueryEmptyAndReopenShowsOnlyNewRows)
{
    QSqlQuery q;
    dm->OpenSql(QStringLiteral("SELECT glymc FROM gly"), {}, q);
    ASSERT_TRUE(q.isActive());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("admin"));

    dm->OpenSql(QStringLiteral("SELECT nosuchcolumn FROM gly"), {}, q);
    EXPECT_FALSE(q.isActive());
    EXPECT_FALSE(q.next());

    dm->OpenSql(QStringLiteral("SELECT count(*) FROM XFXX WHERE xfrq < ?"), {QStringLiteral("2026-01-01 10:00:00")}, q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(DataModuleTest, ExecSqlOutsideTransactionLogsAndGoesOn)
{
    EXPECT_FALSE(dm->ExecSql(QStringLiteral("UPDATE gly SET nosuch = 1")));
    EXPECT_TRUE(dm->ExecSql(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, ?)"),
                            {QStringLiteral("x"), QStringLiteral("2026-12-14 10:00:00")}));
    EXPECT_EQ(count(QStringLiteral("rz")), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(DataModuleTest, TransactionIsAllOrNothing)
{
    try {
        Transaction t;
        dm->ExecSql(QStringLiteral("INSERT INTO rz (rznr) VALUES ('a')"));
        {
            Transaction inner;  // joins the outer one
            dm->ExecSql(QStringLiteral("INSERT INTO rz (rznr) VALUES ('b')"));
            inner.commit();
        }
        dm->ExecSql(QStringLiteral("INSERT INTO rz (nosuch) VALUES ('c')"));
        t.commit();
        FAIL() << "the failing statement must throw";
    } catch (const DbError&) {
    }
    EXPECT_EQ(count(QStringLiteral("rz")), 0);
    EXPECT_FALSE(dm->InTransaction());

    {
        Transaction t;
        dm->Exec(QStringLiteral("INSERT INTO rz (rznr) VALUES (?)"), {QStringLiteral("kept")});
        t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("rz")), 1);

    {
        Transaction t;  // destroyed without commit
        dm->Exec(QStringLiteral("INSERT INTO rz (rznr) VALUES ('dropped')"));
    }
    EXPECT_EQ(count(QStringLiteral("rz")), 1);
}

TEST(DataModuleOpen, MissingOrForeignFileShowsMessageAndCreatesNothing)
{
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    {
        TDataModule5 dm;
        EXPECT_FALSE(dm.DataModuleCreate(root));
        EXPECT_FALSE(QFile::exists(root + QStringLiteral("data/dalvin.db")));
        EXPECT_EQ(AppDir, root);
    }
    QDir(root).mkpath(QStringLiteral("data"));
    QFile junk(root + QStringLiteral("data/dalvin.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just text");
    junk.close();
    {
        TDataModule5 dm;
        EXPECT_FALSE(dm.DataModuleCreate(root));
    }
    ASSERT_EQ(prompt.shown.size(), 2);
    for (const ShownBox& b : prompt.shown) {
        EXPECT_EQ(b.title, QStringLiteral("错误"));
        EXPECT_EQ(b.text, QStringLiteral("无法链接到数据库"));
    }
    SetPrompts(nullptr);
}
