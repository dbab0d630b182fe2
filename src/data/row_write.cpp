#include "data/row_write.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <optional>

#include "data/formats.h"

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
bool isIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& v)
{
    return isIntegerType(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// NULL and blank text: the empty value a form shows as nothing or as 0.
bool isBlank(const QVariant& v) { return v.isNull() || (!isNumber(v) && text(v).isEmpty()); }

// The value as a double, when it is a number or text that reads as one.
std::optional<double> asDouble(const QVariant& v)
{
    bool ok = false;
    const double d = isNumber(v) ? v.toDouble(&ok) : text(v).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Ten-thousandths of the money type; none beyond its range or for what does
// not read as a number.
std::optional<std::int64_t> asMoneyUnits(const QVariant& v)
{
    if (isBlank(v))
        return 0;
    try {
        if (isIntegerType(v))
            return Money::fromWhole(v.toLongLong()).units();
        if (isNumber(v))
            return Money::fromDouble(v.toDouble()).units();
    } catch (const MoneyRangeError&) {
        return std::nullopt;
    }
    bool ok = false;
    const Money m = Money::parse(text(v), &ok);
    if (!ok)
        return std::nullopt;
    return m.units();
}

std::optional<qint64> asWhole(const QVariant& v)
{
    if (isBlank(v))
        return 0;
    if (isIntegerType(v))
        return v.toLongLong();
    bool ok = false;
    const qint64 w = text(v).toLongLong(&ok);
    if (ok)
        return w;
    // 5.0 read from an INTEGER column of another program, or "5.0"
    const std::optional<double> d = asDouble(v);
    if (d && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18)
        return static_cast<qint64>(*d);
    return std::nullopt;
}

bool tickNotZero(const QVariant& v)
{
    const std::optional<double> d = asDouble(v);
    return d && *d != 0;
}

bool tickOne(const QVariant& v)
{
    const std::optional<double> d = asDouble(v);
    return d && *d == 1;
}

// Numbers that leave the kind's range (a stored 1e300 no form could write)
// or text that is no number: exactly as numbers, else as text.
bool sameExactly(const QVariant& a, const QVariant& b)
{
    const std::optional<double> x = asDouble(a);
    const std::optional<double> y = asDouble(b);
    if (x && y)
        return *x == *y;
    return text(a) == text(b);
}

StoredKind kindOfDeclaredType(const QString& declared)
{
    // The affinity rules of the database's declared types.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return StoredKind::Whole;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return StoredKind::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return StoredKind::Money;
    // No type or NUMERIC: a value keeps what it was given.
    return StoredKind::OfColumn;
}
}  // namespace

StoredKind ColumnKind(const char* table, const char* column)
{
    QString declared;
    bool found = false;
    DataModule5->ForEachRow(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                            {QLatin1String(table), QLatin1String(column)}, [&](const QSqlQuery& q) {
                                found = true;
                                declared = q.value(0).toString();
                            });
    // The rowid and columns the file lacks: compared as they are.
    return found ? kindOfDeclaredType(declared) : StoredKind::OfColumn;
}

bool SameStoredValue(StoredKind kind, const QVariant& a, const QVariant& b)
{
    switch (kind) {
    case StoredKind::Flag:
        return tickNotZero(a) == tickNotZero(b);
    case StoredKind::FlagOne:
        return tickOne(a) == tickOne(b);
    case StoredKind::Money: {
        const auto x = asMoneyUnits(a);
        const auto y = asMoneyUnits(b);
        if (x && y)
            return *x == *y;
        return sameExactly(a, b);
    }
    case StoredKind::Whole: {
        const auto x = asWhole(a);
        const auto y = asWhole(b);
        if (x && y)
            return *x == *y;
        return sameExactly(a, b);
    }
    case StoredKind::OfColumn:
    case StoredKind::Text:
        break;
    }
    // A number and text that reads as the same number: a form's "50" and the
    // 50 it was filled from.
    if ((isNumber(a) || isNumber(b)) && !isBlank(a) && !isBlank(b))
        return sameExactly(a, b);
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

FieldEdit EditedField(const char* column, const QString& caption, const QVariant& loaded, const QVariant& value,
                      StoredKind kind)
{
    return {column, caption, loaded, value, std::nullopt, kind};
}

QString ChangedMeanwhileText(const QString& caption)
{
    return caption + QStringLiteral("已被其他操作员修改，请关闭后重新打开再修改！");
}

void UpdateChangedFields(const char* table, const char* keyColumn, const QVariant& key,
                         const QList<FieldEdit>& edits, const QString& whatIsGone,
                         const QList<QPair<const char*, QVariant>>& always)
{
    UpdateChangedFields(table, {{keyColumn, key}}, edits, whatIsGone, always);
}

namespace {
// The changed fields of a save, each with the kind its values are judged by.
struct JudgedEdit {
    const FieldEdit* edit;
    StoredKind kind;
};

QList<JudgedEdit> changedFields(const char* table, const QList<FieldEdit>& edits)
{
    QList<JudgedEdit> changed;
    for (const FieldEdit& e : edits) {
        const StoredKind kind = e.kind == StoredKind::OfColumn ? ColumnKind(table, e.column) : e.kind;
        if (e.changed.value_or(!SameStoredValue(kind, e.loaded, e.value)))
            changed << JudgedEdit{&e, kind};
    }
    return changed;
}

// The save of UpdateChangedFields and UpdateSettingsRow on the rows that
// condition (empty: every row) picks; the first of them is compared with.
void updateChanged(const char* table, const QString& condition, const QVariantList& keyValues,
                   const QList<FieldEdit>& edits, const QString& whatIsGone,
                   const QList<QPair<const char*, QVariant>>& always)
{
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    Transaction t;
    const QList<JudgedEdit> changed = changedFields(table, edits);
    QStringList columns;
    for (const JudgedEdit& c : changed)
        columns << QLatin1String(c.edit->column);
    // The stored values of the changed fields, read under the write lock.
    const QString select = QStringLiteral("SELECT 1%1 FROM %2%3")
                               .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns.join(QStringLiteral(", ")),
                                    QLatin1String(table), where);
    bool found = false;
    QString refusal;
    DataModule5->ForEachRow(select, keyValues, [&](const QSqlQuery& q) {
        if (found)
            return;
        found = true;
        for (qsizetype i = 0; i < changed.size(); ++i) {
            const FieldEdit& e = *changed[i].edit;
            const QVariant stored = q.value(static_cast<int>(i) + 1);
            // Another counter changed it: unless it already holds what this one
            // writes, the operator must see the new value before changing it.
            if (refusal.isEmpty() && !SameStoredValue(changed[i].kind, stored, e.loaded) &&
                !SameStoredValue(changed[i].kind, stored, e.value))
                refusal = ChangedMeanwhileText(e.caption);
        }
    });
    if (!found)
        throw RowGone(whatIsGone.toStdString());
    if (!refusal.isEmpty())
        throw RowChangedMeanwhile(refusal.toStdString());

    QStringList sets;
    QVariantList values;
    for (const JudgedEdit& c : changed) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(c.edit->column));
        values << c.edit->value;
    }
    for (const auto& [column, value] : always) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        values << value;
    }
    if (!sets.isEmpty()) {
        values << keyValues;
        ExecOnRow(QStringLiteral("UPDATE %1 SET %2%3").arg(QLatin1String(table), sets.join(QStringLiteral(", ")), where),
                  values, whatIsGone);
    }
    t.commit();
}
}  // namespace

