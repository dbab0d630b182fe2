#include "shell/database_maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUuid>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "data/data_module.h"
#include "data/database_use.h"
#include "data/sql_script.h"

namespace {
bool stepAllowed(MaintenanceStep step) { return !MaintenanceStepHook || MaintenanceStepHook(step); }

void logLine(const QString& text)
{
    const QByteArray line = (QStringLiteral("maintenance: ") + text + QLatin1Char('\n')).toUtf8();
    std::fputs(line.constData(), stderr);
}

const QChar kFieldSeparator(0x1f);

// A short-lived connection of its own to one database file.
class SideConnection {
public:
    SideConnection(const QString& path, bool readOnly, int busyTimeoutMs = MaintenanceBusyTimeoutMs)
        : m_name(QStringLiteral("maintenance-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        m_open = db.open();
        if (!m_open)
            m_error = db.lastError().text();
    }
    ~SideConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }

    // Runs sql; rows, when wanted, land in rows (the row's columns joined by
    // kFieldSeparator).
    bool run(const QString& sql, const QVariantList& values = {}, QStringList* rows = nullptr)
    {
        if (!m_open)
            return false;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
        if (ok && rows) {
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < q.record().count(); ++i)
                    fields << q.value(i).toString();
                rows->append(fields.join(kFieldSeparator));
            }
        }
        if (!ok)
            m_error = q.lastError().text();
        return ok;
    }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

// An empty file with a fresh name in folder, left in place for the caller.
QString reserveTemporaryName(const QString& folder, const QString& pattern)
{
    QTemporaryFile f(QDir(folder).filePath(pattern));
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    const QString name = QFileInfo(f.fileName()).absoluteFilePath();
    f.close();
    return name;
}

// VACUUM INTO: a consistent copy of source, whatever other connections do.
bool copyDatabase(const QString& source, const QString& target, QString* error)
{
    SideConnection c(source, true);
    if (!c.isOpen() || !c.run(QStringLiteral("VACUUM INTO ?"), {target})) {
        if (error)
            *error = c.error();
        return false;
    }
    return true;
}

// Replaces to with from in one step (the old file stays when it fails).
bool replaceFile(const QString& from, const QString& to, QString* error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    if (ec && error)
        *error = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

// What of a database's schema the program relies on: the columns of each of
// its tables, and the triggers and views (which act or answer behind the
// program's statements).
struct SchemaShape {
    QHash<QString, QStringList> columns;  // table (lower case) -> its columns in order
    QSet<QString> triggersAndViews;       // type, name and text of each
};

bool readShape(SideConnection& c, SchemaShape* shape)
{
    QStringList others;
    if (!c.run(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"), {},
               &others))
        return false;
    for (const QString& o : others)
        shape->triggersAndViews.insert(o.simplified());
    QStringList tables;
    if (!c.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &tables))
        return false;
    for (const QString& t : tables) {
        if (!ProgramTables().contains(t, Qt::CaseInsensitive))
            continue;  // tables of its own are no business of the program's
        QStringList cols;
        if (!c.run(QStringLiteral("SELECT lower(name), upper(type), \"notnull\", dflt_value, pk FROM pragma_table_info(?) "
                                  "ORDER BY cid"),
                   {t}, &cols))
            return false;
        shape->columns.insert(t.toLower(), cols);
    }
    return true;
}

// The shape of data/schema.sql, built into the program, made once in memory.
const SchemaShape* programShape()
{
    static const std::optional<SchemaShape> shape = []() -> std::optional<SchemaShape> {
        QFile f(QStringLiteral(":/huiyuan/schema.sql"));
        if (!f.open(QIODevice::ReadOnly)) {
            logLine(QStringLiteral("the program's schema is missing"));
            return std::nullopt;
        }
        SideConnection c(QStringLiteral(":memory:"), false);
        for (const QString& statement : ScriptStatements(QString::fromUtf8(f.readAll()))) {
            if (!c.run(statement)) {
                logLine(QStringLiteral("the program's schema does not run: ") + c.error());
                return std::nullopt;
            }
        }
        SchemaShape s;
        if (!readShape(c, &s)) {
            logLine(QStringLiteral("the program's schema cannot be read: ") + c.error());
            return std::nullopt;
        }
        return s;
    }();
    return shape ? &*shape : nullptr;
}

// Whether this program's connection is the only one on the database at path
// (it must be closed when asked). Every connection that has read a WAL database
// holds a shared lock on the file until it closes, idle or not; a connection in
// exclusive locking mode gets the exclusive lock at its first read only when no
// such lock is held. When the answer is yes, closing that connection folds the
// log into the file and removes it, as the last connection to close does.
bool aloneOnFile(const QString& path)
{
    SideConnection c(path, false, 200);
    return c.run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
           c.run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

bool reopen(TDataModule5* dm, const QString& path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (stepAllowed(MaintenanceStep::RestoreReopen) && dm->Connect(path))
            return true;
    }
    return false;
}
}  // namespace

