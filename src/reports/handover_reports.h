#pragma once
// The lists of the overall and the shift handover statistics: goods lines and
// deposits/recharges of a period, consumptions and recharges of a window.
#include <QDate>
#include <QDateTime>

#include "reports/report_list.h"

// Overall statistics: the goods lines sold, and the deposits and recharges
// (of members that still exist). operatorIndex 0 is "所有操作员".
ReportSpec OverallGoodsLinesSpec();
ReportSpec OverallRechargeSpec();
KeptFilter OverallGoodsLinesFilter(const QString& operatorName, int operatorIndex, const QDate& from, const QDate& to);
KeptFilter OverallRechargeFilter(const QString& operatorName, int operatorIndex, const QDate& from, const QDate& to);

// Shift handover: every operator's consumptions and payments from start to
// end, both included (rows of deleted members with an empty name).
ReportSpec HandoverConsumptionSpec();
ReportSpec HandoverRechargeSpec();
KeptFilter HandoverFilter(const QString& dateColumn, const QDateTime& start, const QDateTime& end);
// "统计时间：从" start date, start time, "至", end date, end time, written together.
QString HandoverPrintText(const QDateTime& start, const QDateTime& end);