void UpdateChangedFields(const char* table, const QList<QPair<const char*, QVariant>>& keys,
                         const QList<FieldEdit>& edits, const QString& whatIsGone,
                         const QList<QPair<const char*, QVariant>>& always)
{
    QStringList where;
    QVariantList keyValues;
    for (const auto& [column, value] : keys) {
        where << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        keyValues << value;
    }
    updateChanged(table, where.join(QStringLiteral(" AND ")), keyValues, edits, whatIsGone, always);
}

void UpdateSettingsRow(const char* table, const QList<FieldEdit>& edits,
                       const QList<QPair<const char*, QVariant>>& extraOnInsert)
{
    Transaction t;
    if (!DataModule5->Scalar(QStringLiteral("SELECT 1 FROM %1").arg(QLatin1String(table))).isValid()) {
        QStringList columns;
        QVariantList values;
        for (const auto& [column, value] : extraOnInsert) {
            columns << QLatin1String(column);
            values << value;
        }
        for (const FieldEdit& e : edits) {
            columns << QLatin1String(e.column);
            values << e.value;
        }
        DataModule5->Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                                   QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                          values);
        t.commit();
        return;
    }
    updateChanged(table, {}, {}, edits, GoneText(QLatin1String(table)), {});
    t.commit();
}
