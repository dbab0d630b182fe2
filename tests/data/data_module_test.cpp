// The data module: opening, the two query routines and the transaction guard.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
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

// Statements run by Exec and Scalar are kept prepared between calls: each call binds
// its own values, a failing call leaves the next one unharmed, a kept statement holds
// no read open, and after opening another file they run on that file.
TEST_F(DataModuleTest, KeptStatementsBindEachCallsValuesAndFollowTheConnection)
{
    const QString insert = QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, ?)");
    const QString read = QStringLiteral("SELECT sj FROM rz WHERE rznr = ?");
    for (const char* text : {"a", "b", "c"})
        EXPECT_EQ(dm->Exec(insert, {QString::fromLatin1(text), QStringLiteral("t-") + QLatin1String(text)}), 1);
    EXPECT_EQ(dm->Scalar(read, {QStringLiteral("b")}).toString(), QStringLiteral("t-b"));
    EXPECT_EQ(dm->Scalar(read, {QStringLiteral("c")}).toString(), QStringLiteral("t-c"));
    EXPECT_FALSE(dm->Scalar(read, {QStringLiteral("none")}).isValid());
    EXPECT_EQ(dm->Scalar(QStringLiteral("SELECT count(*) FROM rz WHERE rznr IS NULL")).toInt(), 0);

    // A refused write leaves the kept statements working.
    EXPECT_THROW(dm->Exec(QStringLiteral("INSERT INTO nosuch (a) VALUES (?)"), {1}), DbError);
    EXPECT_EQ(dm->Exec(QStringLiteral("UPDATE rz SET sj = ? WHERE rznr = ?"), {QStringLiteral("u"), QStringLiteral("a")}), 1);
    EXPECT_EQ(dm->Exec(QStringLiteral("UPDATE rz SET sj = ? WHERE rznr = ?"), {QStringLiteral("v"), QStringLiteral("zz")}), 0);
    EXPECT_EQ(dm->Scalar(read, {QStringLiteral("a")}).toString(), QStringLiteral("u"));

    // No kept statement holds a read open on the file.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-writer"));
        other.setDatabaseName(dm->DatabasePath());
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // A full checkpoint is refused (busy = 1) while any reader is open on the file.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-writer"));

    // Another file: the same texts run there.
    const QString second = programDir() + QStringLiteral("second/data/dalvin.db");
    ASSERT_TRUE(PrepareDatabase(second));
    ASSERT_TRUE(dm->Connect(second));
    EXPECT_EQ(dm->Scalar(QStringLiteral("SELECT count(*) FROM rz WHERE rznr IS NULL")).toInt(), 0);
    EXPECT_FALSE(dm->Scalar(read, {QStringLiteral("b")}).isValid());
    EXPECT_EQ(dm->Exec(insert, {QStringLiteral("d"), QStringLiteral("t-d")}), 1);
    EXPECT_EQ(dm->Scalar(read, {QStringLiteral("d")}).toString(), QStringLiteral("t-d"));
}

// Rows handed out one by one from a kept statement; the same text read again from
// inside a row gets a statement of its own, and a failing text gives no rows.
TEST_F(DataModuleTest, ForEachRowServesNestedReadsOfTheSameText)
{
    for (const char* text : {"a", "b"})
        dm->Exec(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, ?)"), {QString::fromLatin1(text), QStringLiteral("s")});
    const QString all = QStringLiteral("SELECT rznr FROM rz WHERE sj = ? ORDER BY rznr");
    QStringList seen;
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(dm->ForEachRow(all, {QStringLiteral("s")}, [&](const QSqlQuery& outer) {
            const QString o = outer.value(0).toString();
            dm->ForEachRow(all, {QStringLiteral("s")},
                           [&](const QSqlQuery& inner) { seen << o + inner.value(0).toString(); });
        }));
    }
    EXPECT_EQ(seen, (QStringList{"aa", "ab", "ba", "bb", "aa", "ab", "ba", "bb"}));
    int rows = 0;
    EXPECT_FALSE(dm->ForEachRow(QStringLiteral("SELECT nosuch FROM rz"), {}, [&](const QSqlQuery&) { ++rows; }));
    EXPECT_EQ(rows, 0);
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

