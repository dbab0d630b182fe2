/*
 * Owns one named SQLite connection and routes every statement through it. Connect announces use of
 * the file via DatabaseUse, opens it read-write by URI, switches to WAL and builds the
 * connection's TEMP scratch tables. Statements are prepared once and cached by text; ExecSql,
 * Exec, Scalar and ForEachRow run them to the end and finish them. begin, commit and rollback keep
 * a nesting count in m_depth, so only the outermost guard issues BEGIN IMMEDIATE and COMMIT, and a
 * failure inside sets m_failed so the outer commit rolls back. ScratchTransaction nests savepoints
 * instead, and ReadSnapshot opens a deferred BEGIN for grouped reads.
 */
#include "data/data_module.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextStream>
#include <QUrl>
#include <QUuid>
#include <cstdio>

#include "app/prompt.h"
#include "app/shared_values.h"
#include "data/database_use.h"

namespace {
// One line per failure on standard error: what failed, the driver's text, and the statement folded
// to one line by simplified().
void logError(const QString& what, const QSqlError& e, const QString& sql)
{
    const QByteArray line = (what + QStringLiteral(": ") + e.text() + QStringLiteral(" [") + sql.simplified() +
                             QStringLiteral("]\n"))
                                .toUtf8();
    std::fputs(line.constData(), stderr);
}
// The checkout basket, the pickers' lists and their commission shares belong to
// one running program: another counter on the same file must never see them.
// Temporary tables of the same names live with this connection only, and SQLite
// finds them before the tables of the same names in the file.
const char* const kScratchTables[] = {
    "CREATE TEMP TABLE tempxf (id INTEGER PRIMARY KEY AUTOINCREMENT, spid TEXT COLLATE NOCASE, "
    "hykh TEXT COLLATE NOCASE, spmc TEXT, dj REAL DEFAULT 0, sl REAL DEFAULT 0, dzl REAL DEFAULT 0, "
    "hjje REAL DEFAULT 0, zhje REAL DEFAULT 0)",
    "CREATE TEMP TABLE tempsp (id INTEGER PRIMARY KEY AUTOINCREMENT, spid TEXT COLLATE NOCASE, "
    "hykh TEXT COLLATE NOCASE, spmc TEXT, dj REAL DEFAULT 0, sl REAL DEFAULT 0, dzl REAL DEFAULT 0, "
    "hjje REAL DEFAULT 0, zhje REAL DEFAULT 0)",
    "CREATE TEMP TABLE tempygtc (yg INTEGER DEFAULT 0, tcje REAL DEFAULT 0, rq TEXT, hykh TEXT COLLATE NOCASE, "
    "sl REAL DEFAULT 0, xfje REAL DEFAULT 0, tclb INTEGER DEFAULT 0, spid TEXT COLLATE NOCASE, "
    "tempspid INTEGER DEFAULT 0, tempxfid INTEGER DEFAULT 0, xsid TEXT)",
    "CREATE INDEX temp.idx_tempxf_hykh ON tempxf (hykh)",
    "CREATE INDEX temp.idx_tempygtc_tempxfid ON tempygtc (tempxfid)",
    "CREATE INDEX temp.idx_tempygtc_tempspid ON tempygtc (tempspid)",
};

// How long a statement waits for another counter's write before it fails.
constexpr int kBusyTimeoutMs = 5000;

// Stops at the first statement that fails, leaving the earlier ones created; Connect then drops
// the whole connection, and the TEMP tables go with it.
bool createScratchTables(QSqlQuery& q)
{
    for (const char* sql : kScratchTables) {
        if (!q.exec(QString::fromLatin1(sql)))
            return false;
    }
    return true;
}
}  // namespace

