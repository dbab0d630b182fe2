/*
 * Builds each test's database from the schema script on a throwaway connection, then opens the
 * data module on it and sets the process-wide operator, rights, prompt and clock. TearDown undoes
 * these. The other-counter helpers each open a separate named connection to the same file: one
 * writes once, one holds BEGIN IMMEDIATE until destroyed, and one holds the lock from a thread for
 * a set time.
 */
#include "db_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>
#include <future>
#include <memory>

#include "app/clock.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "data/sql_script.h"

bool PrepareDatabase(const QString& dbPath)
{
    QFile f(QStringLiteral(HUIYUAN_SCHEMA_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString script = QString::fromUtf8(f.readAll());
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    // A unique name keeps this connection apart from the data module's. The inner block ends every
    // handle on it before removeDatabase.
    const QString name = QStringLiteral("prepare-") + QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        ok = db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // Statements end with ';' at the end of a line. The file's pragmas (the journal
        // mode) run before the transaction that makes the tables, as they must.
        bool begun = false;
        for (const QString& statement : ScriptStatements(script)) {
            const bool pragma = statement.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive);
            if (!pragma && !begun) {
                q.exec(QStringLiteral("BEGIN"));
                begun = true;
            }
            // After the first failure the remaining statements are skipped, and the transaction is
            // rolled back instead of committed.
            if (ok && !q.exec(statement)) {
                ADD_FAILURE() << "schema: " << q.lastError().text().toStdString() << "\n" << statement.toStdString();
                ok = false;
            }
        }
        if (begun)
            q.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

void DbTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(PrepareDatabase(programDir() + QStringLiteral("data/dalvin.db")));
    SetPrompts(&prompt);
    dm = std::make_unique<TDataModule5>();
    DataModule5 = dm.get();
    ASSERT_TRUE(dm->DataModuleCreate(programDir()));
    // Tests need no durability; this keeps each commit from waiting on the disk.
    dm->ExecSql(QStringLiteral("PRAGMA synchronous=OFF"));
    OperatorName = QStringLiteral("admin");
    OperatorRights.clear();
    // Every right key is granted as key=1, so no rights check stops a test.
    for (const QString& key : RightKeyList())
        OperatorRights << key + QStringLiteral("=1");
    // The fixed clock makes Today() the same day on every run; TearDown clears it.
    SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
}

void DbTest::TearDown()
{
    SetFixedNow({});
    dm.reset();
    DataModule5 = nullptr;
    SetPrompts(nullptr);
    OperatorRights.clear();
    OperatorName.clear();
}

void DbTest::exec(const QString& sql, const QVariantList& values)
{
    try {
        // A DbError becomes a non-fatal failure, so the test carries on after a bad statement.
        dm->Exec(sql, values);
    } catch (const DbError& e) {
        ADD_FAILURE() << "exec failed: " << e.what() << " [" << sql.toStdString() << "]";
    }
}

QVariant DbTest::scalar(const QString& sql, const QVariantList& values) { return dm->Scalar(sql, values); }

int DbTest::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return dm->Scalar(sql, values).toInt();
}

bool DbTest::execAsAnotherCounter(const QString& sql)
{
    const QString name = QStringLiteral("another-counter");
    bool ok = false;
    {
        // The connection lives in its own block so it is gone before removeDatabase. Because the
        // name is fixed, only one such connection exists at a time.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(dm->DatabasePath());
        if (other.open()) {
            QSqlQuery q(other);
            ok = q.exec(sql);
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

AnotherCounterWriteLock::AnotherCounterWriteLock(const QString& dbPath)
    : m_name(QStringLiteral("write-lock-") + QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(dbPath);
    if (db.open()) {
        QSqlQuery q(db);
        // BEGIN IMMEDIATE takes the write lock at once. The connection stays registered under
        // m_name until the destructor.
        m_held = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

AnotherCounterWriteLock::~AnotherCounterWriteLock()
{
    {
        // database(m_name, false) looks the connection up without reopening it. The rollback drops
        // the lock without writing anything.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (m_held) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<AnotherCounterWriteLock> DbTest::holdWriteLockAsAnotherCounter()
{
    auto lock = std::make_unique<AnotherCounterWriteLock>(dm->DatabasePath());
    EXPECT_TRUE(lock->held()) << "the other counter could not take the write lock";
    return lock;
}

void DbTest::shortenBusyTimeout(int ms)
{
    EXPECT_TRUE(dm->ExecSql(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)));
}

WriteLockHolder::WriteLockHolder(const QString& dbPath, int holdMs, const QString& text)
{
    auto taken = std::make_shared<std::promise<bool>>();
    std::future<bool> isTaken = taken->get_future();
    // The promise is shared with the thread. The connection is made inside the thread because a Qt
    // connection is used only in the thread that made it.
    m_thread = std::thread([dbPath, holdMs, text, taken] {
        const QString name = QStringLiteral("write-lock-holder-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath);
            // The 5 s busy timeout lets this thread wait for a lock another connection holds,
            // instead of failing at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            QSqlQuery q(db);
            const bool ok = db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                            q.prepare(QStringLiteral("INSERT INTO rz (rznr, sj) VALUES (?, '2026-12-14 10:30:00')"));
            q.addBindValue(text);
            const bool written = ok && q.exec();
            // The result is reported before the sleep, so the constructor, blocked on
            // isTaken.get(), returns while the lock is still held.
            taken->set_value(written);
            if (written) {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                q.exec(QStringLiteral("COMMIT"));
            }
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    EXPECT_TRUE(isTaken.get()) << "the other counter could not take the write lock";
}

WriteLockHolder::~WriteLockHolder()
{
    // Joining waits out holdMs and the commit, so the lock is released by the time the holder is
    // gone.
    if (m_thread.joinable())
        m_thread.join();
}
