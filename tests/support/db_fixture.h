#pragma once
// A fresh program folder with an empty database prepared from schema.sql, the
// data module open on it, a scripted prompt, admin logged in and a fixed clock.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <thread>

#include "data/data_module.h"
#include "scripted_prompt.h"

// Creates <dir>/data/dalvin.db from schema.sql; false on any error.
bool PrepareDatabase(const QString& dbPath);

// Another counter in the middle of a long write (a compaction, a large
// clearing): a connection of its own to the file that holds its write lock
// (BEGIN IMMEDIATE) from construction until destroyed, then rolls back.
class AnotherCounterWriteLock {
public:
    explicit AnotherCounterWriteLock(const QString& dbPath);
    ~AnotherCounterWriteLock();
    AnotherCounterWriteLock(const AnotherCounterWriteLock&) = delete;
    AnotherCounterWriteLock& operator=(const AnotherCounterWriteLock&) = delete;
    bool held() const { return m_held; }

private:
    QString m_name;
    bool m_held = false;
};

// Another counter's long write: a connection of its own, on a thread of its own,
// takes the write lock of the database at dbPath (logging text to rz) when made,
// and commits holdMs later. Made once the lock is taken; the destructor waits
// for the commit.
class WriteLockHolder {
public:
    WriteLockHolder(const QString& dbPath, int holdMs, const QString& text = QStringLiteral("long write"));
    ~WriteLockHolder();
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

private:
    std::thread m_thread;
};

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Statement helpers that fail the test on error.
    void exec(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    int count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    // Runs sql on a connection of its own to the same file, as another counter
    // would; false when it fails.
    bool execAsAnotherCounter(const QString& sql);
    // Holds the file's write lock as another counter would, until destroyed.
    std::unique_ptr<AnotherCounterWriteLock> holdWriteLockAsAnotherCounter();
    // This counter gives up on another counter's write lock after ms instead of
    // the program's 5 s, so that a write outlasting it is tested quickly. A
    // transaction that waits after a payment sets the program's timeout back.
    void shortenBusyTimeout(int ms);

    QString programDir() const { return m_dir.path() + QLatin1Char('/'); }

    QTemporaryDir m_dir;
    std::unique_ptr<TDataModule5> dm;
    ScriptedPrompt prompt;
};
