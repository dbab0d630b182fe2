/*
 * Reads, changes and deletes stored consumptions for the modify dialog and the consumption window.
 * ReadConsumption and ConsumptionLines each run one query and give an empty result when nothing is
 * found. ModifyConsumption and DeleteConsumption do their reads and writes inside
 * SaveInTransaction: a thrown RowGone ends as Gone, and a returned non-empty text ends as a
 * refusal. ReprintReceiptData combines values the caller already shows with goods lines read again
 * from the database.
 */
#include "consumption/consumption_editor.h"

#include <QSqlQuery>
#include <QVariantList>

#include "consumption/points_engine.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"
#include "members/card_state.h"

bool ReadConsumption(const QString& id, StoredConsumption* out)
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, hykh, xfje, xfrq, czy, bz FROM xfxx WHERE id = ?"), {id.trimmed()}, q);
    // On an inactive query or no row, out is left untouched and false is returned.
    if (!q.isActive() || !q.next())
        return false;
    *out = {StoredText(q.value(0)), StoredText(q.value(1)), StoredText(q.value(2)),
            StoredText(q.value(3)), StoredText(q.value(4)), q.value(5).toString()};
    return true;
}

QList<ConsumptionLine> ConsumptionLines(const QString& id)
{
    QList<ConsumptionLine> rows;
    QSqlQuery q;
    // The inner join drops lines whose goods row no longer exists, and ordering by rowid gives the
    // lines a fixed order.
    DataModule5->OpenSql(QStringLiteral("SELECT xfsp.spid AS spid, sp.spmc AS spmc, xfsp.dj AS dj, xfsp.dzl AS dzl, "
                                        "xfsp.sl AS sl, xfsp.zhje AS zhje, xfsp.hjje AS hjje FROM xfsp "
                                        "INNER JOIN sp ON xfsp.spid = sp.id WHERE xfsp.xfid = ? ORDER BY xfsp.rowid"),
                         {id.trimmed()}, q);
    // A failed query gives an empty list rather than an error.
    while (q.isActive() && q.next())
        rows << ConsumptionLine{StoredText(q.value(0)), StoredText(q.value(1)), StoredText(q.value(2)),
                                StoredText(q.value(3)), StoredText(q.value(4)), StoredText(q.value(5)),
                                StoredText(q.value(6))};
    return rows;
}

QString ConsumptionGoneText(const QString& id)
{
    return GoneText(QStringLiteral("消费记录“") + id.trimmed() + QStringLiteral("”"));
}

SaveResult ModifyConsumption(const QString& id, const QString& loadedRemark, const QString& remark,
                             const QString& loadedTime, const QDate& date)
{
    return SaveInTransaction([&] {
        // The date changes, the time of day of the checkout stays.
        const QDateTime old = ParseDateTime(loadedTime);
        // A stored time that does not parse gives midnight. Then old.date() is invalid too, so any
        // valid picked date counts as changed and is written.
        const QTime time = old.isValid() ? old.time() : QTime(0, 0);
        // Example: a loaded time of 14:30 with a different date picked makes xfrq the new date at
        // 14:30, and the flag is true because the dates differ.
        const FieldEdit moved{"xfrq", QStringLiteral("消费日期"), loadedTime, DateTimeText(QDateTime(date, time)),
                              date != old.date()};
        // UpdateChangedFields is given the gone text to report when the row is no longer there.
        UpdateChangedFields("xfxx", "id", id.trimmed(), {EditedField("bz", QStringLiteral("备注"), loadedRemark, remark), moved},
                            ConsumptionGoneText(id));
        return QString();
    });
}

