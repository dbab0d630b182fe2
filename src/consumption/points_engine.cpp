/*
 * Works out what a checkout does to a member's account, reading and writing on DataModule5's
 * connection. ReadBound and ReadFirstRow run bound reads, and firstRow always asks for success, so
 * a failed read throws and the surrounding checkout rolls back. PointsSettings::Load reads the
 * Njfsz and jfje settings. PointsEngine uses them to add points and cumulative amount to hyxx
 * (copied into hyzkk for card type "0"), to pay the kind-2 stored-value reward, to store the
 * points on the xfxx row, and to move the member to a level picked from the zkk bands.
 */
#include "consumption/points_engine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <optional>
#include <stdexcept>

#include "data/data_module.h"

QSqlQuery ReadBound(const QString& sql, const QVariantList& values, bool mustSucceed)
{
    // Forward-only because each result is read once, front to back.
    QSqlQuery q(DataModule5->Connection());
    q.setForwardOnly(true);
    // The prepare result is kept; binding still runs after a failed prepare, but the exec is
    // skipped through ok &&.
    bool ok = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok) {
        const QString err = q.lastError().text();
        // Outside a transaction, and when success is not demanded, the failure is only logged and
        // a fresh unexecuted query on the same connection is returned; its next() is false, so
        // callers see no rows.
        if (mustSucceed || DataModule5->InTransaction())
            throw DbError(err.toStdString());
        qWarning("checkout: %s [%s]", qPrintable(err), qPrintable(sql));
        return QSqlQuery(DataModule5->Connection());
    }
    return q;
}

std::optional<QVariantList> ReadFirstRow(const QString& sql, const QVariantList& values, bool mustSucceed)
{
    std::optional<QVariantList> first;
    // ForEachRow reports whether the statement ran; the lambda keeps the first row and ignores any
    // later ones.
    const bool ran = DataModule5->ForEachRow(sql, values, [&](const QSqlQuery& q) {
        if (first)
            return;
        QVariantList row;
        // Copies every column of the record in select order, so callers index the row by column
        // position.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        first = std::move(row);
    });
    // Inside a transaction ForEachRow has thrown already; outside one a read that
    // must succeed runs once more to throw with the database's own reason.
    if (!ran && mustSucceed)
        ReadBound(sql, values, true);
    return first;
}

namespace {
// The first row of a query, or nothing; a failing statement throws so that the
// checkout around it rolls back.
std::optional<QVariantList> firstRow(const QString& sql, const QVariantList& values)
{
    return ReadFirstRow(sql, values, true);
}

// A flag is on for any nonzero integer or the text "true" in any case; "1" and "TRUE" are on,
// "yes" is off because it converts to 0.
bool isOn(const QVariant& v) { return v.toInt() != 0 || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

struct Level {
    QString id, kmc;
    Money sx, xx;
    // The band is open below and closed above: with sx 100 and xx 500, 500 belongs to it but 100
    // does not.
    bool contains(Money j) const { return sx < j && j <= xx; }
};

// Not bound, and a failed read throws here whether or not a transaction is open.
QList<Level> allLevels()
{
    QSqlQuery q(DataModule5->Connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, kmc, sx, xx FROM zkk ORDER BY id")))
        throw DbError(q.lastError().text().toStdString());
    QList<Level> levels;
    while (q.next())
        levels.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), Money::fromVariant(q.value(2)),
                       Money::fromVariant(q.value(3))});
    return levels;
}

// The level a member with points j moves to from `current`: none when the current
// band already holds j; else, among the levels not below the current one whose band
// holds j, the one with the smallest lower bound (then the smallest id).
std::optional<Level> upgradeTarget(const QList<Level>& levels, const Level& current, Money j)
{
    // A member still inside the current band stays where they are, even if another band also holds
    // j.
    if (current.contains(j))
        return std::nullopt;
    std::optional<Level> best;
    for (const Level& l : levels) {
        // Bands starting below the current one are skipped, so a member is never moved down. With
        // the current band (100, 500] and j 50, no level qualifies.
        if (l.sx < current.sx || !l.contains(j))
            continue;
        // Ties on the lower bound go to the smaller id, compared as text.
        if (!best || l.sx < best->sx || (l.sx == best->sx && l.id < best->id))
            best = l;
    }
    return best;
}
}  // namespace

PointsSettings PointsSettings::Load()
{
    PointsSettings s;
    // Only the settings row with id 1 is read; without it the defaults stay: no goods points,
    // empty mode, no carried remainder.
    if (auto row = firstRow(QStringLiteral("SELECT ifspxfjf, cxjfsz, lijf FROM Njfsz WHERE id = ?"), {1})) {
        s.goodsEarnPoints = isOn(row->at(0));
        s.storedValueMode = row->at(1).toString().trimmed();
        s.carryRemainder = isOn(row->at(2));
    }
    // The first jfje row gives the threshold; with no row it stays zero.
    if (auto row = firstRow(QStringLiteral("SELECT jfje FROM jfje"), {}))
        s.threshold = Money::fromVariant(row->at(0));
    return s;
}