// The UUID gives each module its own entry in QSqlDatabase's registry of named connections.
TDataModule5::TDataModule5()
    : m_connName(QStringLiteral("huiyuan-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

// Close keeps the use lock, so it is dropped separately; the global pointer is cleared only when
// it points at this module.
TDataModule5::~TDataModule5()
{
    Close();
    if (!m_usePath.isEmpty())
        DatabaseUse::Drop(m_usePath);
    if (DataModule5 == this)
        DataModule5 = nullptr;
}

bool TDataModule5::DataModuleCreate(const QString& programDir)
{
    // AppDir ends in '/', so file names such as data/dalvin.db are appended directly.
    AppDir = QDir(programDir).absolutePath() + QLatin1Char('/');
    if (Connect(AppDir + QStringLiteral("data/dalvin.db")))
        return true;
    ShowMessage(nullptr, QStringLiteral("错误"), QStringLiteral("无法链接到数据库"), PromptIcon::None);
    return false;
}

bool TDataModule5::Connect(const QString& path)
{
    Close();
    // Recorded even when the open fails, so DatabasePath names the file last tried.
    m_path = path;
    // Checked first because canonicalFilePath is empty for a missing file.
    if (!QFileInfo(path).isFile())
        return false;
    // Announced before the file is opened, so a restore or compaction of another
    // program finishes first. Kept across Close() and a reopen of the same file:
    // a restore replaces the file under this lock.
    const QString use = QFileInfo(path).canonicalFilePath();
    // A reconnect to the same canonical file keeps its hold. A different file drops the old hold
    // before acquiring the new one, and m_usePath stays empty if Acquire fails.
    if (m_usePath != use) {
        if (!m_usePath.isEmpty())
            DatabaseUse::Drop(m_usePath);
        m_usePath.clear();
        if (!DatabaseUse::Acquire(use))
            return false;
        m_usePath = use;
    }
    {
        // Scoped so the local handles are gone before this returns; removeDatabase needs every
        // handle released, which is why fail() resets q and db before calling it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connName);
        // mode=rw: a missing file fails instead of being created empty.
        QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        db.setDatabaseName(uri + QStringLiteral("?mode=rw"));
        // URI parsing must be on for ?mode=rw to take effect; the busy timeout makes each
        // statement wait up to 5 s for another counter's lock.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            logError(QStringLiteral("open"), db.lastError(), path);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connName);
            return false;
        }
        QSqlQuery q(db);
        // Logs the query's error and lets go of the half-opened connection.
        auto fail = [&] {
            logError(QStringLiteral("open"), q.lastError(), path);
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connName);
            return false;
        };
        // A file that is not a database (or not ours) fails here.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !q.exec(QStringLiteral("SELECT count(*) FROM gly")))
            return fail();
        // Result ignored: a failure here does not stop the connection.
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // Created only after the file is confirmed as a database; being TEMP, they vanish with the
        // connection.
        if (!createScratchTables(q))
            return fail();
    }
    return true;
}

void TDataModule5::Close()
{
    m_statements.clear();  // they belong to the connection that closes
    if (!QSqlDatabase::contains(m_connName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connName);
    // A closed connection has no open transaction, so the nesting state starts again from zero.
    m_depth = 0;
    m_scratchOnly = false;
    m_snapshot = false;
}

bool TDataModule5::IsOpen() const
{
    // database(name, false) does not open the connection, so this only reports.
    return QSqlDatabase::contains(m_connName) && QSqlDatabase::database(m_connName, false).isOpen();
}

QSqlDatabase TDataModule5::Connection() const { return QSqlDatabase::database(m_connName, false); }

// Binds values positionally, in list order, to the ? placeholders.
bool TDataModule5::prepare(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return true;
}

void TDataModule5::OpenSql(const QString& sql, const QVariantList& values, QSqlQuery& q)
{
    // Releases the previous statement before q is replaced.
    q.finish();
    q = QSqlQuery(Connection());
    // Scrollable, so last() can step the statement to its end and seek can return to the start.
    q.setForwardOnly(false);
    if (!prepare(q, sql, values) || !q.exec()) {
        logError(QStringLiteral("query"), q.lastError(), sql);
        q = QSqlQuery(Connection());
        return;
    }
    // Stepping to the end resets the statement; the rows stay cached in q.
    q.last();
    // An error while stepping would leave only part of the rows; q is replaced by an empty query
    // so the caller reads none rather than a partial list.
    if (q.lastError().isValid()) {
        logError(QStringLiteral("query"), q.lastError(), sql);
        q = QSqlQuery(Connection());
        return;
    }
    // Before the first row, so a caller's while (q.next()) loop sees every row.
    q.seek(QSql::BeforeFirstRow);
}

QSqlQuery* TDataModule5::reusable(const QString& sql, const QVariantList& values, QString* error)
{
    // Keyed by the exact statement text; values differ per call and are rebound below.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        // Statement texts are fixed (values are bound), so the set stays small; a
        // runaway set is dropped rather than kept growing.
        if (m_statements.size() >= 500)
            m_statements.clear();
        QSqlQuery q(Connection());
        // Forward-only: these statements are read once and then finished.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            *error = q.lastError().text();
            logError(QStringLiteral("prepare"), q.lastError(), sql);
            return nullptr;
        }
        it = m_statements.insert(sql, q);
    }
    // Rebinding by index replaces every value of the previous call with the same text.
    for (int i = 0; i < values.size(); ++i)
        it->bindValue(i, values.at(i));
    // Points into m_statements, which Close clears.
    return &*it;
}