namespace {
// name|type|notnull|default|pk of every column, as SQLite describes the table.
QStringList ColumnsOf(TDataModule5& dm, const QString& schema, const QString& table)
{
    QSqlQuery q;
    dm.OpenSql(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table), {}, q);
    QStringList cols;
    while (q.next())
        cols << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString());
    return cols;
}
}  // namespace

// Two counters on one file: each program's basket, picked lines and commission
// shares are its own, and the tables in the file stay untouched.
TEST_F(DataModuleTest, ScratchTablesArePrivateToEachProgram)
{
    TDataModule5 other;
    ASSERT_TRUE(other.Connect(programDir() + QStringLiteral("data/dalvin.db")));
    for (const QString table : {QStringLiteral("tempxf"), QStringLiteral("tempsp"), QStringLiteral("tempygtc")}) {
        SCOPED_TRACE(table.toStdString());
        const QStringList cols = ColumnsOf(*dm, QStringLiteral("main"), table);
        ASSERT_FALSE(cols.isEmpty());
        EXPECT_EQ(ColumnsOf(*dm, QStringLiteral("temp"), table), cols);

        exec(QStringLiteral("INSERT INTO %1 (hykh) VALUES (?)").arg(table), {QStringLiteral("A1")});
        EXPECT_EQ(count(table), 1);
        EXPECT_EQ(other.Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0);
        EXPECT_EQ(count(QStringLiteral("main.") + table), 0);
        other.Exec(QStringLiteral("INSERT INTO %1 (hykh) VALUES (?)").arg(table), {QStringLiteral("B1")});
        other.Exec(QStringLiteral("INSERT INTO %1 (hykh) VALUES (?)").arg(table), {QStringLiteral("B2")});
        EXPECT_EQ(count(table), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT hykh FROM %1").arg(table)).toString(), QStringLiteral("A1"));
    }
    // Line ids count per program and start at 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id FROM tempxf")).toInt(), 1);
    other.Close();

    // A program opened later starts with empty lists.
    TDataModule5 later;
    ASSERT_TRUE(later.Connect(programDir() + QStringLiteral("data/dalvin.db")));
    EXPECT_EQ(later.Scalar(QStringLiteral("SELECT count(*) FROM tempxf")).toInt(), 0);
}

// Work on the scratch tables goes on while another counter holds the file's
// write lock: it waits for nothing, commits and undoes as a transaction, nests
// inside a Transaction undoing only its own part, and refuses a Transaction
// begun inside it (a write to the file must take the lock itself).
TEST_F(DataModuleTest, ScratchWorkTakesNoWriteLockOnTheFile)
{
    exec(QStringLiteral("INSERT INTO tempxf (spid, sl) VALUES ('old', 1)"));
    exec(QStringLiteral("INSERT INTO tempygtc (yg, tempxfid) VALUES (1, 1)"));
    {
        const auto lock = holdWriteLockAsAnotherCounter();
        QElapsedTimer clock;
        clock.start();
        {
            ScratchTransaction t;
            dm->Exec(QStringLiteral("DELETE FROM tempxf"));
            dm->Exec(QStringLiteral("DELETE FROM tempygtc"));
            // Reading the file inside is allowed too.
            EXPECT_EQ(dm->Scalar(QStringLiteral("SELECT count(*) FROM gly")).toInt(), 1);
            dm->Exec(QStringLiteral("INSERT INTO tempxf (spid, sl) VALUES ('new', 2)"));
            t.commit();
        }
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(spid) FROM tempxf")).toString(), QStringLiteral("new"));
        EXPECT_EQ(count(QStringLiteral("tempygtc")), 0);

        // Not committed, or a statement failed: nothing of it stays.
        {
            ScratchTransaction t;
            dm->Exec(QStringLiteral("DELETE FROM tempxf"));
        }
        EXPECT_EQ(count(QStringLiteral("tempxf")), 1);
        try {
            ScratchTransaction t;
            dm->ExecSql(QStringLiteral("DELETE FROM tempxf"));
            dm->ExecSql(QStringLiteral("DELETE FROM tempxf WHERE nosuch = 1"));
            t.commit();
            ADD_FAILURE() << "the failing statement must throw";
        } catch (const DbError&) {
        }
        EXPECT_EQ(count(QStringLiteral("tempxf")), 1);
        EXPECT_FALSE(dm->InTransaction());

        // A write to the file cannot hide inside scratch work.
        {
            ScratchTransaction t;
            EXPECT_THROW(Transaction inner, DbError);
            dm->Exec(QStringLiteral("DELETE FROM tempxf"));
            t.commit();
        }
        EXPECT_EQ(count(QStringLiteral("tempxf")), 0);
        EXPECT_LT(clock.elapsed(), 1000);
    }

    // Inside a Transaction: its own part undone, the outer write kept.
    exec(QStringLiteral("INSERT INTO tempxf (spid, sl) VALUES ('kept', 1)"));
    {
        Transaction t;
        dm->Exec(QStringLiteral("INSERT INTO rz (rznr) VALUES ('outer')"));
        {
            ScratchTransaction scratch;
            dm->Exec(QStringLiteral("DELETE FROM tempxf"));
        }
        {
            ScratchTransaction scratch;
            dm->Exec(QStringLiteral("INSERT INTO tempsp (spid) VALUES ('picked')"));
            scratch.commit();
        }
        EXPECT_TRUE(dm->InTransaction());
        t.commit();
    }
    EXPECT_FALSE(dm->InTransaction());
    EXPECT_EQ(count(QStringLiteral("rz")), 1);
    EXPECT_EQ(count(QStringLiteral("tempxf")), 1);
    EXPECT_EQ(count(QStringLiteral("tempsp")), 1);
}

// OpenSql finishes its statement before it returns: the caller may keep the
// rows across a box while another counter writes, and still write afterwards.
TEST_F(DataModuleTest, OpenSqlHoldsNoReadOpenBehindItsRows)
{
    for (const char* text : {"a", "b", "c"})
        exec(QStringLiteral("INSERT INTO rz (rznr) VALUES (?)"), {QString::fromLatin1(text)});
    QSqlQuery q;
    dm->OpenSql(QStringLiteral("SELECT rznr FROM rz ORDER BY rznr"), {}, q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("a"));

    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("INSERT INTO rz (rznr) VALUES ('other')")));
    {
        Transaction t;
        dm->Exec(QStringLiteral("INSERT INTO rz (rznr) VALUES ('mine')"));
        t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("rz")), 5);

    // The rows read stay there, in order, and can be read again.
    QStringList rows{q.value(0).toString()};
    while (q.next())
        rows << q.value(0).toString();
    EXPECT_EQ(rows, (QStringList{"a", "b", "c"}));
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("a"));

    // No row: before the first and at the end at once.
    dm->OpenSql(QStringLiteral("SELECT rznr FROM rz WHERE rznr = ?"), {QStringLiteral("none")}, q);
    EXPECT_TRUE(q.isActive());
    EXPECT_FALSE(q.next());
}

// A new database is in WAL mode before any program opens it, both as the tests
// prepare it and as the run command makes it with the sqlite3 shell, so two
// programs starting on a new file never race to switch the journal.
TEST(DataModulePrepare, NewDatabaseIsInWalModeFromTheStart)
{
    QTemporaryDir dir;
    auto modeOf = [](const QString& path) {
        const QString name = QStringLiteral("mode-check");
        QString mode;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
                    mode = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return mode;
    };
    const QString prepared = dir.filePath(QStringLiteral("prepared/dalvin.db"));
    ASSERT_TRUE(PrepareDatabase(prepared));
    EXPECT_EQ(modeOf(prepared), QStringLiteral("wal"));

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlite3 shell";
    const QString made = dir.filePath(QStringLiteral("made.db"));
    QProcess p;
    p.setStandardInputFile(QStringLiteral(HUIYUAN_SCHEMA_FILE));
    p.start(shell, {QStringLiteral("-bail"), made});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(modeOf(made), QStringLiteral("wal"));
}
