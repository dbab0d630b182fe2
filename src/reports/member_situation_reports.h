#pragma once
// Member situation statistics: the members with their card, balance, points
// and personal data, and the member counts behind the chart.
#include <QDate>
#include <QList>
#include <QString>

#include "reports/report_list.h"

ReportSpec MemberSituationSpec();

struct MemberSituationInput {
    QString cardType;
    int cardTypeIndex = 0;
    QString level;
    int levelIndex = 0;
    QString cardNo;
    QDate from, to;
};
KeptFilter MemberSituationFilter(const MemberSituationInput& in);
// The text above a printout of the simple query's controls.
QString MemberSituationHeader(const MemberSituationInput& in);

// The chart's choices, in combo order, and the counts of one: (label, count)
// per distinct value in the order the grouping returns them. An unknown choice
// gives nothing.
QStringList MemberChartChoices();
QList<std::pair<QString, qint64>> MemberCounts(const QString& choice);
