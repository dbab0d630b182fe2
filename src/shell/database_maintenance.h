#pragma once
// Backup, restore and compaction of the database file. The live file is the
// whole business of a shop: a backup is a consistent copy made by SQLite, a
// restore checks the chosen file and builds its replacement beside the live
// file before touching it, and every failure leaves the live file as it was.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDataModule5;

// yyyymmdd_dalvin.db
QString BackupFileName(const QDate& day);

// Writes a consistent copy of the database at livePath to target, replacing
// target when it exists. The copy is made under a temporary name in the target
// folder and renamed at the end, so a failure never leaves a half-written file
// under the backup's name. Reads through a connection of its own: statements
// still open on the program's connection do not disturb it.
bool WriteBackup(const QString& livePath, const QString& target, QString* error = nullptr);

// The tables every database of this program holds.
const QStringList& ProgramTables();
// Opens path read-only and checks that it is an intact SQLite database holding
// ProgramTables() with the columns the program's schema (data/schema.sql, built
// into the program) gives them, and no trigger or view that schema lacks: a
// file that passes cannot lock the operators out or change data behind the
// program's back. Nothing is written.
bool IsProgramDatabase(const QString& path);

enum class RestoreResult {
    Restored,      // the chosen file is live now, the connection reopened on it
    Refused,       // not a database of this program, or the live file itself
    InUse,         // another program has the live file open; nothing touched
    CopyFailed,    // its copy could not be made; nothing replaced, connection open
    ReplaceFailed, // the live file could not be replaced (another program still
                   // had it open, or the file system refused); reopened unchanged
    ReopenFailed,  // no connection could be opened afterwards
};

// Replaces the live database of dm with the one at source. Only while no other
// program has the live file open, idle or not: one that still worked on the
// replaced file would write on into a deleted file and lose everything while it
// showed success. Another copy of this program is seen by its use lock
// (data/database_use.h), which this restore holds exclusively until the new file
// is in place; any other program that has read the file in WAL mode holds a
// shared lock on the file itself as long as it keeps it open, which the restore
// asks for exclusively once its own connection is closed.
RestoreResult RestoreDatabase(TDataModule5* dm, const QString& source);

enum class CompactResult {
    Compacted,
    InUse,   // another copy of the program has the database open; nothing done
    Failed,  // VACUUM failed (error tells why)
};

// Rewrites the database to reclaim space (VACUUM), through a connection of its
// own so that grids still reading on the program's connection do not make it
// fail. The program's connection stays usable. Refused while another copy of the
// program has the database open: VACUUM holds the write lock for as long as it
// rewrites the file (seconds at a large shop), which would fail that program's
// writes.
CompactResult CompactDatabase(const QString& databasePath, QString* error = nullptr);
// What the operator is told when CompactDatabase answers InUse.
inline const QString kCompactionInUseText = QStringLiteral("数据库正在被其他程序使用,请关闭其他程序后再进行数据整理!");

// Test seams. A step that the hook answers false for fails as if the disk or
// the file system had refused it.
enum class MaintenanceStep { RestoreCopy, RestoreReplace, RestoreReopen, Compact };
inline std::function<bool(MaintenanceStep)> MaintenanceStepHook;
// Wait for another program's write before a backup, restore or compaction fails.
inline int MaintenanceBusyTimeoutMs = 5000;
