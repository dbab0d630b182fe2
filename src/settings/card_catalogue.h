#pragma once
// Card levels (zkk) and stored-value tiers (czk): descriptions, and the
// writes of their add and modify saves, each one transaction.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "data/catalogue_save.h"
#include "data/formats.h"

// The level of customers without a card: never modified or deleted here.
inline const QString kNoCardLevel = QStringLiteral("0000");

struct LevelRow {
    QString id;
    QString kmc;
    Money zkl;
    Money sx;
    Money xx;
};

// "<what>已不存在" of a level and of a tier, for a save or delete that finds
// the row deleted by another counter.
QString LevelGoneText(const QString& id);
QString TierGoneText(const QString& id);

// Adds a level; refused with "会员卡编号重复请重新输入" when the code exists.
SaveResult AddLevel(const LevelRow& row);
// Writes the fields of the level of originalId that differ from loaded (the
// row as the dialog read it, by column name) in one UPDATE; a changed code
// that another level has is refused with the duplicate message, a field that
// another counter changed meanwhile too is refused, a level gone fails.
SaveResult ModifyLevel(const QString& originalId, const QVariantMap& loaded, const LevelRow& row);

// Tier kinds by their number 1..3 and by the name stored in yhzl.
enum class TierKind { Other = 0, Deposit = 1, SpendToCash = 2, CountCard = 3 };
QString TierKindName(TierKind kind);  // "存款优惠", "消费金额转现金", "计次卡"
// The kind of a stored name (trimmed); 0 for any other text.
int TierKindOf(const QString& yhzl);

struct TierRow {
    QString id;
    QString kmc;
    TierKind kind = TierKind::Deposit;
    Money per100;  // kind 1: amount credited per 100 paid
    Money ljxf;    // kinds 2 and 3
    Money zhje;    // kinds 2 and 3
};

// The multiplier stored in yhl for an amount credited per 100 paid: 105 gives
// "1.05", 100 gives "1".
QString DepositMultiplierText(Money per100);
// The amount per 100 shown for a stored multiplier: "1.05" gives "105".
QString DepositPer100Text(const QVariant& yhl);
// The description shown beside a tier, by its trimmed kind name.
QString TierDescription(const QString& yhzl, const QVariant& yhl, const QVariant& ljxf, const QVariant& zhje);
// Kinds 2 and 3 divide by ljxf: it must be a whole number above 0.
bool TierStepValid(const TierRow& row);

// Adds a tier with only its kind's fields; duplicate code refused.
SaveResult AddTier(const TierRow& row);
// Writes those of id, kmc and the kind's fields of the tier of originalId
// that differ from loaded (the kind itself stays; a tier of no known kind has
// id and kmc only); refusals and failures as ModifyLevel.
SaveResult ModifyTier(const QString& originalId, const QVariantMap& loaded, const TierRow& row);

inline const QString kDuplicateCardCode = QStringLiteral("会员卡编号重复请重新输入");
