#pragma once
// Staff commission statistics: per staff member, the service amount and the
// commission of the shares in a period; and one staff member's shares.
#include <QDate>
#include <optional>

#include "reports/report_list.h"

ReportSpec CommissionSummarySpec();
ReportSpec CommissionDetailSpec();
// staffId empty: every staff member.
KeptFilter CommissionSummaryFilter(std::optional<qint64> staffId, const QDate& from, const QDate& to);
KeptFilter CommissionDetailFilter(qint64 staffId, const QString& staffName, const QDate& from, const QDate& to);
