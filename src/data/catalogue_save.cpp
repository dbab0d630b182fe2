/*
 * Runs a catalogue save inside one Transaction and turns its outcome into a SaveResult, and
 * answers duplicate-key checks with single-row queries. SaveInTransaction runs the caller's writes
 * and commits only when they return no refusal. Any std::exception is mapped through SaveResultOf
 * to a kind chosen by its dynamic type.
 */
#include "data/catalogue_save.h"

#include <exception>

#include "data/data_module.h"
#include "data/row_write.h"

SaveResult SaveInTransaction(const std::function<QString()>& writes)
{
    SaveResult r;
    try {
        Transaction t;
        // The writes run while BEGIN IMMEDIATE holds the write lock, so a duplicate check made
        // inside them cannot be overtaken by another counter's insert before the commit.
        const QString refusal = writes();
        if (!refusal.isEmpty()) {
            r.kind = SaveResult::Refused;
            r.message = refusal;
            return r;  // the guard rolls back
        }
        // commit can still throw DbError when a statement failed or COMMIT itself failed; the
        // catch turns that into Failed.
        t.commit();
    } catch (const std::exception& e) {
        // A throw from begin, from writes or from commit ends here after the guard has rolled
        // back, or never began.
        r = SaveResultOf(e);
    }
    return r;
}

SaveResult SaveResultOf(const std::exception& e)
{
    SaveResult r;
    r.message = QString::fromUtf8(e.what());
    // e.what() may be empty; a fixed fallback text keeps the message non-empty.
    if (r.message.isEmpty())
        r.message = QStringLiteral("未知错误");
    if (dynamic_cast<const RowChangedMeanwhile*>(&e))
        r.kind = SaveResult::ChangedMeanwhile;
    else if (dynamic_cast<const RowGone*>(&e))
        r.kind = SaveResult::Gone;
    else
        r.kind = SaveResult::Failed;
    return r;
}

bool KeyExists(const char* table, const char* keyColumn, const QString& key)
{
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(keyColumn));
    // SELECT 1 gives a valid value only when a row matched; no row, or a failing query outside a
    // transaction, gives an invalid QVariant, read as false.
    return DataModule5->Scalar(sql, {key}).isValid();
}

bool OtherRowHasKey(const char* table, const char* keyColumn, const QString& key, const QString& originalKey)
{
    // %2 takes the same column name twice; the two ? bind key and then originalKey, in that order.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND NOT (%2 = ?)")
                            .arg(QLatin1String(table), QLatin1String(keyColumn));
    return DataModule5->Scalar(sql, {key, originalKey}).isValid();
}