SaveResult DeleteConsumption(const QString& id, const QString& cardNo)
{
    return SaveInTransaction([&] {
        // Another counter may have deleted the member (with its consumptions) or
        // made the card unusable since the window showed it.
        const CardStateNow state = ReadCardStateNow(cardNo);
        if (!state.memberFound)
            throw RowGone(MemberGoneText(cardNo).toStdString());
        if (state.accountUnusable())
            return kDeleteUnusable;
        // What the checkout credited, read from the row itself inside the write lock.
        QSqlQuery c = ReadBound(QStringLiteral("SELECT hykh, czk, rzjf, rzje FROM xfxx WHERE id = ? AND hykh = ?"),
                                {id.trimmed(), cardNo.trimmed()});
        if (!c.next())  // deleted at another counter: nothing to take back twice, and no success
            throw RowGone(ConsumptionGoneText(id).toStdString());
        const QString card = c.value(0).toString().trimmed();
        const Money stored = Money::fromVariant(c.value(1));
        const Money points = Money::fromVariant(c.value(2));
        const Money amount = Money::fromVariant(c.value(3));
        // Finished before the next query, so the two result sets are never open together.
        c.finish();
        QSqlQuery m = ReadBound(QStringLiteral("SELECT klx, hyjf, hyje, knje FROM hyxx WHERE hykh = ?"), {card});
        QString klx;
        Money hyjf, hyje, knje;
        if (m.next()) {
            klx = m.value(0).toString().trimmed();
            hyjf = Money::fromVariant(m.value(1));
            hyje = Money::fromVariant(m.value(2));
            knje = Money::fromVariant(m.value(3));
        }
        m.finish();
        // Checked before any delete, so a count card's consumption keeps its goods lines and
        // shares.
        if (klx == QLatin1String("2"))
            return QString();  // count-card consumptions are never deleted here

        DataModule5->Exec(QStringLiteral("DELETE FROM xfsp WHERE xfid = ?"), {id.trimmed()});
        DataModule5->Exec(QStringLiteral("DELETE FROM ygtc WHERE xsid = ?"), {id.trimmed()});
        // Example: hyjf 500 with rzjf 30 leaves 470; hyje 2000 with rzje 120 leaves 1880.
        hyjf -= points;
        hyje -= amount;
        // The discount-card mirror hyzkk gets the same points and cumulative amount as hyxx.
        if (klx == QLatin1String("0")) {
            DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyjf = ?, hyje = ? WHERE hykh = ?"),
                              {hyjf.toDouble(), hyje.toDouble(), card});
            DataModule5->Exec(QStringLiteral("UPDATE hyzkk SET jf = ?, ljje = ? WHERE hykh = ?"),
                              {hyjf.toDouble(), hyje.toDouble(), card});
        } else if (klx == QLatin1String("1")) {
            // For a stored-value card, the part paid from the card goes back: knje 100 with czk 40
            // becomes 140, and the mirror hyczk receives it as dqje.
            knje += stored;
            DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyjf = ?, hyje = ?, knje = ? WHERE hykh = ?"),
                              {hyjf.toDouble(), hyje.toDouble(), knje.toDouble(), card});
            DataModule5->Exec(QStringLiteral("UPDATE hyczk SET dqje = ?, ljje = ? WHERE hykh = ?"),
                              {knje.toDouble(), hyje.toDouble(), card});
        }
        // The consumption row itself goes last, after its goods lines, shares and the account
        // changes.
        ExecOnRow(QStringLiteral("DELETE FROM xfxx WHERE id = ?"), {id.trimmed()}, ConsumptionGoneText(id));
        return QString();
    });
}

ReceiptData ReprintReceiptData(const QString& id, const QString& cardNo, const QString& memberName,
                               const QString& points, const QString& amount, const QString& operatorName,
                               const QString& storedTime)
{
    ReceiptData d;
    d.reprint = true;
    d.consumptionId = id.trimmed();
    d.cardNo = cardNo.trimmed();
    d.memberName = memberName.trimmed();
    d.memberValue = points.trimmed();
    // The amount text is passed on as given, not trimmed like the other values.
    d.amountText = amount;
    for (const ConsumptionLine& l : ConsumptionLines(id))
        d.lines.append({l.spmc, l.spid, l.dj, l.zhje, l.sl, l.hjje});
    d.operatorName = operatorName.trimmed();
    d.storedTime = storedTime.trimmed();
    return d;
}
