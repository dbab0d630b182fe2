#include "settings/operator_store.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "app/password.h"
#include "app/rights.h"
#include "data/data_module.h"
#include "data/row_write.h"

namespace OperatorStore {

namespace {
SaveResult Refused(const QString& text)
{
    SaveResult r;
    r.kind = SaveResult::Refused;
    r.message = text;
    return r;
}

QString flag(const QVector<bool>& rights, int i)
{
    return (i < rights.size() && rights.at(i)) ? QStringLiteral("1") : QStringLiteral("0");
}

// A new rights row of id holding rights.
void InsertRights(const QString& id, const QVector<bool>& rights)
{
    const QStringList keys = RightKeyList();
    QVariantList values;
    for (int i = 0; i < keys.size(); ++i)
        values << flag(rights, i);
    // Column names come from the fixed key list only.
    const QStringList marks(keys.size() + 1, QStringLiteral("?"));
    DataModule5->Exec(QStringLiteral("INSERT INTO qx (glyid, ") + keys.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      QVariantList{id} + values);
}
}  // namespace

QString OperatorGoneText(const QString& operatorId)
{
    return GoneText(QStringLiteral("编号为") + operatorId.trimmed() + QStringLiteral("的管理员"));
}

bool IsBuiltInAdmin(const QString& name) { return name.trimmed() == QLatin1String("admin"); }

std::optional<QString> StoredName(const QString& operatorId)
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT glymc FROM gly WHERE id = ?"), {operatorId.trimmed()}, q);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QVector<bool> LoadRights(const QString& operatorId)
{
    const QStringList keys = RightKeyList();
    QVector<bool> rights(keys.size(), false);
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT ") + keys.join(QLatin1Char(',')) + QStringLiteral(" FROM qx WHERE glyid = ?"),
                         {operatorId.trimmed()}, q);
    if (q.isActive() && q.next())
        for (int i = 0; i < keys.size(); ++i)
            rights[i] = q.value(i).toString() == QLatin1String("1");
    return rights;
}

SaveResult Save(const OperatorEdit& e)
{
    const QString id = e.id.trimmed();
    const QString name = e.name.trimmed();
    const QString password = e.password.trimmed();
    if (id.isEmpty())
        return Refused(QStringLiteral("编号不能为空！"));
    if (name.isEmpty())
        return Refused(QStringLiteral("用户名不能为空！"));
    // Compared trimmed, as the login compares.
    if (password != e.confirmation.trimmed())
        return Refused(QStringLiteral("用户密码不一致！"));
    // An empty field in modify mode keeps the stored password; a new operator
    // gets the hash of whatever was typed, also of nothing.
    QString hash;
    const bool newPassword = !e.modify || !password.isEmpty();
    if (newPassword) {
        hash = HashPassword(password);
        if (hash.isEmpty()) {
            SaveResult r;
            r.kind = SaveResult::Failed;
            r.message = PasswordHashFailedText();
            return r;
        }
    }

    const QString loaded = e.loadedId.trimmed();
    return SaveInTransaction([&]() -> QString {
        // The number must be free: always for a new operator, and for a changed
        // number in modify mode (the operator's own row does not count).
        if (e.modify ? OtherRowHasKey("gly", "id", id, loaded) : KeyExists("gly", "id", id))
            return QStringLiteral("用户编号重复请重新输入");
        if (!e.modify) {
            DataModule5->Exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES (?, ?, ?)"), {id, name, hash});
            if (e.writeRights)
                InsertRights(id, e.rights);
            return {};
        }
        // Only what the editor changed: another counter may have renamed the
        // operator or changed its rights since the editor opened.
        QList<QPair<const char*, QVariant>> password;
        if (newPassword)
            password << qMakePair("mm", QVariant(hash));
        UpdateChangedFields("gly", "id", loaded,
                            {EditedField("id", QStringLiteral("编号"), loaded, id),
                             EditedField("glymc", QStringLiteral("用户名"), e.loadedName.trimmed(), name)},
                            OperatorGoneText(loaded), password);
        const bool hasRights = DataModule5->Scalar(QStringLiteral("SELECT 1 FROM qx WHERE glyid = ?"), {loaded}).isValid();
        if (!hasRights) {
            if (e.writeRights)
                InsertRights(id, e.rights);
            return {};
        }
        // Rights kept as they are (admin's) still follow the number.
        const QStringList keys = RightKeyList();
        QList<QByteArray> columns;  // alive for the edits that point into them
        for (const QString& k : keys)
            columns << k.toLatin1();
        // A right is a tick: where both counters changed one they agree, so only
        // the ticks this editor changed are written, with nothing to refuse.
        QList<QPair<const char*, QVariant>> ticks;
        for (int i = 0; e.writeRights && i < keys.size(); ++i)
            if (flag(e.rights, i) != flag(e.loadedRights, i))
                ticks << qMakePair(columns.at(i).constData(), QVariant(flag(e.rights, i)));
        UpdateChangedFields("qx", "glyid", loaded, {EditedField("glyid", QStringLiteral("编号"), loaded, id)},
                            OperatorGoneText(loaded), ticks);
        return {};
    });
}

SaveResult Delete(const QString& operatorId)
{
    const QString id = operatorId.trimmed();
    return SaveInTransaction([&]() -> QString {
        DataModule5->Exec(QStringLiteral("DELETE FROM qx WHERE glyid = ?"), {id});
        ExecOnRow(QStringLiteral("DELETE FROM gly WHERE id = ?"), {id}, OperatorGoneText(id));
        return {};
    });
}

}  // namespace OperatorStore