bool TDataModule5::ExecSql(const QString& sql, const QVariantList& values)
{
    QString error;
    if (QSqlQuery* q = reusable(sql, values, &error)) {
        const bool ok = q->exec();
        if (!ok) {
            error = q->lastError().text();
            logError(QStringLiteral("exec"), q->lastError(), sql);
        }
        q->finish();
        if (ok)
            return true;
    }
    // Reached when preparing or running failed. Inside a transaction m_failed also makes the
    // outermost commit roll back, even if the caller catches the DbError.
    if (m_depth > 0) {
        m_failed = true;
        throw DbError(error.toStdString());
    }
    // Outside a transaction the failure is only logged.
    return false;
}

int TDataModule5::Exec(const QString& sql, const QVariantList& values)
{
    QString error;
    if (QSqlQuery* q = reusable(sql, values, &error)) {
        if (q->exec()) {
            // Read before finish() resets the statement; 0 when no row matched.
            const int rows = q->numRowsAffected();
            q->finish();
            return rows;
        }
        error = q->lastError().text();
        logError(QStringLiteral("exec"), q->lastError(), sql);
        q->finish();
    }
    if (m_depth > 0)
        m_failed = true;
    // Throws even outside a transaction, unlike ExecSql.
    throw DbError(error.toStdString());
}

QVariant TDataModule5::Scalar(const QString& sql, const QVariantList& values)
{
    QString error;
    if (QSqlQuery* q = reusable(sql, values, &error)) {
        if (q->exec()) {
            // Only the first row is read; with no rows the result is an invalid QVariant, which
            // KeyExists reads as false.
            const QVariant v = q->next() ? q->value(0) : QVariant();
            q->finish();  // the statement ends here: no read stays open behind it
            return v;
        }
        error = q->lastError().text();
        logError(QStringLiteral("query"), q->lastError(), sql);
        q->finish();
    }
    if (m_depth > 0)
        throw DbError(error.toStdString());
    // Outside a transaction a failure looks the same as no row: an invalid value.
    return {};
}

bool TDataModule5::ForEachRow(const QString& sql, const QVariantList& values,
                              const std::function<void(const QSqlQuery&)>& row)
{
    QString error;
    QSqlQuery fresh;
    QSqlQuery* q = nullptr;
    // A statement that an outer ForEachRow with the same text is still stepping cannot be rebound,
    // so a nested call prepares a fresh one.
    const bool kept = !m_reading.contains(sql);
    if (kept) {
        q = reusable(sql, values, &error);
    } else {
        fresh = QSqlQuery(Connection());
        fresh.setForwardOnly(true);
        if (prepare(fresh, sql, values))
            q = &fresh;
        else
            error = fresh.lastError().text();
    }
    if (q && q->exec()) {
        // Marked only after exec succeeds, so a failed call never leaves the text marked.
        if (kept)
            m_reading.insert(sql);
        // The destructor runs on return and when row() throws, so the statement is finished and
        // the mark removed in both cases.
        struct Done {
            TDataModule5* dm;
            QSqlQuery* q;
            const QString& sql;
            bool kept;
            ~Done()
            {
                q->finish();  // no read stays open behind the rows
                if (kept)
                    dm->m_reading.remove(sql);
            }
        } done{this, q, sql, kept};
        while (q->next())
            row(*q);
        return true;
    }
    // q is null when preparing failed, and error already holds why.
    if (q) {
        error = q->lastError().text();
        q->finish();
    }
    logError(QStringLiteral("query"), QSqlError(error), sql);
    if (m_depth > 0)
        throw DbError(error.toStdString());
    return false;
}

