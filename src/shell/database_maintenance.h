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
// ProgramTables(). Nothing is written.
bool IsProgramDatabase(const QString& path);

enum class RestoreResult {
    Restored,      // the chosen file is live now, the connection reopened on it
    Refused,       // not a database of this program, or the live file itself
    CopyFailed,    // its copy could not be made; nothing replaced, connection open
    ReplaceFailed, // the live file could not be replaced; reopened unchanged
    ReopenFailed,  // no connection could be opened afterwards
};

// Replaces the live database of dm with the one at source.
RestoreResult RestoreDatabase(TDataModule5* dm, const QString& source);

// Rewrites the database to reclaim space (VACUUM), through a connection of its
// own so that grids still reading on the program's connection do not make it
// fail. The program's connection stays usable.
bool CompactDatabase(const QString& databasePath, QString* error = nullptr);

// Test seams. A step that the hook answers false for fails as if the disk or
// the file system had refused it.
enum class MaintenanceStep { RestoreCopy, RestoreReplace, RestoreReopen, Compact };
inline std::function<bool(MaintenanceStep)> MaintenanceStepHook;
// Wait for another program's write before a backup, restore or compaction fails.
inline int MaintenanceBusyTimeoutMs = 5000;
