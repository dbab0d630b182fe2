#include "settings/operator_store.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "app/password.h"
#include "app/rights.h"
#include "data/data_module.h"

namespace OperatorStore {

bool IsBuiltInAdmin(const QString& name) { return name.trimmed() == QLatin1String("admin"); }

QVector<bool> LoadRights(const QString& operatorId)
{
    const QStringList keys = RightKeyList();
    QVector<bool> rights(keys.size(), false);
    QSqlQuery q;
    // Column names come from the fixed key list only.
    DataModule5->OpenSql(QStringLiteral("SELECT ") + keys.join(QLatin1Char(',')) + QStringLiteral(" FROM qx WHERE glyid = ?"),
                         {operatorId.trimmed()}, q);
    if (q.isActive() && q.next())
        for (int i = 0; i < keys.size(); ++i)
            rights[i] = q.value(i).toString() == QLatin1String("1");
    return rights;
}

OperatorSaveResult Save(const OperatorEdit& e)
{
    OperatorSaveResult r;
    const QString id = e.id.trimmed();
    const QString name = e.name.trimmed();
    const QString password = e.password.trimmed();
    if (id.isEmpty()) {
        r.refusal = QStringLiteral("编号不能为空！");
        return r;
    }
    if (name.isEmpty()) {
        r.refusal = QStringLiteral("用户名不能为空！");
        return r;
    }
    // Compared trimmed, as the login compares.
    if (password != e.confirmation.trimmed()) {
        r.refusal = QStringLiteral("用户密码不一致！");
        return r;
    }
    // An empty field in modify mode keeps the stored password; a new operator
    // gets the hash of whatever was typed, also of nothing.
    QString hash;
    const bool newPassword = !e.modify || !password.isEmpty();
    if (newPassword) {
        hash = HashPassword(password);
        if (hash.isEmpty()) {
            r.error = QStringLiteral("密码无法加密");
            return r;
        }
    }

    const QStringList keys = RightKeyList();
    try {
        Transaction t;
        const QString loaded = e.loadedId.trimmed();
        // The number must be free: always for a new operator, and for a changed
        // number in modify mode (the operator's own row does not count).
        const qint64 taken =
            e.modify ? DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM gly WHERE id = ? AND NOT (id = ?)"),
                                           {id, loaded})
                           .toLongLong()
                     : DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM gly WHERE id = ?"), {id}).toLongLong();
        if (taken > 0) {
            r.refusal = QStringLiteral("用户编号重复请重新输入");
            return r;
        }

        if (!e.modify) {
            DataModule5->Exec(QStringLiteral("INSERT INTO gly (id, glymc, mm) VALUES (?, ?, ?)"), {id, name, hash});
        } else {
            const int n = newPassword
                              ? DataModule5->Exec(QStringLiteral("UPDATE gly SET id = ?, glymc = ?, mm = ? WHERE id = ?"),
                                                  {id, name, hash, loaded})
                              : DataModule5->Exec(QStringLiteral("UPDATE gly SET id = ?, glymc = ? WHERE id = ?"),
                                                  {id, name, loaded});
            if (n == 0) {
                r.error = QStringLiteral("编号为") + loaded + QStringLiteral("的管理员已不存在");
                return r;
            }
        }

        if (e.writeRights) {
            QVariantList values;
            for (int i = 0; i < keys.size(); ++i)
                values << ((i < e.rights.size() && e.rights.at(i)) ? QStringLiteral("1") : QStringLiteral("0"));
            int updated = 0;
            if (e.modify) {
                QStringList sets{QStringLiteral("glyid = ?")};
                for (const QString& k : keys)
                    sets << k + QStringLiteral(" = ?");
                updated = DataModule5->Exec(QStringLiteral("UPDATE qx SET ") + sets.join(QStringLiteral(", ")) +
                                                QStringLiteral(" WHERE glyid = ?"),
                                            QVariantList{id} + values + QVariantList{loaded});
            }
            if (updated == 0) {
                QStringList marks(keys.size() + 1, QStringLiteral("?"));
                DataModule5->Exec(QStringLiteral("INSERT INTO qx (glyid, ") + keys.join(QStringLiteral(", ")) +
                                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                                      QLatin1Char(')'),
                                  QVariantList{id} + values);
            }
        } else if (e.modify && id != loaded) {
            // Rights kept as they are still follow the operator's number.
            DataModule5->Exec(QStringLiteral("UPDATE qx SET glyid = ? WHERE glyid = ?"), {id, loaded});
        }
        t.commit();
    } catch (const std::exception& ex) {
        r.error = QString::fromStdString(ex.what());
        return r;
    }
    r.ok = true;
    return r;
}

QString Delete(const QString& operatorId)
{
    const QString id = operatorId.trimmed();
    try {
        Transaction t;
        DataModule5->Exec(QStringLiteral("DELETE FROM qx WHERE glyid = ?"), {id});
        DataModule5->Exec(QStringLiteral("DELETE FROM gly WHERE id = ?"), {id});
        t.commit();
    } catch (const std::exception& ex) {
        return QString::fromStdString(ex.what());
    }
    return {};
}

}  // namespace OperatorStore