bool PointsSettings::computesRulePoints(const QString& cardType, Money cumulative, Money amount) const
{
    // Threshold 1000 and C 900: A 100 gives exactly 1000, which is not past it, so no rule points;
    // A 150 gives 1050, so they are computed.
    if (cardType == QLatin1String("0"))
        return goodsEarnPoints && !(threshold >= cumulative + amount);
    // A stored-value card depends only on mode "0"; any card type other than "0" or "1" never
    // computes rule points.
    if (cardType == QLatin1String("1"))
        return storedValueMode == QLatin1String("0");
    return false;
}

PointsCredit PointsEngine::creditPoints(const PointsInput& in) const
{
    PointsCredit c;
    // Special-goods points always count, whichever branch follows.
    c.points = in.specialPoints;

    auto rulePoints = [&]() {
        // The rule is checked only where rule points are computed, so a zero rule does no harm
        // elsewhere.
        if (in.rule <= 0)
            throw std::runtime_error("积分规则设置错误，请先设置积分规则！");
        auto row = firstRow(QStringLiteral("SELECT hyjf, hyje, syje FROM hyxx WHERE hykh = ?"), {in.card});
        if (!row)
            throw std::runtime_error("会员不存在：" + in.card.toStdString());
        const Money hyjf = Money::fromVariant(row->at(0));
        const Money hyje = Money::fromVariant(row->at(1));
        const Money syje = Money::fromVariant(row->at(2));
        if (m_s.carryRemainder) {
            // With syje 7, ordinary 25.80 and rule 10: n = 32, 3 points are added and the rest 2
            // becomes the new syje.
            const qint64 n = (syje + in.ordinary).wholePart();
            c.points += n / in.rule;
            const qint64 rest = n - (n / in.rule) * in.rule;
            // hyjf grows by c.points, special points included, and hyje grows by the whole amount
            // A, not just the ordinary lines.
            DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyjf = ?, hyje = ?, syje = ? WHERE hykh = ?"),
                              {(hyjf + Money::fromWhole(c.points)).toDouble(), (hyje + in.amount).toDouble(),
                               rest, in.card});
        } else {
            // Without carrying, the part below one rule step is dropped: ordinary 25.80 with rule
            // 10 gives 2 points, and syje is left as it was.
            const qint64 n = in.ordinary.wholePart();
            c.points += n / in.rule;
            DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyjf = ?, hyje = ? WHERE hykh = ?"),
                              {(hyjf + Money::fromWhole(c.points)).toDouble(), (hyje + in.amount).toDouble(),
                               in.card});
        }
        // The credited points equal c.points, so recordPoints stores them for both sdjf and rzjf.
        c.creditedPoints = c.points;
        c.creditedAmount = in.amount;
    };

    // With goodsEarnPoints off a type-"0" card gets nothing credited; the hyzkk copy below still
    // runs.
    if (in.cardType == QLatin1String("0")) {
        if (m_s.goodsEarnPoints) {
            // Below the threshold creditedPoints stays 0 and hyjf is untouched, though c.points
            // still carries the special points. A missing member reads as hyje 0.
            if (m_s.threshold >= in.cumulative + in.amount) {
                // Not past the threshold yet: only the cumulative consumption grows.
                const Money hyje = Money::fromVariant(
                    firstRow(QStringLiteral("SELECT hyje FROM hyxx WHERE hykh = ?"), {in.card}).value_or(QVariantList{0}).at(0));
                DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyje = ? WHERE hykh = ?"),
                                  {(hyje + in.amount).toDouble(), in.card});
                c.creditedAmount = in.amount;
            } else {
                rulePoints();
            }
        }
        // The discount account mirrors the member's points and total.
        if (auto row = firstRow(QStringLiteral("SELECT hyjf, hyje FROM hyxx WHERE hykh = ?"), {in.card}))
            DataModule5->Exec(QStringLiteral("UPDATE hyzkk SET jf = ?, ljje = ? WHERE hykh = ?"),
                              {Money::fromVariant(row->at(0)).toDouble(), Money::fromVariant(row->at(1)).toDouble(),
                               in.card});
    } else if (in.cardType == QLatin1String("1")) {
        // Type "1" has no hyzkk account, so nothing is copied there.
        if (m_s.storedValueMode == QLatin1String("0"))
            rulePoints();
    }
    return c;
}

