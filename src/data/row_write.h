#pragma once
// Writes of a form that read its row a while ago. Another counter may have
// changed or deleted the row since: a save writes only the fields the operator
// changed, refuses when the other counter changed one of those same fields, and
// an UPDATE or DELETE that finds no row is a failure, never a success.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "data/data_module.h"

// The row a write was meant for is gone (another counter deleted it). The text
// says what is gone; forms show it after "操作失败，数据未保存：".
class RowGone : public DbError {
public:
    using DbError::DbError;
};

// Another counter changed a field the operator changed too: the save is
// refused and nothing is written. The text (ChangedMeanwhileText) is for the
// operator.
class RowChangedMeanwhile : public DbError {
public:
    using DbError::DbError;
};

// "<what>已不存在" (e.g. "商品“6901”已不存在"): what a RowGone says.
QString GoneText(const QString& what);
// "会员“<card>”已不存在": the member was deleted meanwhile.
QString MemberGoneText(const QString& cardNo);

// Runs an UPDATE or DELETE that must change at least one row; when it changes
// none, throws RowGone(whatIsGone). Returns the rows changed. A failing
// statement throws DbError as Exec does.
int ExecOnRow(const QString& sql, const QVariantList& values, const QString& whatIsGone);

// How a stored value is read to judge whether it changed: at the precision
// its column keeps, or as the form reads a tick.
enum class StoredKind {
    OfColumn,  // as the column's declared type keeps it (the usual choice)
    Text,      // text, trimmed; NULL and empty alike
    Money,     // a REAL column: amounts, quantities, rates and points, exactly
               // at the 4 decimals of the money type; NULL is 0
    Whole,     // an INTEGER column: whole numbers exactly; NULL is 0
    Flag,      // a tick the form reads as "not 0": NULL and 0 are off
    FlagOne,   // a tick the form reads as "1": anything else is off
};

// The kind of table.column as the open database declares it (INTEGER: Whole,
// REAL: Money, text: Text). table and column are fixed names from code.
StoredKind ColumnKind(const char* table, const char* column);

// Whether two values are the same stored value of a column of that kind
// (OfColumn is taken as Text): NULL and empty text alike, text trimmed, a
// number and text that reads as it alike ("50", 50.0 and 50), numbers
// compared exactly at the kind's precision (a change of 0.0001 at
// 99999999999.9999 is a change). Values beyond that precision's range
// compare exactly as numbers.
bool SameStoredValue(StoredKind kind, const QVariant& a, const QVariant& b);

// One field of a form: the value it showed when it opened and the value the
// operator left in it. Only a changed field is written.
struct FieldEdit {
    const char* column = nullptr;  // a fixed column name from the caller's code
    QString caption;               // the field's name on the form, for a refusal
    QVariant loaded;               // as read when the form opened
    QVariant value;                // as it is to be written
    // Whether the operator changed it; unset: changed when value is not the
    // same stored value as loaded, judged by UpdateChangedFields at the
    // precision of the column.
    std::optional<bool> changed;
    StoredKind kind = StoredKind::OfColumn;
};

// The values of the current row of q by column name: what a form loaded, to
// compare with at its save.
QVariantMap RowValues(const QSqlQuery& q);

// A field whose change is judged by its value at its column's precision.
FieldEdit EditedField(const char* column, const QString& caption, const QVariant& loaded, const QVariant& value,
                      StoredKind kind = StoredKind::OfColumn);

// The refusal when another counter changed a field the operator also changed:
// "<caption>已被其他操作员修改，请关闭后重新打开再修改！".
QString ChangedMeanwhileText(const QString& caption);

// The one save of a form's changed fields, in a transaction (joining the
// caller's). Reads the row whose keyColumn is key: none → throws
// RowGone(whatIsGone). A changed field whose stored value is no longer the one
// the form loaded → throws RowChangedMeanwhile(ChangedMeanwhileText), nothing
// written. Otherwise writes the changed fields and the always-written ones (a
// stamp, the operator) in one UPDATE keyed by key.
// table, keyColumn and every column are fixed names from the caller's code.
void UpdateChangedFields(const char* table, const char* keyColumn, const QVariant& key,
                            const QList<FieldEdit>& edits, const QString& whatIsGone,
                            const QList<QPair<const char*, QVariant>>& always = {});
// As above, for a row named by several columns together (a keyless table's
// rowid with a column that must still match).
void UpdateChangedFields(const char* table, const QList<QPair<const char*, QVariant>>& keys,
                            const QList<FieldEdit>& edits, const QString& whatIsGone,
                            const QList<QPair<const char*, QVariant>>& always = {});
// A table of one settings row (should a file hold more, all of them are
// written, and the first is the one compared with): its changed fields are
// written (or refused) as UpdateChangedFields does. A table without a row
// gets one with every field's value and the extra columns.
void UpdateSettingsRow(const char* table, const QList<FieldEdit>& edits,
                          const QList<QPair<const char*, QVariant>>& extraOnInsert = {});
