#include "shell/database_maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/data_module.h"

namespace {
bool stepAllowed(MaintenanceStep step) { return !MaintenanceStepHook || MaintenanceStepHook(step); }

void logLine(const QString& text)
{
    const QByteArray line = (QStringLiteral("maintenance: ") + text + QLatin1Char('\n')).toUtf8();
    std::fputs(line.constData(), stderr);
}

// A short-lived connection of its own to one database file.
class SideConnection {
public:
    SideConnection(const QString& path, bool readOnly)
        : m_name(QStringLiteral("maintenance-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(MaintenanceBusyTimeoutMs);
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

    // Runs sql; rows, when wanted, land in rows (first column of each).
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
            while (q.next())
                rows->append(q.value(0).toString());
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
    SideConnection c(path, true);
    QStringList check, names;
    if (!c.isOpen() || !c.run(QStringLiteral("PRAGMA quick_check"), {}, &check) ||
        check != QStringList{QStringLiteral("ok")} ||
        !c.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &names)) {
        logLine(path + QStringLiteral(" is not a usable database: ") + c.error() + check.join(QLatin1Char(' ')));
        return false;
    }
    QSet<QString> present;
    for (const QString& n : names)
        present.insert(n.toLower());
    for (const QString& t : ProgramTables()) {
        if (!present.contains(t.toLower())) {
            logLine(path + QStringLiteral(" lacks the table ") + t);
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

    // The last connection to close folds the write-ahead log into the file
    // and removes it. A log still holding pages means another program works
    // on the file: replacing it under that program would lose its work.
    dm->Close();
    const QString wal = live + QStringLiteral("-wal");
    if (QFileInfo(wal).size() > 0) {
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

bool CompactDatabase(const QString& databasePath, QString* error)
{
    if (!QFileInfo(databasePath).isFile()) {
        if (error)
            *error = QStringLiteral("no database at ") + databasePath;
        return false;
    }
    SideConnection c(databasePath, false);
    if (!stepAllowed(MaintenanceStep::Compact) || !c.run(QStringLiteral("VACUUM"))) {
        if (error)
            *error = c.error();
        logLine(QStringLiteral("compaction failed: ") + c.error());
        return false;
    }
    // Shrinks the file now rather than at some later checkpoint. A grid still
    // reading only delays that, so nothing waits for it.
    c.run(QStringLiteral("PRAGMA busy_timeout = 0"));
    c.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}
