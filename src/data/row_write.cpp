#include "data/row_write.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

QString GoneText(const QString& what) { return what + QStringLiteral("已不存在"); }

QString MemberGoneText(const QString& cardNo)
{
    return GoneText(QStringLiteral("会员“") + cardNo.trimmed() + QStringLiteral("”"));
}

int ExecOnRow(const QString& sql, const QVariantList& values, const QString& whatIsGone)
{
    const int rows = DataModule5->Exec(sql, values);
    if (rows <= 0)
        throw RowGone(whatIsGone.toStdString());
    return rows;
}

namespace {
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
}  // namespace

bool SameStoredValue(const QVariant& a, const QVariant& b)
{
    // A number compares by value with a number or with text that reads as one:
    // a REAL column read back and the form's "50" are the same value.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false;
        bool okB = false;
        const double x = isNumber(a) ? a.toDouble(&okA) : text(a).toDouble(&okA);
        const double y = isNumber(b) ? b.toDouble(&okB) : text(b).toDouble(&okB);
        if (okA && okB)
            return x == y || std::fabs(x - y) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(x), std::fabs(y)));
        if (text(a).isEmpty() && text(b).isEmpty())
            return true;
    }
    return text(a) == text(b);
}

QVariantMap RowValues(const QSqlQuery& q)
{
    QVariantMap values;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        values.insert(r.fieldName(i), q.value(i));
    return values;
}

FieldEdit EditedField(const char* column, const QString& caption, const QVariant& loaded, const QVariant& value)
{
    return {column, caption, loaded, value, !SameStoredValue(loaded, value)};
}

QString ChangedMeanwhileText(const QString& caption)
{
    return caption + QStringLiteral("已被其他操作员修改，请关闭后重新打开再修改！");
}

QString UpdateChangedFields(const char* table, const char* keyColumn, const QVariant& key,
                            const QList<FieldEdit>& edits, const QString& whatIsGone,
                            const QList<QPair<const char*, QVariant>>& always)
{
    return UpdateChangedFields(table, {{keyColumn, key}}, edits, whatIsGone, always);
}

QString UpdateChangedFields(const char* table, const QList<QPair<const char*, QVariant>>& keys,
                            const QList<FieldEdit>& edits, const QString& whatIsGone,
                            const QList<QPair<const char*, QVariant>>& always)
{
    QStringList where;
    QVariantList keyValues;
    for (const auto& [column, value] : keys) {
        where << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        keyValues << value;
    }
    const QString condition = where.join(QStringLiteral(" AND "));
    Transaction t;
    QStringList changed;
    for (const FieldEdit& e : edits)
        if (e.changed)
            changed << QLatin1String(e.column);
    // The stored values of the changed fields, read under the write lock.
    const QString select = QStringLiteral("SELECT 1%1 FROM %2 WHERE %3")
                               .arg(changed.isEmpty() ? QString() : QStringLiteral(", ") + changed.join(QStringLiteral(", ")),
                                    QLatin1String(table), condition);
    bool found = false;
    QString refusal;
    DataModule5->ForEachRow(select, keyValues, [&](const QSqlQuery& q) {
        if (found)
            return;
        found = true;
        int col = 1;
        for (const FieldEdit& e : edits) {
            if (!e.changed)
                continue;
            const QVariant stored = q.value(col++);
            // Another counter changed it: unless it already holds what this one
            // writes, the operator must see the new value before changing it.
            if (refusal.isEmpty() && !SameStoredValue(stored, e.loaded) && !SameStoredValue(stored, e.value))
                refusal = ChangedMeanwhileText(e.caption);
        }
    });
    if (!found)
        throw RowGone(whatIsGone.toStdString());
    if (!refusal.isEmpty())
        return refusal;

    QStringList sets;
    QVariantList values;
    for (const FieldEdit& e : edits) {
        if (!e.changed)
            continue;
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(e.column));
        values << e.value;
    }
    for (const auto& [column, value] : always) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        values << value;
    }
    if (!sets.isEmpty()) {
        values << keyValues;
        ExecOnRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(QLatin1String(table), sets.join(QStringLiteral(", ")), condition),
                  values, whatIsGone);
    }
    t.commit();
    return {};
}