void TDataModule5::setBusyTimeout(int ms)
{
    QSqlQuery q(Connection());
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)))
        logError(QStringLiteral("busy timeout"), q.lastError(), QStringLiteral("PRAGMA busy_timeout"));
}

qint64 TDataModule5::LastInsertId()
{
    // last_insert_rowid is per connection, so other counters' inserts do not change it.
    return Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void TDataModule5::begin(LockWait wait)
{
    // m_scratchOnly is true only when the outermost level is a savepoint, so a Transaction inside
    // a ScratchTransaction is refused before the depth changes.
    if (m_depth > 0 && m_scratchOnly)
        throw DbError("a write to the database file cannot join work on the scratch tables");
    // Only the outermost level issues BEGIN; inner guards just count.
    if (m_depth++ > 0)
        return;
    // A new transaction starts with no recorded failure.
    m_failed = false;
    QSqlQuery q(Connection());
    bool begun;
    if (wait == LockWait::AfterPayment) {
        // A short try first, so the wait cursor shows as soon as another counter's
        // write is in the way; then the long wait. SQLite's busy handler does the
        // waiting, so nothing else of the program runs meanwhile.
        setBusyTimeout(250);
        begun = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun) {
            // Only a GUI application has a cursor to change.
            const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
            if (cursor)
                QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            // Example: with another counter holding the lock for 2 s, the cursor appears after 250
            // ms and the second try waits up to AfterPaymentWaitMs (180 000 ms).
            setBusyTimeout(AfterPaymentWaitMs);
            begun = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (cursor)
                QGuiApplication::restoreOverrideCursor();
        }
        // Puts back the usual 5 s for later statements, whether or not BEGIN succeeded.
        setBusyTimeout(kBusyTimeoutMs);
    } else {
        begun = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    if (!begun) {
        // Undoes the increment so the module does not count a transaction that never began.
        m_depth = 0;
        logError(QStringLiteral("begin"), q.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
        throw DbError(q.lastError().text().toStdString());
    }
}

void TDataModule5::commit()
{
    // A commit with no open transaction is ignored.
    if (m_depth == 0)
        return;
    // Inner guards only count down; the outermost one decides.
    if (--m_depth > 0)
        return;
    QSqlQuery q(Connection());
    // A failure recorded by any inner statement or guard turns the outermost commit into a
    // rollback and a DbError, so no half operation is committed.
    if (m_failed || !q.exec(QStringLiteral("COMMIT"))) {
        const QString err = m_failed ? QStringLiteral("a statement failed") : q.lastError().text();
        QSqlQuery r(Connection());
        // ROLLBACK also ends the transaction when COMMIT itself failed.
        r.exec(QStringLiteral("ROLLBACK"));
        throw DbError(err.toStdString());
    }
}

void TDataModule5::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        m_failed = true;  // the outer guard must not commit half an operation
        return;
    }
    // Outermost: rolls everything back, including the work of inner guards that committed.
    QSqlQuery q(Connection());
    q.exec(QStringLiteral("ROLLBACK"));
}

namespace {
// One name serves every nesting level; ROLLBACK TO and RELEASE act on the most recent savepoint of
// that name.
const QString kScratchSavepoint = QStringLiteral("huiyuan_scratch");
}

void TDataModule5::beginScratch()
{
    QSqlQuery q(Connection());
    // Outside a transaction a SAVEPOINT begins a deferred one, which takes no write lock until the
    // main file is written.
    if (!q.exec(QStringLiteral("SAVEPOINT ") + kScratchSavepoint)) {
        logError(QStringLiteral("savepoint"), q.lastError(), kScratchSavepoint);
        throw DbError(q.lastError().text().toStdString());
    }
    // Only an outermost savepoint marks the work as scratch-only; one nested in a Transaction
    // leaves m_scratchOnly false.
    if (m_depth++ == 0) {
        m_failed = false;
        m_scratchOnly = true;
    }
}

