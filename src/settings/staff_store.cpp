/*
 * Writes staff rows inside SaveInTransaction, where each lambda returns a refusal text, or an
 * empty string once the write has gone ahead. Add and Modify share the trimmed field list and the
 * empty-name refusal. Modify and Delete pass GoneStaffText, so a missing row fails with the
 * person's name.
 */
#include "settings/staff_store.h"

#include "data/data_module.h"
#include "data/row_write.h"

namespace StaffStore {

namespace {
QVariantList Fields(const StaffEdit& e)
{
    // The order ygmc, zw, lxdh, lxdz, bz matches both the INSERT's column list and Modify's
    // columns array, which index these values by position.
    return {e.name.trimmed(), e.position.trimmed(), e.phone.trimmed(), e.address.trimmed(), e.remark.trimmed()};
}

QString EmptyName(const StaffEdit& e)
{
    return e.name.trimmed().isEmpty() ? QStringLiteral("员工姓名不能为空") : QString();
}
}  // namespace

SaveResult Add(const StaffEdit& e)
{
    return SaveInTransaction([&]() -> QString {
        if (const QString refusal = EmptyName(e); !refusal.isEmpty())
            return refusal;
        // The duplicate test uses the trimmed name, so a name typed with surrounding spaces
        // clashes with the same name stored without them.
        if (KeyExists("ygxx", "ygmc", e.name.trimmed()))
            return QStringLiteral("员工姓名重复请重新输入");
        DataModule5->Exec(QStringLiteral("INSERT INTO ygxx (ygmc, zw, lxdh, lxdz, bz) VALUES (?, ?, ?, ?, ?)"), Fields(e));
        return {};
    });
}

QString GoneStaffText(const QString& name)
{
    return GoneText(QStringLiteral("员工“") + name.trimmed() + QStringLiteral("”"));
}

SaveResult Modify(const StaffEdit& loaded, const StaffEdit& e)
{
    return SaveInTransaction([&]() -> QString {
        if (const QString refusal = EmptyName(e); !refusal.isEmpty())
            return refusal;
        // Both sides are trimmed, so a change made only to surrounding spaces counts as no change
        // for that column.
        const QVariantList before = Fields(loaded);
        const QVariantList after = Fields(e);
        const char* columns[] = {"ygmc", "zw", "lxdh", "lxdz", "bz"};
        const char* captions[] = {"员工姓名", "所任职务", "联系电话", "联系地址", "备注"};
        QList<FieldEdit> edits;
        for (int i = 0; i < 5; ++i)
            edits << EditedField(columns[i], QString::fromUtf8(captions[i]), before.at(i), after.at(i));
        UpdateChangedFields("ygxx", "id", e.id, edits, GoneStaffText(loaded.name));
        return QString();
    });
}

SaveResult Delete(qint64 id, const QString& name)
{
    return SaveInTransaction([&]() -> QString {
        ExecOnRow(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {id}, GoneStaffText(name));
        return {};
    });
}

}  // namespace StaffStore
