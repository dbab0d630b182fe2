#pragma once
// What a checkout does to the member's account after its goods lines: points and
// cumulative consumption (with the threshold jfje, special goods and the carried
// remainder syje), the mirrors in hyzkk, the spending-to-cash reward of a kind-2
// stored-value tier, the points record on the consumption and the automatic level
// upgrade. Runs on the caller's transaction (every failure throws DbError); the
// caller has checked the points rule and the tier step beforehand.
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

#include "data/formats.h"

// Runs a reading statement with its bound values. A failure throws DbError when
// mustSucceed is set or a transaction is open (so the checkout rolls back);
// otherwise it is logged and reads as no rows.
QSqlQuery ReadBound(const QString& sql, const QVariantList& values, bool mustSucceed = false);
// The first row of a reading statement (all its columns), or nothing when it gives
// no rows; failures as ReadBound. The statement stays prepared for the next call
// and is ended before this returns, so a write may follow on the same rows.
std::optional<QVariantList> ReadFirstRow(const QString& sql, const QVariantList& values, bool mustSucceed = false);

struct PointsSettings {
    bool goodsEarnPoints = false;  // Njfsz.ifspxfjf
    QString storedValueMode;       // Njfsz.cxjfsz, trimmed: "0" stored-value cards earn points at checkout
    bool carryRemainder = false;   // Njfsz.lijf
    Money threshold;               // jfje.jfje

    static PointsSettings Load();
    // Whether rule points will be computed for this card type, cumulative C and amount A
    // (and so whether a valid points rule is needed).
    bool computesRulePoints(const QString& cardType, Money cumulative, Money amount) const;
};

struct PointsInput {
    QString card;
    QString cardType;       // "0" or "1"
    Money amount;           // A (the amount text, "0" when empty)
    qint64 specialPoints = 0;  // P so far, from special goods
    Money ordinary;         // N: line totals of the ordinary lines
    qint64 rule = 0;        // yuan per point (positive when rule points are computed)
    Money cumulative;       // C: hyxx.hyje as stored when the checkout's transaction began
    QString levelName;      // L: hyxx.kmc as stored then (card "1")
};

struct PointsCredit {
    qint64 points = 0;          // P with the rule points added where they were computed
    qint64 creditedPoints = 0;  // what hyxx.hyjf grew by
    Money creditedAmount;       // what hyxx.hyje grew by
};

class PointsEngine {
public:
    explicit PointsEngine(PointsSettings settings) : m_s(std::move(settings)) {}

    // Points and cumulative consumption, then (card "0") hyzkk.jf/ljje := hyxx.hyjf/hyje.
    PointsCredit creditPoints(const PointsInput& in) const;
    // Card "1" on a kind-2 tier: z = zhlj + A; k = trunc(z) div ljxf; knje += zhje × k;
    // zhlj = z − ljxf × k. Returns the reward added to the balance.
    Money cashReward(const QString& card, Money amount) const;
    // xfxx.sdjf = P (and rzjf, rzje: what was credited) on this card's consumption row.
    void recordPoints(const QString& card, const QString& consumptionId, const PointsCredit& credit) const;
    // Automatic level upgrade; returns the new level name, empty when nothing changed.
    QString upgradeLevel(const QString& card, const QString& cardType, const QString& levelName) const;

    const PointsSettings& settings() const { return m_s; }

private:
    PointsSettings m_s;
};
