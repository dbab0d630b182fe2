#pragma once
// The totals page of the overall and the shift handover statistics: the
// consumptions and the payments of a period summed by payment kind, the
// business amount and the cash taken. Computed in exact money.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "data/formats.h"

// Which rows count: dates at or after low and before high (whole days), or
// at or before high (a date-and-time window); optionally one operator's.
struct TotalsBounds {
    QString low;
    QString high;
    bool highIncluded = false;
    QString operatorName;  // empty: every operator

    static TotalsBounds WholeDays(const QDate& from, const QDate& to, const QString& operatorName = {});
    static TotalsBounds Window(const QDateTime& start, const QDateTime& end);
};

struct Totals {
    // Sums of many stored amounts, exact whatever their size and count (a sum
    // over no rows is 0).
    // Consumptions: cash, stored-value card, credit card, voucher.
    ExactSum saleCash, saleCard, saleCredit, saleVoucher;
    // Payments: cash, credit card, voucher, amount paid.
    ExactSum payCash, payCredit, payVoucher, payTotal;
    ExactSum business;  // consumption cash + card + credit + voucher + payments' amount paid
    ExactSum cash;      // consumption cash + payment cash
};

// The ten value texts in page order: row 1 (现金消费 … 代金券消费), row 2
// (现金交费, 信用卡交费, 代金券交费, 交费合计), then 营业金额 and 实收现金.
struct TotalsTexts {
    QString period;
    QString operatorName;
    QString values[10];
};

// Sums both tables; false with the database's error text when a sum fails.
bool ComputeTotals(const TotalsBounds& bounds, Totals& out, QString* error = nullptr);
// An amount followed by "元"; a sum over no rows shows "0元".
QString YuanText(const ExactSum& v);
TotalsTexts TotalsToTexts(const Totals& t, const QString& period, const QString& operatorName);
