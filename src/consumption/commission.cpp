/*
 * Records how one goods line's commission is split among staff, and tracks how much of it is still
 * unshared. The constructor loads the goods' commission kind and total from sp, and the remainder
 * starts at that total. save() writes one share row and only then lowers the remainder. remove()
 * deletes that row by rowid and raises the remainder again. Save mode 1 writes ygtc inside a
 * Transaction; any other mode writes the scratch table tempygtc inside a ScratchTransaction.
 */
#include "consumption/commission.h"

#include <QSqlQuery>

#include "app/clock.h"
#include "data/data_module.h"
#include "data/row_write.h"

// Returns each staff id with its trimmed name, ordered by rowid. If the query does not open, the
// list is empty.
QList<StaffMember> ReadStaff()
{
    QList<StaffMember> staff;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY rowid"), {}, q);
    while (q.isActive() && q.next())
        staff.append({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
    return staff;
}

// When no sp row matches the trimmed goods id, the kind stays 0 and the remainder keeps its
// default value.
CommissionModel::CommissionModel(const CommissionLine& line) : m_line(line)
{
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT tclb, tcje FROM sp WHERE id = ?"), {line.goodsId.trimmed()}, q);
    if (q.isActive() && q.next()) {
        // tclb is read as trimmed text; text that is not a number gives kind 0.
        m_kind = q.value(0).toString().trimmed().toInt();
        m_rest = Money::fromVariant(q.value(1));
    }
}

QString CommissionModel::valueTitle() const
{
    if (m_kind == 1)
        return QStringLiteral("提成比例(%)");
    if (m_kind == 2)
        return QStringLiteral("提成金额");
    return {};
}

QString CommissionModel::caption() const
{
    return m_kind == 2 ? QStringLiteral("提成金额：") : QStringLiteral("提成比例：");
}

QString CommissionModel::unit() const
{
    if (m_kind == 1)
        return QStringLiteral("%");
    if (m_kind == 2)
        return QStringLiteral("元");
    return {};
}

QString CommissionModel::remainingText(int sharedCount) const
{
    const QString head = QStringLiteral("该商品已有") + QString::number(sharedCount);
    if (m_kind == 1)
        return head + QStringLiteral("个员工参与提成，提成比例还剩") + m_rest.toString() + QStringLiteral("%");
    if (m_kind == 2)
        return head + QStringLiteral("个员工参与提成，提成金额还剩") + m_rest.toString() + QStringLiteral("元");
    return {};
}

qint64 CommissionModel::save(qint64 staffId, Money share)
{
    // The discounted unit price the commission report multiplies by.
    const Money price = Money::parse(m_line.priceText.trimmed());
    // The consumption amount per unit is the price times the line rate. For example, price 20 and
    // rate 0.8 give 16.
    const Money xfje = price.times(Money::parse(m_line.rateText.trimmed()));
    const double sl = Money::parse(m_line.quantityText.trimmed()).toDouble();
    const QString rq = DateText(Today());
    const QString card = m_line.cardNo.trimmed();
    const QString spid = m_line.goodsId.trimmed();
    qint64 rowId = 0;
    // Only mode 1 writes to the final table, linked to the consumption by xsid. Every other mode
    // is treated as pending.
    if (m_line.saveMode == 1) {
        Transaction t;
        DataModule5->Exec(QStringLiteral("INSERT INTO ygtc (yg, tcje, rq, hykh, sl, xfje, tclb, spid, xsid) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {staffId, share.toDouble(), rq, card, sl, xfje.toDouble(), m_kind, spid,
                           m_line.consumptionId.trimmed()});
        // The id is taken inside the transaction. remove() later deletes exactly this row by this
        // id.
        rowId = DataModule5->LastInsertId();
        t.commit();
    } else {
        // A pending share is scratch work: no write lock on the file.
        ScratchTransaction t;
        // A picker line links through tempspid and a basket line through tempxfid. The other
        // column gets 0, so the share points to exactly one scratch line.
        const bool picker = m_line.lineTable == QLatin1String("tempsp");
        DataModule5->Exec(QStringLiteral("INSERT INTO tempygtc (yg, tcje, rq, hykh, sl, xfje, tclb, spid, tempspid, "
                                         "tempxfid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {staffId, share.toDouble(), rq, card, sl, xfje.toDouble(), m_kind, spid,
                           picker ? m_line.lineId : 0, picker ? 0 : m_line.lineId});
        rowId = DataModule5->LastInsertId();
        t.commit();
    }
    // Reached only when the insert and the commit did not throw, so a failed write leaves the
    // remainder unchanged.
    m_rest -= share;
    return rowId;
}

void CommissionModel::remove(qint64 rowId, Money share, const QString& staffName)
{
    // The "no longer exists" text is built before the delete, so RowGone can carry the staff
    // member's name.
    const QString gone = GoneText(QStringLiteral("员工“") + staffName.trimmed() + QStringLiteral("”的提成"));
    try {
        if (m_line.saveMode == 1) {
            Transaction t;
            ExecOnRow(QStringLiteral("DELETE FROM ygtc WHERE rowid = ?"), {rowId}, gone);
            t.commit();
        } else {
            ScratchTransaction t;
            ExecOnRow(QStringLiteral("DELETE FROM tempygtc WHERE rowid = ?"), {rowId}, gone);
            t.commit();
        }
    } catch (const RowGone&) {
        // A failure other than RowGone skips both give-backs, so the remainder stays unchanged.
        m_rest += share;  // no longer stored: its value is free to share again
        throw;
    }
    m_rest += share;
}
