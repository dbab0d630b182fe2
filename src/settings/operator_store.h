#pragma once
// Operators (gly) and their rights (qx): the checks and writes behind the
// operator editor. The gly row and its qx row always move together.
#include <QString>
#include <QVector>
#include <optional>

#include "data/catalogue_save.h"

struct OperatorEdit {
    bool modify = false;     // false: a new operator
    QString loadedId;        // modify: the number shown when the editor opened
    QString loadedName;      // modify: the name shown when the editor opened
    QVector<bool> loadedRights;  // modify: the rights shown when the editor opened
    QString id;              // as typed
    QString name;            // as typed
    QString password;        // as typed
    QString confirmation;    // as typed
    bool writeRights = true; // false for admin, whose rights stay as they are
    QVector<bool> rights;    // one per right key, in the key order
};

namespace OperatorStore {

// The name of the operator numbered operatorId as stored; none when there is no such row.
std::optional<QString> StoredName(const QString& operatorId);
// The rights of an operator number, one per right key; all false without a qx row.
QVector<bool> LoadRights(const QString& operatorId);
// Checks in their order, then writes gly and qx in one transaction. A refusal
// is a check's message (title "错误"); nothing is written unless Saved. A
// modify writes only what the editor changed: another counter may have changed
// the operator's rights since it opened; a field changed at both is refused.
SaveResult Save(const OperatorEdit& e);
// Deletes the qx rows and the gly row of a number together; an operator
// already gone (deleted at another counter) fails.
SaveResult Delete(const QString& operatorId);
// "编号为<id>的管理员已不存在".
QString OperatorGoneText(const QString& operatorId);
// True for the built-in operator, which is never deleted nor renamed.
bool IsBuiltInAdmin(const QString& name);

}  // namespace OperatorStore
