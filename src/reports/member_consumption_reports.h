#pragma once
// Member consumption statistics: the consumptions with their members, the
// goods lines of one consumption, every goods line, per-member totals and the
// members whose last consumption lies a number of days back.
#include <QDate>
#include <QString>

#include "reports/report_list.h"

ReportSpec ConsumptionSummarySpec();  // the hidden last column is the consumption number
ReportSpec ConsumptionGoodsSpec();    // goods lines of one consumption
ReportSpec GoodsLineDetailSpec();
ReportSpec MemberTotalsSpec();
ReportSpec LastConsumptionSpec();

// Where the summary list keeps the consumption number.
constexpr int kSummaryConsumptionId = 13;

struct ConsumptionFilterInput {
    QString cardType;
    int cardTypeIndex = 0;
    QString operatorName;
    int operatorIndex = 0;
    QString category;
    int categoryIndex = 0;
    QString cardNo;
    QString goodsName;
    QDate from, to;
};
KeptFilter ConsumptionSummaryFilter(const ConsumptionFilterInput& in);
KeptFilter ConsumptionGoodsFilter(const QString& consumptionId);
KeptFilter GoodsLineDetailFilter(const ConsumptionFilterInput& in);
KeptFilter MemberTotalsFilter(const ConsumptionFilterInput& in);

// The first day that no longer counts as "more than days back": today - days + 1.
QDate LastConsumptionCutOff(int days, const QDate& today);
KeptFilter LastConsumptionFilter(int days, const QDate& today, const QString& cardNo);
