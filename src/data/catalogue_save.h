#pragma once
// One transaction per save of a catalogue or settings row, with the checks
// that the database must confirm (a duplicate key) made inside it.
#include <QString>
#include <functional>

struct SaveResult {
    enum Kind { Saved, Refused, Failed };
    Kind kind = Saved;
    QString message;  // the refusal text, or the database's error
    bool ok() const { return kind == Saved; }
};

// Runs writes inside BEGIN IMMEDIATE ... COMMIT. writes returns a refusal
// text (empty to go on); a refusal or a failing statement rolls everything
// back. Only a Saved result was committed.
SaveResult SaveInTransaction(const std::function<QString()>& writes);

// Whether a save was turned down because the stored row is no longer the one
// the form read: another counter changed a field the form changed too, or
// deleted the row. The list the form was opened from is then read again.
bool RowChangedOrGone(const SaveResult& r);
// The same for the text of a save that did not go through.
bool RowChangedOrGone(const QString& notSaved);

// Whether a row of table has key as its column keyColumn (compared as the
// column compares). table and keyColumn are fixed names from the caller's code.
bool KeyExists(const char* table, const char* keyColumn, const QString& key);
// As KeyExists, but for a modify: a row other than the one of originalKey
// holds key. An unchanged key is never a duplicate.
bool OtherRowHasKey(const char* table, const char* keyColumn, const QString& key, const QString& originalKey);
