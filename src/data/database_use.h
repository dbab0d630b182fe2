#pragma once
// Which copies of the program work on a database file. Each running program
// holds a shared advisory lock on a companion file beside the database
// (<database>-use) for as long as it has the database open; restore and
// compaction take that lock exclusively, which succeeds only while no other
// program holds it. A program that starts meanwhile waits for them.
//
// POSIX record locks belong to the process: the program's own shared lock never
// stands in the way of its own exclusive one, and closing any descriptor of a file
// drops every lock the process holds on it. So the companion file (which SQLite
// never opens) is opened once per process and kept open while it is used.
#include <QString>

namespace DatabaseUse {

// How long a program that opens the database waits for another program's
// restore or compaction to end.
inline int ShareWaitMs = 60000;

// The companion file of databasePath.
QString LockFilePath(const QString& databasePath);

// One more user of databasePath in this process. The first holds the shared lock,
// waiting up to ShareWaitMs while another program holds it exclusively; false
// (and nothing held) when that does not end or the companion file cannot be made.
bool Acquire(const QString& databasePath);
// One user fewer; the last one lets the lock go.
void Drop(const QString& databasePath);

// The lock exclusively, at once: false when another program holds it in any
// way (or a maintenance of this process already does). Nothing changes on false.
bool TryExclusive(const QString& databasePath);
// Back to the shared lock after TryExclusive.
void EndExclusive(const QString& databasePath);

}  // namespace DatabaseUse