QString BackupFileName(const QDate& day) { return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_dalvin.db"); }

bool WriteBackup(const QString& livePath, const QString& target, QString* error)
{
    const QString folder = QFileInfo(target).absolutePath();
    const QString temp = reserveTemporaryName(folder, QStringLiteral(".dalvin-backup-XXXXXX"));
    if (temp.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot write in ") + folder;
        return false;
    }
    QString why;
    const bool ok = copyDatabase(livePath, temp, &why) && replaceFile(temp, target, &why);
    if (!ok) {
        QFile::remove(temp);
        logLine(QStringLiteral("backup to ") + target + QStringLiteral(" failed: ") + why);
        if (error)
            *error = why;
    }
    return ok;
}

const QStringList& ProgramTables()
{
    static const QStringList tables = {
        QStringLiteral("hyxx"),   QStringLiteral("hyczk"),  QStringLiteral("hyzkk"),   QStringLiteral("hyjf"),
        QStringLiteral("xfxx"),   QStringLiteral("xfsp"),   QStringLiteral("ygtc"),    QStringLiteral("tempxf"),
        QStringLiteral("tempsp"), QStringLiteral("tempygtc"), QStringLiteral("sp"),    QStringLiteral("lb"),
        QStringLiteral("spjh"),   QStringLiteral("dhsp"),   QStringLiteral("dhspjl"),  QStringLiteral("tssp"),
        QStringLiteral("ygxx"),   QStringLiteral("zkk"),    QStringLiteral("czk"),     QStringLiteral("jf"),
        QStringLiteral("jfje"),   QStringLiteral("Njfsz"),  QStringLiteral("gly"),     QStringLiteral("qx"),
        QStringLiteral("rz"),     QStringLiteral("tx"),     QStringLiteral("srtx"),    QStringLiteral("mrtx"),
        QStringLiteral("sms_pz"), QStringLiteral("sms_temp"),
    };
    return tables;
}

bool IsProgramDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const SchemaShape* program = programShape();
    if (!program)
        return false;
    SideConnection c(path, true);
    QStringList check;
    SchemaShape shape;
    if (!c.isOpen() || !c.run(QStringLiteral("PRAGMA quick_check"), {}, &check) ||
        check != QStringList{QStringLiteral("ok")} || !readShape(c, &shape)) {
        logLine(path + QStringLiteral(" is not a usable database: ") + c.error() + check.join(QLatin1Char(' ')));
        return false;
    }
    for (const QString& t : ProgramTables()) {
        const auto it = shape.columns.constFind(t.toLower());
        if (it == shape.columns.constEnd()) {
            logLine(path + QStringLiteral(" lacks the table ") + t);
            return false;
        }
        if (*it != program->columns.value(t.toLower())) {
            logLine(path + QStringLiteral(" has other columns in ") + t);
            return false;
        }
    }
    for (const QString& o : shape.triggersAndViews) {
        if (!program->triggersAndViews.contains(o)) {
            logLine(path + QStringLiteral(" holds a trigger or view of its own: ") + o.left(200));
            return false;
        }
    }
    return true;
}

RestoreResult RestoreDatabase(TDataModule5* dm, const QString& source)
{
    const QString live = QFileInfo(dm->DatabasePath()).absoluteFilePath();
    const QFileInfo chosen(source);
    if (!chosen.isFile() || chosen.canonicalFilePath() == QFileInfo(live).canonicalFilePath() ||
        !IsProgramDatabase(source))
        return RestoreResult::Refused;

    // Other copies of the program are kept out from here until the new file is
    // in place (one that starts meanwhile waits and then opens the new file).
    if (!DatabaseUse::TryExclusive(live)) {
        logLine(QStringLiteral("restore refused: another program has the database open"));
        return RestoreResult::InUse;
    }
    struct EndUse {
        QString path;
        ~EndUse() { DatabaseUse::EndExclusive(path); }
    } endUse{live};

    // The replacement is built beside the live file while it is still open.
    const QString dataDir = QFileInfo(live).absolutePath();
    const QString temp = reserveTemporaryName(dataDir, QStringLiteral(".dalvin-restore-XXXXXX"));
    QString why;
    if (temp.isEmpty() || !copyDatabase(source, temp, &why) || !stepAllowed(MaintenanceStep::RestoreCopy) ||
        !IsProgramDatabase(temp)) {
        if (!temp.isEmpty())
            QFile::remove(temp);
        logLine(QStringLiteral("restore copy failed: ") + why);
        return RestoreResult::CopyFailed;
    }

    // Any other program still on the file (one that does not announce its use,
    // or a connection of this program besides its own) would work on into the
    // replaced file and lose all it writes.
    dm->Close();
    if (!aloneOnFile(live)) {
        QFile::remove(temp);
        logLine(QStringLiteral("restore refused: the database is in use by another program"));
        return reopen(dm, live) ? RestoreResult::ReplaceFailed : RestoreResult::ReopenFailed;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(live + QLatin1String(suffix));

    if (!stepAllowed(MaintenanceStep::RestoreReplace) || !replaceFile(temp, live, &why)) {
        QFile::remove(temp);
        logLine(QStringLiteral("restore could not replace the database: ") + why);
        return reopen(dm, live) ? RestoreResult::ReplaceFailed : RestoreResult::ReopenFailed;
    }
    return reopen(dm, live) ? RestoreResult::Restored : RestoreResult::ReopenFailed;
}

CompactResult CompactDatabase(const QString& databasePath, QString* error)
{
    if (!QFileInfo(databasePath).isFile()) {
        if (error)
            *error = QStringLiteral("no database at ") + databasePath;
        return CompactResult::Failed;
    }
    if (!DatabaseUse::TryExclusive(databasePath)) {
        if (error)
            *error = QStringLiteral("the database is in use by another program");
        logLine(QStringLiteral("compaction refused: another program has the database open"));
        return CompactResult::InUse;
    }
    struct EndUse {
        QString path;
        ~EndUse() { DatabaseUse::EndExclusive(path); }
    } endUse{databasePath};
    SideConnection c(databasePath, false);
    if (!stepAllowed(MaintenanceStep::Compact) || !c.run(QStringLiteral("VACUUM"))) {
        if (error)
            *error = c.error();
        logLine(QStringLiteral("compaction failed: ") + c.error());
        return CompactResult::Failed;
    }
    // Shrinks the file now rather than at some later checkpoint. A grid still
    // reading only delays that, so nothing waits for it.
    c.run(QStringLiteral("PRAGMA busy_timeout = 0"));
    c.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return CompactResult::Compacted;
}
