/*
 * Reads members and their consumptions for the consumption window, and saves a member's remark.
 * Every value read goes through text(), so callers receive only strings, with numbers in the
 * general form. readMember serves both FindMember and FindMemberByCard. It keeps the first row by
 * card number, then adds the card state from CardState and the member's consumption count from
 * xfxx. SaveMemberRemark writes only the bzxx field, inside a transaction, and checks it against
 * the value loaded earlier.
 */
#include "consumption/member_lookup.h"

#include <QSqlQuery>

#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"
#include "data/stored_sums.h"

namespace {
// Null and invalid values become an empty string. Doubles and floats go through FormatNumber, and
// every other type uses QVariant's own string form.
QString text(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FormatNumber(v.toDouble());
    return v.toString();
}

// These sixteen columns must stay in the same order as the fields array in readMember.
const char* const kMemberColumns =
    "hykh, hyxm, klx, klxmc, kmc, hyjf, knje, hyje, yddh, lxdz, qtxx, dwzy, dzyj, zjlx, zjhm, bzxx";

std::optional<MemberView> readMember(const QString& where, const QString& value)
{
    MemberView m;
    bool found = false;
    // Each pointer is paired by position with a column of kMemberColumns, and the loop below fills
    // exactly 16 of them.
    QString* fields[] = {&m.hykh, &m.hyxm, &m.klx,  &m.klxmc, &m.kmc,  &m.hyjf, &m.knje, &m.hyje,
                         &m.yddh, &m.lxdz, &m.qtxx, &m.dwzy,  &m.dzyj, &m.zjlx, &m.zjhm, &m.bzxx};
    DataModule5->ForEachRow(QStringLiteral("SELECT %1 FROM hyxx WHERE %2 ORDER BY hykh").arg(QLatin1String(kMemberColumns), where),
                            {value}, [&](const QSqlQuery& q) {
                                // Later rows are skipped. Because of ORDER BY hykh, the member
                                // kept is the one with the lowest card number among those that
                                // match.
                                if (found)
                                    return;  // the first by card number
                                found = true;
                                for (int i = 0; i < 16; ++i)
                                    *fields[i] = text(q.value(i));
                            });
    if (!found)
        return std::nullopt;
    // klx is trimmed before CardState compares it with "0", so a padded "0 " still selects hyzkk.
    m.klx = m.klx.trimmed();
    m.state = CardState(m.hykh, m.klx);
    m.consumptionCount =
        DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM xfxx WHERE hykh = ?"), {m.hykh.trimmed()}).toInt();
    return m;
}
}  // namespace

std::optional<MemberView> FindMember(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The card number is tried first, so text such as 1001 finds the member with card 1001 even if
    // another member is named 1001.
    if (auto m = readMember(QStringLiteral("hykh = ?"), t))
        return m;
    return readMember(QStringLiteral("hyxm = ?"), t);
}

std::optional<MemberView> FindMemberByCard(const QString& cardNo)
{
    const QString t = cardNo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return readMember(QStringLiteral("hykh = ?"), t);
}

QString CardState(const QString& cardNo, const QString& cardType)
{
    // Card type "0" reads hyzkk, and every other type, blank included, reads hyczk.
    const QString sql = cardType.trimmed() == QLatin1String("0") ? QStringLiteral("SELECT kzt FROM hyzkk WHERE hykh = ?")
                                                                 : QStringLiteral("SELECT kzt FROM hyczk WHERE hykh = ?");
    return text(DataModule5->Scalar(sql, {cardNo.trimmed()}));
}

QString MemberHistorySql()
{
    return QStringLiteral("SELECT id, xfrq, xfje, sdjf, bz, czy FROM xfxx WHERE hykh = ? ORDER BY xfrq, id");
}

HistoryTotals MemberHistoryTotals(const QString& cardNo)
{
    HistoryTotals t;
    // Exact whatever the member's history adds up to: a sum past one amount's
    // range is shown, never thrown.
    StoredSums sums;
    // When SumStored fails, t keeps a count of 0 and empty amount and points.
    if (SumStored({QStringLiteral("xfje"), QStringLiteral("sdjf")}, QStringLiteral("FROM xfxx WHERE hykh = ?"),
                  {cardNo.trimmed()}, sums)) {
        // sums.rows is narrowed to int for the count.
        t.count = int(sums.rows);
        t.amount = FormatNumber(sums.sums.value(0));
        t.points = FormatNumber(sums.sums.value(1));
    }
    return t;
}

QList<HistoryRow> MemberHistory(const QString& cardNo)
{
    QList<HistoryRow> rows;
    DataModule5->ForEachRow(MemberHistorySql(), {cardNo.trimmed()}, [&](const QSqlQuery& q) {
        rows << HistoryRow{text(q.value(0)), text(q.value(1)), text(q.value(2)),
                           text(q.value(3)), text(q.value(4)), text(q.value(5))};
    });
    return rows;
}

QList<ConsumptionGoodsRow> ConsumptionGoods(const QString& consumptionId)
{
    QList<ConsumptionGoodsRow> rows;
    // Lines are ordered by rowid, which is their stored order. The inner join leaves out lines
    // whose goods are no longer in sp.
    DataModule5->ForEachRow(QStringLiteral("SELECT sp.spmc, xfsp.zhje, xfsp.sl, xfsp.hjje FROM xfsp "
                                           "INNER JOIN sp ON xfsp.spid = sp.id WHERE xfsp.xfid = ? ORDER BY xfsp.rowid"),
                            {consumptionId}, [&](const QSqlQuery& q) {
                                rows << ConsumptionGoodsRow{text(q.value(0)), text(q.value(1)), text(q.value(2)),
                                                            text(q.value(3))};
                            });
    return rows;
}

QString MemberBrowseSql() { return QStringLiteral("SELECT hykh, hyxm, klxmc, kmc, yddh FROM hyxx ORDER BY hykh"); }

MemberRate MemberRateOf(const QString& cardNo)
{
    MemberRate l;
    bool found = false;
    // The left join keeps a member whose level has no zkk row, giving an empty zkl. A card with no
    // member leaves both fields empty.
    DataModule5->ForEachRow(QStringLiteral("SELECT hyxx.kmc, zkk.zkl FROM hyxx LEFT JOIN zkk ON hyxx.kmc = zkk.kmc "
                                           "WHERE hyxx.hykh = ?"),
                            {cardNo.trimmed()}, [&](const QSqlQuery& q) {
                                // Only the first matching row is used.
                                if (found)
                                    return;
                                found = true;
                                l.kmc = text(q.value(0));
                                l.zkl = text(q.value(1));
                            });
    return l;
}

SaveResult SaveMemberRemark(const QString& cardNo, const QString& loaded, const QString& remark)
{
    const QString card = cardNo.trimmed();
    return SaveInTransaction([&] {
        try {
            // The loaded remark is passed as the expected old value. UpdateChangedFields compares
            // it with what is stored now, and uses MemberGoneText when the row no longer exists.
            UpdateChangedFields("hyxx", "hykh", card, {FieldEdit{"bzxx", QStringLiteral("备注"), loaded, remark.trimmed(), true}},
                                MemberGoneText(card));
        } catch (const RowChangedMeanwhile&) {
            // The page has no dialog to close: the operator looks the member up again.
            throw RowChangedMeanwhile(QStringLiteral("备注已被其他操作员修改，请重新查询会员后再保存！").toStdString());
        }
        // The save produces no message of its own on success.
        return QString();
    });
}
