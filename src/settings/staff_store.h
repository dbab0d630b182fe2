#pragma once
// Staff (ygxx): the people who earn commission shares on goods lines.
#include <QString>

#include "data/catalogue_save.h"

struct StaffEdit {
    qint64 id = 0;  // modify: the row's number
    QString name;   // ygmc
    QString position;  // zw
    QString phone;     // lxdh
    QString address;   // lxdz
    QString remark;    // bz
};

namespace StaffStore {

// Refuses an empty name, then a name that a row already has; inserts the
// trimmed fields (the number comes from the database).
SaveResult Add(const StaffEdit& e);
// Refuses an empty name only (a name that another row has is allowed); writes
// the fields of the row with e.id that differ from loaded (as the dialog
// showed them), refusing a field another counter changed meanwhile too. A row
// gone (deleted by another counter) fails.
SaveResult Modify(const StaffEdit& loaded, const StaffEdit& e);
// Deletes one row; commission shares that name it stay. A row already gone
// fails; name names it in the failure.
SaveResult Delete(qint64 id, const QString& name);
// "员工“<name>”已不存在".
QString GoneStaffText(const QString& name);

}  // namespace StaffStore
