#pragma once
// One transaction per save of a catalogue or settings row, with the checks
// that the database must confirm (a duplicate key) made inside it.
#include <QString>
#include <exception>
#include <functional>

// What a save came to. The kind is for the form to act on (a list read
// again, a row dropped); the message is for the operator only.
struct SaveResult {
    enum Kind {
        Saved,
        Refused,           // a check turned it down (a duplicate, a bad value)
        ChangedMeanwhile,  // another counter changed a field the operator changed too
        Gone,              // the row was deleted meanwhile
        Failed,            // the database failed
    };
    Kind kind = Saved;
    QString message;  // the refusal text, what is gone, or the database's error
    bool ok() const { return kind == Saved; }
    // Shown as a refusal (the text alone) or as a failure ("操作失败，数据未保存：" and the text).
    bool refused() const { return kind == Refused || kind == ChangedMeanwhile; }
    bool failed() const { return kind == Gone || kind == Failed; }
    // The stored row is no longer the one the form read: the list the form
    // was opened from is read again.
    bool rowChangedOrGone() const { return kind == ChangedMeanwhile || kind == Gone; }
};

// Runs writes inside BEGIN IMMEDIATE ... COMMIT. writes returns a refusal
// text (empty to go on); a refusal or an exception rolls everything back.
// RowChangedMeanwhile and RowGone give their kinds, any other exception
// Failed. Only a Saved result was committed.
SaveResult SaveInTransaction(const std::function<QString()>& writes);
// The kind of a save that ended in exception e (RowChangedMeanwhile, RowGone or another).
SaveResult SaveResultOf(const std::exception& e);

// Whether a row of table has key as its column keyColumn (compared as the
// column compares). table and keyColumn are fixed names from the caller's code.
bool KeyExists(const char* table, const char* keyColumn, const QString& key);
// As KeyExists, but for a modify: a row other than the one of originalKey
// holds key. An unchanged key is never a duplicate.
bool OtherRowHasKey(const char* table, const char* keyColumn, const QString& key, const QString& originalKey);
