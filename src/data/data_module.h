#pragma once
// The data module: the one database connection and the routines every statement
// runs through. Values are always bound as ? parameters.
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <stdexcept>

// A statement that failed inside a transaction; the operation rolls back.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long a transaction begun with LockWait::AfterPayment waits for another
// counter's write before it fails. The program's longest write, clearing data at
// a large shop, holds the write lock for a quarter of a minute per year of
// consumptions (over half a minute for everything at once); a sale whose money is
// already taken outwaits it, with room, rather than being lost.
inline int AfterPaymentWaitMs = 180000;

// How BEGIN IMMEDIATE waits while another counter holds the write lock.
enum class LockWait {
    Usual,         // the connection's busy timeout (5 s), then the transaction fails
    AfterPayment,  // up to AfterPaymentWaitMs, with the wait cursor after a moment
};

class TDataModule5 {
public:
    TDataModule5();
    ~TDataModule5();
    TDataModule5(const TDataModule5&) = delete;
    TDataModule5& operator=(const TDataModule5&) = delete;

    // Opens <programDir>data/dalvin.db (never creates it) and sets AppDir.
    // On failure shows "无法链接到数据库" and returns false.
    bool DataModuleCreate(const QString& programDir);
    // Opens a given file; false (no message) when it is missing or unreadable.
    // While connected, and until it connects to another file or is destroyed, the
    // program holds the file's shared use lock (data/database_use.h).
    bool Connect(const QString& path);
    void Close();
    bool IsOpen() const;
    QString DatabasePath() const { return m_path; }
    QSqlDatabase Connection() const;

    // Runs a statement that returns rows into q and reads them all at once, so
    // the statement is finished when it returns: no read stays open behind q
    // while the caller shows a box or another counter writes. q stays
    // scrollable and is placed before its first row. A failing statement leaves
    // q inactive (it reads as empty) and is written to standard error.
    void OpenSql(const QString& sql, const QVariantList& values, QSqlQuery& q);
    // Runs a statement without rows. Inside a transaction a failure throws
    // DbError so the whole operation rolls back; outside one it is logged.
    // Returns whether it succeeded.
    bool ExecSql(const QString& sql, const QVariantList& values = {});
    // As ExecSql but always throws on failure; returns the rows affected.
    int Exec(const QString& sql, const QVariantList& values = {});
    // First column of the first row, or an invalid value when there is none.
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    // Runs a statement that returns rows and hands each row to row(q) before the
    // next; the statement is kept prepared for the next call with the same text (a
    // fresh one serves a call made from inside row() with the same text). A failing
    // statement is logged and gives no rows; inside a transaction it throws DbError.
    // Returns whether it ran.
    bool ForEachRow(const QString& sql, const QVariantList& values, const std::function<void(const QSqlQuery&)>& row);
    // Autonumber of the last insert.
    qint64 LastInsertId();

    bool InTransaction() const { return m_depth > 0; }

private:
    friend class Transaction;
    friend class ScratchTransaction;
    friend class ReadSnapshot;
    void begin(LockWait wait = LockWait::Usual);
    void commit();
    void rollback();
    void setBusyTimeout(int ms);
    void beginScratch();
    void commitScratch();
    void rollbackScratch();
    void endScratch(bool undo);
    bool prepare(QSqlQuery& q, const QString& sql, const QVariantList& values);
    // The prepared statement of sql with values bound, kept for the next call with
    // the same text (parsing a statement costs about as much as running a small
    // one). Only for statements run to the end here and never handed out.
    // nullptr when sql does not prepare (error then holds why).
    QSqlQuery* reusable(const QString& sql, const QVariantList& values, QString* error);

    QString m_connName;
    QString m_path;
    QString m_usePath;  // the database this program announces it uses (data/database_use.h)
    int m_depth = 0;
    bool m_failed = false;
    bool m_scratchOnly = false;  // the outermost guard is a ScratchTransaction
    bool m_snapshot = false;  // a ReadSnapshot is open
    QHash<QString, QSqlQuery> m_statements;
    QSet<QString> m_reading;  // kept statements that ForEachRow is stepping through
};

inline TDataModule5* DataModule5 = nullptr;

// A LIKE pattern matching text as a prefix, with LIKE's own wildcards in the
// text taken literally; the statement says `LIKE ? ESCAPE '\'`.
QString LikePrefix(const QString& text);
// True for a non-empty text of ASCII digits only: a search text that names a
// card number rather than a member's name.
bool AllAsciiDigits(const QString& text);

// All-or-nothing guard: BEGIN IMMEDIATE when made, COMMIT on commit(), ROLLBACK
// when destroyed uncommitted. A guard made inside another joins the outer one.
class Transaction {
public:
    explicit Transaction(TDataModule5* dm = DataModule5, LockWait wait = LockWait::Usual);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    TDataModule5* m_dm;
    bool m_done = false;
};

// Work on this connection's private TEMP tables alone (the scratch tables
// tempxf, tempsp, tempygtc): a savepoint, which outside a transaction begins a
// deferred one. Writing TEMP tables then takes no lock on the main file, so it
// never waits on, or fails because of, another counter holding the file's write
// lock; reading main tables inside it is allowed. Inside a Transaction it nests
// and, when not committed, undoes only its own part. A Transaction begun inside
// it throws DbError: a write to the main file needs its own BEGIN IMMEDIATE.
// Statements fail inside it as inside a Transaction (ExecSql throws DbError).
class ScratchTransaction {
public:
    explicit ScratchTransaction(TDataModule5* dm = DataModule5);
    ~ScratchTransaction();
    ScratchTransaction(const ScratchTransaction&) = delete;
    ScratchTransaction& operator=(const ScratchTransaction&) = delete;
    void commit();

private:
    TDataModule5* m_dm;
    bool m_done = false;
};

// One snapshot for several reads: the rows of a list and the count or footer
// shown beside them see the same database, whatever another counter commits
// between the statements. BEGIN (deferred, no write lock) when made, COMMIT
// when destroyed. Inside a writing transaction, or another snapshot, it adds
// nothing: that one holds the snapshot already. Only reads belong inside, and
// each is finished before the snapshot ends; no box is shown while it is open.
class ReadSnapshot {
public:
    explicit ReadSnapshot(TDataModule5* dm = DataModule5);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    TDataModule5* m_dm;
    bool m_open = false;
};
