#pragma once
// Recharge statistics (hyjf with its members) and exchange statistics
// (dhspjl with its members and exchange goods).
#include <QDate>
#include <QString>

#include "reports/report_list.h"

ReportSpec RechargeSpec();
ReportSpec ExchangeSpec();

struct RechargeFilterInput {
    QString cardType;
    int cardTypeIndex = 0;
    QString operatorName;
    int operatorIndex = 0;
    QString cardNo;
    QDate from, to;
};
KeptFilter RechargeFilter(const RechargeFilterInput& in);

KeptFilter ExchangeFilter(const QString& cardNo, const QDate& from, const QDate& to);