void TDataModule5::endScratch(bool undo)
{
    QSqlQuery q(Connection());
    // ROLLBACK TO undoes the savepoint's changes but keeps it open, so RELEASE must still follow
    // to remove it.
    if (undo)
        q.exec(QStringLiteral("ROLLBACK TO ") + kScratchSavepoint);
    const bool released = q.exec(QStringLiteral("RELEASE ") + kScratchSavepoint);
    // The depth drops even when RELEASE fails, keeping the count in step with the guards.
    if (--m_depth == 0)
        m_scratchOnly = false;
    // A RELEASE failing after an undo is not reported.
    if (!released && !undo) {
        logError(QStringLiteral("release"), q.lastError(), kScratchSavepoint);
        throw DbError(q.lastError().text().toStdString());
    }
}

void TDataModule5::commitScratch()
{
    if (m_depth == 0)
        return;
    // Outermost: a statement that failed inside undoes the whole work.
    if (m_depth == 1 && m_failed) {
        endScratch(true);
        throw DbError("a statement failed");
    }
    // An inner level, or no failure: RELEASE merges the work into the enclosing level, or commits
    // when it is outermost.
    endScratch(false);
}

void TDataModule5::rollbackScratch()
{
    if (m_depth == 0)
        return;
    endScratch(true);
}

// Example: "a_b%" gives "a\_b\%%", which matches only text starting with a_b%.
QString LikePrefix(const QString& text)
{
    QString p;
    p.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            p += u'\\';
        p += c;
    }
    return p + u'%';
}

bool AllAsciiDigits(const QString& text)
{
    // Empty text is not a card number.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Joins the module's depth count; if begin throws, the guard is never constructed and no
// destructor runs.
Transaction::Transaction(TDataModule5* dm, LockWait wait) : m_dm(dm) { m_dm->begin(wait); }

Transaction::~Transaction()
{
    // Destroyed without commit(), including during an exception: the module rolls back, or when
    // nested marks the outer transaction failed.
    if (!m_done)
        m_dm->rollback();
}

void Transaction::commit()
{
    // Set before commit, so a commit that throws after rolling back is not followed by a second
    // rollback from the destructor.
    m_done = true;
    m_dm->commit();
}

ScratchTransaction::ScratchTransaction(TDataModule5* dm) : m_dm(dm) { m_dm->beginScratch(); }

ScratchTransaction::~ScratchTransaction()
{
    if (!m_done)
        m_dm->rollbackScratch();
}

void ScratchTransaction::commit()
{
    // Set first for the same reason: commitScratch may throw after it has already undone the work.
    m_done = true;
    m_dm->commitScratch();
}

ReadSnapshot::ReadSnapshot(TDataModule5* dm) : m_dm(dm)
{
    // Adds nothing inside a transaction or another snapshot, or with no open connection; m_open
    // stays false, so the destructor does nothing.
    if (!m_dm || !m_dm->IsOpen() || m_dm->m_depth > 0 || m_dm->m_snapshot)
        return;
    QSqlQuery q(m_dm->Connection());
    // Deferred BEGIN: the snapshot is fixed by the first read inside it.
    if (!q.exec(QStringLiteral("BEGIN"))) {
        // The reads still run, each in a snapshot of its own, as before.
        logError(QStringLiteral("begin"), q.lastError(), QStringLiteral("BEGIN"));
        return;
    }
    m_open = true;
    m_dm->m_snapshot = true;
}

ReadSnapshot::~ReadSnapshot()
{
    if (!m_open)
        return;
    // Cleared first, so a new snapshot can start even if COMMIT fails below.
    m_dm->m_snapshot = false;
    QSqlQuery q(m_dm->Connection());
    // COMMIT can fail even after reads alone; ROLLBACK then ends the transaction anyway.
    if (!q.exec(QStringLiteral("COMMIT"))) {
        logError(QStringLiteral("commit"), q.lastError(), QStringLiteral("COMMIT"));
        QSqlQuery r(m_dm->Connection());
        r.exec(QStringLiteral("ROLLBACK"));
    }
}
