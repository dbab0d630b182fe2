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

// Writes the rights row of id: in modify mode the row of loaded (moved to id),
// a new row when there is none.
void WriteRights(const QString& id, const QString& loaded, bool modify, const QVector<bool>& rights)
{
    const QStringList keys = RightKeyList();
    QVariantList values;
    for (int i = 0; i < keys.size(); ++i)
        values << ((i < rights.size() && rights.at(i)) ? QStringLiteral("1") : QStringLiteral("0"));
    // Column names come from the fixed key list only.
    if (modify) {
        QStringList sets{QStringLiteral("glyid = ?")};
        for (const QString& k : keys)
            sets << k + QStringLiteral(" = ?");
        if (DataModule5->Exec(QStringLiteral("UPDATE qx SET ") + sets.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE glyid = ?"),
                              QVariantList{id} + values + QVariantList{loaded}) > 0)
            return;
    }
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
        } else {
            const int n = newPassword
                              ? DataModule5->Exec(QStringLiteral("UPDATE gly SET id = ?, glymc = ?, mm = ? WHERE id = ?"),
                                                  {id, name, hash, loaded})
                              : DataModule5->Exec(QStringLiteral("UPDATE gly SET id = ?, glymc = ? WHERE id = ?"),
                                                  {id, name, loaded});
            if (n == 0)
                throw RowGone(OperatorGoneText(loaded).toStdString());
        }
        if (e.writeRights)
            WriteRights(id, loaded, e.modify, e.rights);
        else if (e.modify && id != loaded)  // rights kept as they are still follow the number
            DataModule5->Exec(QStringLiteral("UPDATE qx SET glyid = ? WHERE glyid = ?"), {id, loaded});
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
