/*
 * Coordinates use of a database file between programs with fcntl record locks on a companion file
 * named after the database with "-use" appended. Each program using the database keeps a shared
 * lock on the first byte; a maintenance run takes a write lock, which cannot be set while another
 * process shares the file. Within one process, entries keyed by canonical path count holders, so
 * only the first Acquire sets the lock and only the last Drop closes the file, all under one
 * mutex. Closing the descriptor releases the lock, so an entry's descriptor stays open while it
 * has holders or is exclusive.
 */
#include "data/database_use.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// fd is the open companion file, holders counts Acquire calls not yet dropped, and exclusive marks
// a TryExclusive in force.
struct Entry {
    int fd = -1;
    int holders = 0;
    bool exclusive = false;
};

QMutex& guard()
{
    static QMutex m;
    return m;
}

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> e;
    return e;
}

// The same file reached by another path is the same key.
QString keyOf(const QString& databasePath)
{
    const QFileInfo f(databasePath);
    const QString canonical = f.canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so the absolute path is used instead.
    return canonical.isEmpty() ? f.absoluteFilePath() : canonical;
}

void logLine(const QString& text)
{
    const QByteArray line = (QStringLiteral("database use: ") + text + QLatin1Char('\n')).toUtf8();
    std::fputs(line.constData(), stderr);
}

// Sets the lock on the first byte of the companion file without waiting; false
// when another process holds one in the way (errno tells).
bool setLock(int fd, short type)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    int rc;
    do
        rc = ::fcntl(fd, F_SETLK, &fl);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// The errno values fcntl gives when another process's lock conflicts.
bool heldElsewhere() { return errno == EAGAIN || errno == EACCES; }

// The entry of key with its companion file open, or nullptr.
Entry* open(const QString& key)
{
    auto it = entries().find(key);
    if (it != entries().end())
        return &*it;
    const QByteArray path = QFile::encodeName(key + QStringLiteral("-use"));
    // O_CREAT makes the companion file on first use; O_CLOEXEC keeps the descriptor out of
    // programs this one starts.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        logLine(QStringLiteral("cannot open ") + QFile::decodeName(path) + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    Entry e;
    e.fd = fd;
    return &*entries().insert(key, e);
}

void forget(const QString& key)
{
    auto it = entries().find(key);
    if (it == entries().end())
        return;
    ::close(it->fd);  // lets go of the lock as well
    entries().erase(it);
}

}  // namespace

namespace DatabaseUse {

QString LockFilePath(const QString& databasePath) { return keyOf(databasePath) + QStringLiteral("-use"); }

bool Acquire(const QString& databasePath)
{
    const QString key = keyOf(databasePath);
    QMutexLocker lock(&guard());
    Entry* e = open(key);
    if (!e)
        return false;
    // fcntl locks belong to the process, so a further holder in this process is only counted.
    if (e->holders > 0 || e->exclusive) {
        ++e->holders;
        return true;
    }
    // Waits at most ShareWaitMs for a maintenance run elsewhere to end, trying again every 50 ms.
    const QDeadlineTimer deadline(ShareWaitMs);
    while (!setLock(e->fd, F_RDLCK)) {
        if (!heldElsewhere() || deadline.hasExpired()) {
            logLine(QStringLiteral("cannot share ") + key + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
            forget(key);
            return false;
        }
        // Another program restores or compacts the database: wait for its end.
        lock.unlock();
        QThread::msleep(50);
        lock.relock();
        // The mutex was free during the sleep, so another thread may have changed or erased the
        // entry; it is looked up again.
        e = open(key);
        if (!e)
            return false;
        if (e->holders > 0 || e->exclusive) {
            ++e->holders;
            return true;
        }
    }
    // First holder in this process, now holding the shared lock.
    e->holders = 1;
    return true;
}

void Drop(const QString& databasePath)
{
    const QString key = keyOf(databasePath);
    QMutexLocker lock(&guard());
    auto it = entries().find(key);
    if (it == entries().end() || it->holders == 0)
        return;
    // Kept while exclusive, because closing the descriptor would release the write lock too.
    if (--it->holders == 0 && !it->exclusive)
        forget(key);
}

bool TryExclusive(const QString& databasePath)
{
    const QString key = keyOf(databasePath);
    QMutexLocker lock(&guard());
    Entry* e = open(key);
    if (!e)
        return false;
    if (e->exclusive)
        return false;  // one maintenance at a time
    // Fails while any other process shares the file; this process's own shared lock is converted,
    // not in the way.
    if (!setLock(e->fd, F_WRLCK)) {
        if (!heldElsewhere())
            logLine(QStringLiteral("cannot lock ") + key + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
        // With holders left, the descriptor must stay open or their shared lock would go.
        if (e->holders == 0)
            forget(key);
        return false;
    }
    e->exclusive = true;
    return true;
}

void EndExclusive(const QString& databasePath)
{
    const QString key = keyOf(databasePath);
    QMutexLocker lock(&guard());
    auto it = entries().find(key);
    if (it == entries().end() || !it->exclusive)
        return;
    it->exclusive = false;
    // No holders left: closing drops the write lock; otherwise the lock goes back to shared for
    // them.
    if (it->holders == 0)
        forget(key);
    else
        setLock(it->fd, F_RDLCK);  // a downgrade never waits
}

}  // namespace DatabaseUse
