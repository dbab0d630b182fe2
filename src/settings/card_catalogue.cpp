#include "settings/card_catalogue.h"

#include "data/data_module.h"

SaveResult AddLevel(const LevelRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("zkk", "id", row.id))
            return kDuplicateCardCode;
        DataModule5->Exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES (?, ?, ?, ?, ?)"),
                          {row.id, row.kmc, row.zkl.toDouble(), row.sx.toDouble(), row.xx.toDouble()});
        return {};
    });
}

SaveResult ModifyLevel(const QString& originalId, const LevelRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (OtherRowHasKey("zkk", "id", row.id, originalId))
            return kDuplicateCardCode;
        DataModule5->Exec(QStringLiteral("UPDATE zkk SET id = ?, kmc = ?, zkl = ?, sx = ?, xx = ? WHERE id = ?"),
                          {row.id, row.kmc, row.zkl.toDouble(), row.sx.toDouble(), row.xx.toDouble(), originalId});
        return {};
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
    case TierKind::Other:
        break;
    }
    return {};
}

int TierKindOf(const QString& yhzl)
{
    const QString k = yhzl.trimmed();
    for (TierKind kind : {TierKind::Deposit, TierKind::SpendToCash, TierKind::CountCard})
        if (k == TierKindName(kind))
            return static_cast<int>(kind);
    return 0;
}

QString DepositMultiplierText(Money per100)
{
    return per100.dividedBy(Money::fromUnits(100 * 10000)).toString();
}

QString DepositPer100Text(const QVariant& yhl)
{
    bool ok = false;
    const Money m = Money::parse(yhl.toString(), &ok);
    return ok ? m.times(Money::fromUnits(100 * 10000)).toString() : QString();
}

namespace {
QString amountText(const QVariant& v) { return Money::fromVariant(v).toString(); }
}  // namespace

QString TierDescription(const QString& yhzl, const QVariant& yhl, const QVariant& ljxf, const QVariant& zhje)
{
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
    if (row.kind != TierKind::SpendToCash && row.kind != TierKind::CountCard)
        return true;
    return row.ljxf > Money() && row.ljxf.isWhole();
}

SaveResult AddTier(const TierRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (KeyExists("czk", "id", row.id))
            return kDuplicateCardCode;
        const QString kind = TierKindName(row.kind);
        const int kindId = static_cast<int>(row.kind);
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

SaveResult ModifyTier(const QString& originalId, const TierRow& row)
{
    return SaveInTransaction([&]() -> QString {
        if (OtherRowHasKey("czk", "id", row.id, originalId))
            return kDuplicateCardCode;
        if (row.kind == TierKind::Deposit)
            DataModule5->Exec(QStringLiteral("UPDATE czk SET id = ?, kmc = ?, yhl = ? WHERE id = ?"),
                              {row.id, row.kmc, DepositMultiplierText(row.per100), originalId});
        else if (row.kind == TierKind::Other)
            DataModule5->Exec(QStringLiteral("UPDATE czk SET id = ?, kmc = ? WHERE id = ?"), {row.id, row.kmc, originalId});
        else
            DataModule5->Exec(QStringLiteral("UPDATE czk SET id = ?, kmc = ?, ljxf = ?, zhje = ? WHERE id = ?"),
                              {row.id, row.kmc, row.ljxf.toDouble(), row.zhje.toDouble(), originalId});
        return {};
    });
}
