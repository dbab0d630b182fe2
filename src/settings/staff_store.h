#pragma once
// Staff (ygxx): the people who earn commission shares on goods lines.
#include <QString>

struct StaffEdit {
    qint64 id = 0;  // modify: the row's number
    QString name;   // ygmc
    QString position;  // zw
    QString phone;     // lxdh
    QString address;   // lxdz
    QString remark;    // bz
};

struct StaffResult {
    bool ok = false;
    QString refusal;  // check message, title "错误"
    QString error;    // database error; nothing written
};

namespace StaffStore {

// Refuses an empty name, then a name that a row already has; inserts the
// trimmed fields (the number comes from the database).
StaffResult Add(const StaffEdit& e);
// Refuses an empty name only (a name that another row has is allowed); updates
// the row with e.id.
StaffResult Modify(const StaffEdit& e);
// Deletes one row; commission shares that name it stay. The error or "".
QString Delete(qint64 id);

}  // namespace StaffStore
