#pragma once
// Exact sums of stored amounts (totals, a member's history): the count of the
// rows and, per column, the sum of its values as stored (four places). One
// statement sums them as 64-bit integers of 1/10000 (no binary drift) while
// they fit; past that, some 9,000 rows at the largest amount, SQL refuses the
// sum and the rows are read and summed here in the wide type instead.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/formats.h"

struct StoredSums {
    qint64 rows = 0;
    QList<ExactSum> sums;  // one per column, in order
};

// columns: constant column expressions of the program; from: the constant
// "FROM ... WHERE ..." that follows them, '?' placeholders for values. False,
// with the database's error text, when the rows cannot be read (out is then
// left as it was).
bool SumStored(const QStringList& columns, const QString& from, const QVariantList& values, StoredSums& out,
               QString* error = nullptr);
