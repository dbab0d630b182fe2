/*
 * Builds the add and modify writes for card levels (zkk) and stored-value tiers (czk), plus the
 * texts the settings page shows for them. Each save runs its body inside SaveInTransaction, where
 * the returned string is the refusal and an empty one means no refusal. An add first looks up the
 * code with KeyExists and then inserts. A modify first makes sure no other row has the new code,
 * then hands field edits (column, caption, loaded value, new value) to UpdateChangedFields with
 * the gone text of the original code. A tier kind maps between the enum, its name stored in yhzl
 * and its number in yhzlid.
 */
#include "settings/card_catalogue.h"

#include "data/data_module.h"
#include "data/row_write.h"

SaveResult AddLevel(const LevelRow& row)
{
    // The duplicate test runs inside the same transaction as the insert, so the check and the
    // write go through together.
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("zkk", "id", row.id))
            return kDuplicateCardCode;
        // Money fields are bound as doubles.
        DataModule5->Exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES (?, ?, ?, ?, ?)"),
                          {row.id, row.kmc, row.zkl.toDouble(), row.sx.toDouble(), row.xx.toDouble()});
        return {};
    });
}

QString LevelGoneText(const QString& id)
{
    // The id is trimmed, so a padded code reads the same in the message as a typed one.
    return GoneText(QStringLiteral("会员卡等级“") + id.trimmed() + QStringLiteral("”"));
}

QString TierGoneText(const QString& id)
{
    return GoneText(QStringLiteral("储值卡优惠“") + id.trimmed() + QStringLiteral("”"));
}

SaveResult ModifyLevel(const QString& originalId, const QVariantMap& loaded, const LevelRow& row)
{
    return SaveInTransaction([&]() -> QString {
        // The original code is excluded from the search, so keeping the code unchanged is never
        // reported as a duplicate.
        if (OtherRowHasKey("zkk", "id", row.id, originalId))
            return kDuplicateCardCode;
        auto field = [&](const char* column, const char* caption, const QVariant& value) {
            return EditedField(column, QString::fromUtf8(caption), loaded.value(QLatin1String(column)), value);
        };
        // sx and xx share the caption "积分区间", so a refusal on either bound of the range names the
        // same field.
        UpdateChangedFields("zkk", "id", originalId,
                                   {field("id", "编号", row.id), field("kmc", "等级名称", row.kmc),
                                    field("zkl", "折扣率", row.zkl.toDouble()), field("sx", "积分区间", row.sx.toDouble()),
                                    field("xx", "积分区间", row.xx.toDouble())},
                            LevelGoneText(originalId));
        return QString();
    });
}

QString TierKindName(TierKind kind)
{
    switch (kind) {
    case TierKind::Deposit:
        return QStringLiteral("存款优惠");
    case TierKind::SpendToCash:
        return QStringLiteral("消费金额转现金");
    case TierKind::CountCard:
        return QStringLiteral("计次卡");
    // Other has no stored name and returns empty, so TierKindOf can never match it.
    case TierKind::Other:
        break;
    }
    return {};
}

int TierKindOf(const QString& yhzl)
{
    const QString k = yhzl.trimmed();
    // Only the three named kinds are tried, so an empty or unknown yhzl yields 0; for example "
    // 计次卡 " trims to a match and gives 3.
    for (TierKind kind : {TierKind::Deposit, TierKind::SpendToCash, TierKind::CountCard})
        if (k == TierKindName(kind))
            return static_cast<int>(kind);
    return 0;
}

QString DepositMultiplierText(Money per100)
{
    // This divides by the same Money that DepositPer100Text multiplies by, so the two convert back
    // and forth: per the header, 105 gives "1.05" and "1.05" gives "105".
    return per100.dividedBy(Money::fromUnits(100 * 10000)).toString();
}

QString DepositPer100Text(const QVariant& yhl)
{
    bool ok = false;
    const Money m = Money::parse(yhl.toString(), &ok);
    // A yhl that does not parse gives empty text, and the deposit description then has no amount.
    return ok ? m.times(Money::fromUnits(100 * 10000)).toString() : QString();
}

namespace {
QString amountText(const QVariant& v) { return Money::fromVariant(v).toString(); }
}  // namespace

QString TierDescription(const QString& yhzl, const QVariant& yhl, const QVariant& ljxf, const QVariant& zhje)
{
    // The cases are the kind numbers 1..3 from TierKindOf; kind 0 (unknown yhzl) gets an empty
    // description.
    switch (TierKindOf(yhzl)) {
    case 1:
        return QStringLiteral("交费100元实际存入卡中 ") + DepositPer100Text(yhl) + QStringLiteral("元");
    case 2:
        return QStringLiteral("累计消费 ") + amountText(ljxf) + QStringLiteral("元转换现金 ") + amountText(zhje) +
               QStringLiteral("元");
    case 3:
        return QStringLiteral("交费 ") + amountText(ljxf) + QStringLiteral("元可消费 ") + amountText(zhje) +
               QStringLiteral("次");
    default:
        return {};
    }
}

bool TierStepValid(const TierRow& row)
{
    // Deposit and Other tiers pass without a test; for kinds 2 and 3, an ljxf of 50 passes, while
    // 0 or 2.5 fails.
    if (row.kind != TierKind::SpendToCash && row.kind != TierKind::CountCard)
        return true;
    return row.ljxf > Money() && row.ljxf.isWhole();
}

SaveResult AddTier(const TierRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("czk", "id", row.id))
            return kDuplicateCardCode;
        // Both the name (yhzl) and the number (yhzlid) of the kind are stored.
        const QString kind = TierKindName(row.kind);
        const int kindId = static_cast<int>(row.kind);
        // A deposit tier writes only yhl; every other kind writes ljxf and zhje instead.
        if (row.kind == TierKind::Deposit)
            DataModule5->Exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhzlid, yhl) VALUES (?, ?, ?, ?, ?)"),
                              {row.id, row.kmc, kind, kindId, DepositMultiplierText(row.per100)});
        else
            DataModule5->Exec(
                QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhzlid, ljxf, zhje) VALUES (?, ?, ?, ?, ?, ?)"),
                {row.id, row.kmc, kind, kindId, row.ljxf.toDouble(), row.zhje.toDouble()});
        return {};
    });
}

SaveResult ModifyTier(const QString& originalId, const QVariantMap& loaded, const TierRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (OtherRowHasKey("czk", "id", row.id, originalId))
            return kDuplicateCardCode;
        auto field = [&](const char* column, const char* caption, const QVariant& value,
                         StoredKind kind = StoredKind::OfColumn) {
            return EditedField(column, QString::fromUtf8(caption), loaded.value(QLatin1String(column)), value, kind);
        };
        QList<FieldEdit> edits{field("id", "编号", row.id), field("kmc", "优惠名称", row.kmc)};
        // The kind is never among the edits, so a modify cannot change it.
        if (row.kind == TierKind::Deposit) {
            // A text column that holds the multiplier: "1.10" and "1.1" are one value.
            edits << field("yhl", "存入金额", DepositMultiplierText(row.per100), StoredKind::Money);
        } else if (row.kind != TierKind::Other) {
            const bool cash = row.kind == TierKind::SpendToCash;
            // The same two columns carry different captions: a cash amount for kind 2, and a fee
            // plus a count of uses for kind 3.
            edits << field("ljxf", cash ? "累计消费" : "交费金额", row.ljxf.toDouble())
                  << field("zhje", cash ? "转换现金" : "可消费次数", row.zhje.toDouble());
        }
        UpdateChangedFields("czk", "id", originalId, edits, TierGoneText(originalId));
        return QString();
    });
}
