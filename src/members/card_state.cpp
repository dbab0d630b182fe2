/*
 * Reads and writes a card's state pair: the member row in hyxx and its account row, either hyzkk
 * for a discount card or hyczk for the others. SetCardLoss reads the member again inside a
 * Transaction and updates both rows there, turning every exception into a CardLossOutcome instead
 * of throwing. ReadCardStateNow uses the same throwing read, so a caller inside its own
 * transaction stops before writing when a read fails. The password checks read the stored value
 * with a plain query and treat any failure as a non-match.
 */
#include "members/card_state.h"

#include <QSqlQuery>

#include <QSqlError>

#include "app/password.h"
#include "data/data_module.h"
#include "data/row_write.h"

namespace {
// A read inside the writing transaction: a failure throws so nothing is written.
QSqlQuery readLocked(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(DataModule5->Connection());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    // A failed prepare and a failed exec both throw with the driver's error text, so the caller's
    // transaction is left without a commit.
    if (!ok || !q.exec())
        throw DbError(q.lastError().text().toStdString());
    return q;
}

bool matchesStored(const QString& sql, const QVariantList& values, const QString& typed)
{
    QSqlQuery q;
    DataModule5->OpenSql(sql, values, q);
    // An inactive query and a missing row both give false, so a database error reads as a wrong
    // password.
    if (!q.isActive() || !q.next())
        return false;
    return VerifyPassword(typed.trimmed(), q.value(0).toString());
}
}  // namespace

bool CardPasswordMatches(const QString& cardNo, const QString& typed)
{
    return matchesStored(QStringLiteral("SELECT mm FROM hyczk WHERE hykh = ?"), {cardNo.trimmed()}, typed);
}

bool AdminPasswordMatches(const QString& typed)
{
    // Only the first row is compared, so when several admin rows exist, the one with the lowest
    // rowid decides.
    return matchesStored(QStringLiteral("SELECT mm FROM gly WHERE glymc = ? ORDER BY rowid"), {QStringLiteral("admin")},
                         typed);
}

CardLossOutcome SetCardLoss(const QString& cardNo, bool lost)
{
    CardLossOutcome out;
    const QString card = cardNo.trimmed();
    try {
        Transaction t;
        QSqlQuery m = readLocked(QStringLiteral("SELECT zxzt, klxmc FROM hyxx WHERE hykh = ?"), {card});
        // Throwing leaves the transaction uncommitted; the RowGone catch below turns this into
        // gone plus the member-gone text.
        if (!m.next())  // deleted by another counter since the list showed it
            throw RowGone(MemberGoneText(card).toStdString());
        const bool isLost = m.value(0).toString().trimmed() == QLatin1String("1");
        const bool discount = m.value(1).toString().trimmed() == QStringLiteral("折扣卡");
        // Releases the read before the two UPDATEs run on the same connection.
        m.finish();
        // For example, a request to report lost when zxzt is already "1" returns alreadyThere with
        // nothing written and no commit.
        if (isLost == lost) {
            out.alreadyThere = true;
            return out;
        }
        DataModule5->Exec(QStringLiteral("UPDATE hyxx SET zxzt = ? WHERE hykh = ?"), {lost ? 1 : 0, card});
        DataModule5->Exec(discount ? QStringLiteral("UPDATE hyzkk SET kzt = ? WHERE hykh = ?")
                                   : QStringLiteral("UPDATE hyczk SET kzt = ? WHERE hykh = ?"),
                          {lost ? QStringLiteral("不可用") : QStringLiteral("可用"), card});
        t.commit();
        out.changed = true;
    } catch (const RowGone& e) {
        // Starts from a blank outcome, so after a failure only gone and error are set.
        out = CardLossOutcome();
        out.gone = true;
        out.error = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        out = CardLossOutcome();
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

CardStateNow ReadCardStateNow(const QString& cardNo)
{
    CardStateNow s;
    const QString card = cardNo.trimmed();
    QSqlQuery m = readLocked(QStringLiteral("SELECT klx, zxzt FROM hyxx WHERE hykh = ?"), {card});
    if (!m.next())
        return s;
    s.memberFound = true;
    s.cardType = m.value(0).toString().trimmed();
    s.reportedLost = m.value(1).toString().trimmed() == QLatin1String("1");
    m.finish();
    // The account table is chosen by klx ("0" means hyzkk) here, while SetCardLoss chooses it by
    // the klxmc text.
    QSqlQuery a = readLocked(s.cardType == QLatin1String("0") ? QStringLiteral("SELECT kzt FROM hyzkk WHERE hykh = ?")
                                                              : QStringLiteral("SELECT kzt FROM hyczk WHERE hykh = ?"),
                             {card});
    // With no account row, accountState stays empty, and accountUnusable reports false.
    if (a.next())
        s.accountState = a.value(0).toString().trimmed();
    return s;
}

