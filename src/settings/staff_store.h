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
// Refuses an empty name only (a name that another row has is allowed); updates
// the row with e.id.
SaveResult Modify(const StaffEdit& e);
// Deletes one row; commission shares that name it stay.
SaveResult Delete(qint64 id);

}  // namespace StaffStore
