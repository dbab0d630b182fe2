#pragma once
// Generates a shop that has run for three years into a new database file, through
// the SQLite C API: scale 1 holds 100,000 members, 1,000,000 consumptions with
// 3,000,000 goods lines, 300,000 payment records, 100,000 reminders and 10,000
// goods in 50 categories, with 20 staff. Ids, dates and codes are in the program's
// own formats. The same seed gives the same shop.
#include <QDate>
#include <QString>
#include <cstdint>

struct ShopFacts {
    int members = 0;
    int consumptions = 0;
    int goods = 0;
    QDate firstDay, lastDay;  // the consumptions' days; lastDay is "today"
    QString discountCard;     // a discount card member ("0") in good standing
    QString storedCard;       // a stored-value card member ("1") with a large balance
    double seconds = 0;       // time the generation took
};

// Creates the database at path (which must not exist) from schemaFile at the given
// scale; returns false with a message on stderr when anything fails.
bool GenerateShop(const QString& path, const QString& schemaFile, double scale, ShopFacts* facts,
                  std::uint32_t seed = 20261214);
