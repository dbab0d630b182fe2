#pragma once
// Goods consumption statistics (per goods, goods lines, per category) and
// stock statistics (current stock, purchases and returns).
#include <QDate>

#include "reports/report_list.h"

struct GoodsFilterInput {
    QString category;
    int categoryIndex = 0;  // 0: "所有类别"
    QString goodsName;
    QString operatorName;
    int operatorIndex = 0;  // 0: "所有操作员"
    QDate from;
    QDate to;
};

// The consumption-number bounds of a period: the from day and the day after
// the to day, each as yyyyMMdd followed by "00000".
std::pair<QString, QString> ConsumptionNumberRange(const QDate& from, const QDate& to);

ReportSpec GoodsSummarySpec();
ReportSpec GoodsLinesSpec();
ReportSpec CategorySummarySpec();
KeptFilter GoodsSummaryFilter(const GoodsFilterInput& in);
KeptFilter GoodsLinesFilter(const GoodsFilterInput& in);
KeptFilter CategorySummaryFilter(const GoodsFilterInput& in);

ReportSpec StockSpec();
ReportSpec StockMovementSpec();
KeptFilter StockFilter(const GoodsFilterInput& in);
KeptFilter StockMovementFilter(const GoodsFilterInput& in);
