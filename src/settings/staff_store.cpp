#include "settings/staff_store.h"

#include "data/data_module.h"

namespace StaffStore {

namespace {
QVariantList Fields(const StaffEdit& e)
{
    return {e.name.trimmed(), e.position.trimmed(), e.phone.trimmed(), e.address.trimmed(), e.remark.trimmed()};
}
const QString kEmptyName = QStringLiteral("员工姓名不能为空");
}  // namespace

StaffResult Add(const StaffEdit& e)
{
    StaffResult r;
    if (e.name.trimmed().isEmpty()) {
        r.refusal = kEmptyName;
        return r;
    }
    try {
        Transaction t;
        if (DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM ygxx WHERE ygmc = ?"), {e.name.trimmed()})
                .toLongLong() > 0) {
            r.refusal = QStringLiteral("员工姓名重复请重新输入");
            return r;
        }
        DataModule5->Exec(QStringLiteral("INSERT INTO ygxx (ygmc, zw, lxdh, lxdz, bz) VALUES (?, ?, ?, ?, ?)"), Fields(e));
        t.commit();
    } catch (const std::exception& ex) {
        r.error = QString::fromStdString(ex.what());
        return r;
    }
    r.ok = true;
    return r;
}

StaffResult Modify(const StaffEdit& e)
{
    StaffResult r;
    if (e.name.trimmed().isEmpty()) {
        r.refusal = kEmptyName;
        return r;
    }
    try {
        Transaction t;
        DataModule5->Exec(QStringLiteral("UPDATE ygxx SET ygmc = ?, zw = ?, lxdh = ?, lxdz = ?, bz = ? WHERE id = ?"),
                          Fields(e) + QVariantList{e.id});
        t.commit();
    } catch (const std::exception& ex) {
        r.error = QString::fromStdString(ex.what());
        return r;
    }
    r.ok = true;
    return r;
}

QString Delete(qint64 id)
{
    try {
        Transaction t;
        DataModule5->Exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {id});
        t.commit();
    } catch (const std::exception& ex) {
        return QString::fromStdString(ex.what());
    }
    return {};
}

}  // namespace StaffStore
