#pragma once
// Goods categories (lb) and goods (sp): the goods list statements, the
// category name maps of the goods dialog, and the saves, each one transaction.
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "data/catalogue_save.h"
#include "data/formats.h"

inline const QString kDuplicateCategoryCode = QStringLiteral("商品类别编号重复请重新输入");
inline const QString kDuplicateGoodsCode = QStringLiteral("商品编号重复请重新输入");

struct CategoryRow {
    QString id;
    QString lbmc;
    Money lbzk;
};
// "<what>已不存在" of a category and of goods, for a save or delete that finds
// the row deleted by another counter.
QString CategoryGoneText(const QString& id);
QString GoodsGoneText(const QString& id);

SaveResult AddCategory(const CategoryRow& row);
// A category keeps its name: only id and lbzk change, each only when it
// differs from loaded (the row as the dialog read it, by column name). A
// changed code that another category has is refused, a field another counter
// changed meanwhile too is refused, a category gone fails.
SaveResult ModifyCategory(const QString& originalId, const QVariantMap& loaded, const CategoryRow& row);

struct GoodsRow {
    QString id;
    QString spmc;
    QString lbid;
    QString dw;
    Money dj;
    Money jhdj;
    Money sl;
    Money dzl;
    int tclb = 1;  // 1 by ratio (percent), 2 by amount
    Money tcje;
};
// Adds goods with jm, the short code of the name.
SaveResult AddGoods(const GoodsRow& row);
// One UPDATE keyed by the original code of the fields that differ from
// loaded; the name and its short code stay. The stock is written only when the
// operator changed it: another counter sells meanwhile. Refusals and failures
// as ModifyCategory.
SaveResult ModifyGoods(const QString& originalId, const QVariantMap& loaded, const GoodsRow& row);

// Category names to codes and back, from the categories in code order: a name
// used twice maps to the later code. Keys are trimmed.
struct CategoryMaps {
    QHash<QString, QString> nameToId;
    QHash<QString, QString> idToName;
    QStringList names;  // in code order, as the category box lists them
};
CategoryMaps LoadCategoryMaps();

// The goods list: goods with their category (goods whose category is gone are
// not listed), all of them, those of one category name, or those whose code
// starts with a prefix (wildcards in it taken literally).
struct GoodsQuery {
    QString sql;
    QVariantList values;
    bool operator==(const GoodsQuery&) const = default;
};
GoodsQuery AllGoods();
GoodsQuery GoodsOfCategory(const QString& lbmc);
GoodsQuery GoodsByCodePrefix(const QString& prefix);
