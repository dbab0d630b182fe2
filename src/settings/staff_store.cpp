#include "settings/staff_store.h"

#include "data/data_module.h"

namespace StaffStore {

namespace {
QVariantList Fields(const StaffEdit& e)
{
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
        if (KeyExists("ygxx", "ygmc", e.name.trimmed()))
            return QStringLiteral("员工姓名重复请重新输入");
        DataModule5->Exec(QStringLiteral("INSERT INTO ygxx (ygmc, zw, lxdh, lxdz, bz) VALUES (?, ?, ?, ?, ?)"), Fields(e));
        return {};
    });
}

SaveResult Modify(const StaffEdit& e)
{
    return SaveInTransaction([&]() -> QString {
        if (const QString refusal = EmptyName(e); !refusal.isEmpty())
            return refusal;
        DataModule5->Exec(QStringLiteral("UPDATE ygxx SET ygmc = ?, zw = ?, lxdh = ?, lxdz = ?, bz = ? WHERE id = ?"),
                          Fields(e) + QVariantList{e.id});
        return {};
    });
}

SaveResult Delete(qint64 id)
{
    return SaveInTransaction([&]() -> QString {
        DataModule5->Exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {id});
        return {};
    });
}

}  // namespace StaffStore