Money PointsEngine::cashReward(const QString& card, Money amount) const
{
    // With no account row, or a tier kind other than "2", the reward is zero and nothing is
    // written.
    auto tier = firstRow(QStringLiteral("SELECT c.yhzlid, c.ljxf, c.zhje, h.zhlj FROM hyczk h JOIN czk c ON h.kid = c.id "
                                        "WHERE h.hykh = ?"),
                         {card});
    if (!tier || tier->at(0).toString().trimmed() != QLatin1String("2"))
        return {};
    const Money step = Money::fromVariant(tier->at(1));
    // The step must be a positive whole amount; it is also the divisor below.
    if (!step.isWhole() || step.wholePart() <= 0)
        throw std::runtime_error("储值卡优惠设置错误！");
    const Money reward = Money::fromVariant(tier->at(2));
    const Money z = Money::fromVariant(tier->at(3)) + amount;
    // zhlj 30, amount 85.50, ljxf 50, zhje 5: z = 115.50, k = 2, earned 10, and 15.50 stays in
    // zhlj with its fraction kept.
    const qint64 k = z.wholePart() / step.wholePart();
    const Money earned = reward.times(Money::fromWhole(k));
    const Money knje = Money::fromVariant(
        firstRow(QStringLiteral("SELECT knje FROM hyxx WHERE hykh = ?"), {card}).value_or(QVariantList{0}).at(0));
    // A missing member reads as a balance of 0 here, and the update then matches no row.
    DataModule5->Exec(QStringLiteral("UPDATE hyxx SET knje = ? WHERE hykh = ?"), {(knje + earned).toDouble(), card});
    const Money rest = z - step.times(Money::fromWhole(k));
    DataModule5->Exec(QStringLiteral("UPDATE hyczk SET zhlj = ? WHERE hykh = ?"), {rest.toDouble(), card});
    return earned;
}

void PointsEngine::recordPoints(const QString& card, const QString& consumptionId, const PointsCredit& credit) const
{
    // Matching both card and id keeps the write off rows of other members.
    DataModule5->Exec(QStringLiteral("UPDATE xfxx SET sdjf = ?, rzjf = ?, rzje = ? WHERE hykh = ? AND id = ?"),
                      {credit.points, credit.creditedPoints, credit.creditedAmount.toDouble(), card, consumptionId});
}

QString PointsEngine::upgradeLevel(const QString& card, const QString& cardType, const QString& levelName) const
{
    // Type "0" upgrades only when hyzkk.zdsj is "1"; the current level is found by its id,
    // ignoring case, and the loop keeps the last match.
    if (cardType == QLatin1String("0")) {
        auto acc = firstRow(QStringLiteral("SELECT kid, zdsj, jf FROM hyzkk WHERE hykh = ?"), {card});
        if (!acc || acc->at(1).toString().trimmed() != QLatin1String("1"))
            return {};
        const QString kid = acc->at(0).toString().trimmed();
        const Money j = Money::fromVariant(acc->at(2));
        const QList<Level> levels = allLevels();
        const Level* current = nullptr;
        for (const Level& l : levels)
            if (l.id.compare(kid, Qt::CaseInsensitive) == 0)
                current = &l;
        if (!current)
            return {};
        const auto target = upgradeTarget(levels, *current, j);
        // A target with the current id is treated as no change.
        if (!target || target->id.compare(kid, Qt::CaseInsensitive) == 0)
            return {};
        // hyxx keeps the level name and hyzkk the level id; both are written so they agree.
        DataModule5->Exec(QStringLiteral("UPDATE hyxx SET kmc = ? WHERE hykh = ?"), {target->kmc, card});
        DataModule5->Exec(QStringLiteral("UPDATE hyzkk SET kid = ? WHERE hykh = ?"), {target->id, card});
        return target->kmc;
    }
    if (cardType == QLatin1String("1")) {
        // Type "1" uses hyczk.zdsj and hyxx.hyjf, and finds the current level by name, keeping the
        // first match.
        auto acc = firstRow(QStringLiteral("SELECT zdsj FROM hyczk WHERE hykh = ?"), {card});
        if (!acc || acc->at(0).toString().trimmed() != QLatin1String("1"))
            return {};
        auto member = firstRow(QStringLiteral("SELECT hyjf FROM hyxx WHERE hykh = ?"), {card});
        if (!member)
            return {};
        const Money j = Money::fromVariant(member->at(0));
        const QString name = levelName.trimmed();
        const QList<Level> levels = allLevels();
        const Level* current = nullptr;
        for (const Level& l : levels)
            if (!current && l.kmc.compare(name, Qt::CaseInsensitive) == 0)
                current = &l;
        if (!current)
            return {};
        const auto target = upgradeTarget(levels, *current, j);
        if (!target || target->kmc.compare(name, Qt::CaseInsensitive) == 0)
            return {};
        // Only the name is written, since a stored-value card has no hyzkk row.
        DataModule5->Exec(QStringLiteral("UPDATE hyxx SET kmc = ? WHERE hykh = ?"), {target->kmc, card});
        return target->kmc;
    }
    // Any other card type never upgrades.
    return {};
}
