/*
 * Builds the staff commission reports as data: two ReportSpecs naming the joined tables, columns
 * and grouping, and two KeptFilter builders that turn a staff choice and a period into conditions
 * on ygtc. A form runs a spec with its matching filter. The commission formula is kept in one
 * string, so the summary sums exactly what the detail lists per line.
 */
#include "reports/commission_reports.h"

#include "data/formats.h"

namespace {
// Kind 1 is a percentage of the service amount; any other kind (none
// included) a fixed amount per unit.
const char* const kCommission =
    "CASE WHEN ygtc.tclb = 1 THEN ygtc.xfje*ygtc.sl*ygtc.tcje/100 ELSE ygtc.sl*ygtc.tcje END";
}  // namespace

ReportSpec CommissionSummarySpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Shares of staff no longer in ygxx drop out with the inner join.
    s.source.text = QStringLiteral("ygtc INNER JOIN ygxx ON ygtc.yg = ygxx.id");
    // Grouping by both the id and the name lets the plain ygxx.ygmc column stand beside the sums.
    s.groupBy = QStringLiteral("ygtc.yg, ygxx.ygmc");
    // With tclb 1, xfje 50, sl 2 and tcje 10, a share earns 50*2*10/100 = 10; with any other tclb,
    // sl 2 and tcje 5 earn 2*5 = 10.
    s.columns = {
        MakeColumn("员工编号", QStringLiteral("ygtc.yg"), C::Number, C::SumLabel),
        MakeColumn("员工姓名", QStringLiteral("ygxx.ygmc")),
        MakeColumn("服务总额", QStringLiteral("sum(ygtc.xfje*ygtc.sl)"), C::Money, C::Sum),
        MakeColumn("提成金额", QStringLiteral("sum(%1)").arg(QLatin1String(kCommission)), C::Money, C::Sum),
    };
    return s;
}

ReportSpec CommissionDetailSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral(
        "ygtc INNER JOIN ygxx ON ygtc.yg = ygxx.id LEFT JOIN sp ON ygtc.spid = sp.id "
        "LEFT JOIN hyxx ON ygtc.hykh = hyxx.hykh");
    s.columns = {
        MakeColumn("消费日期", QStringLiteral("ygtc.rq"), C::DateTime, C::SumLabel, C::Printed),
        MakeColumn("商品编号", QStringLiteral("ygtc.spid"), C::Text, C::NoFooter, C::Available),
        MakeColumn("商品名称", QStringLiteral("sp.spmc"), C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员卡号", QStringLiteral("ygtc.hykh"), C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员姓名", QStringLiteral("hyxx.hyxm"), C::Text, C::NoFooter, C::Printed),
        MakeColumn("提成类别", QStringLiteral("CASE WHEN ygtc.tclb = 1 THEN '按比例提成' ELSE '按金额提成' END"), C::Text,
            C::NoFooter, C::Printed),
        MakeColumn("消费总额", QStringLiteral("ygtc.xfje*ygtc.sl"), C::Money, C::Sum, C::Printed),
        MakeColumn("提成比例", QStringLiteral("ygtc.tcje"), C::Number, C::NoFooter, C::Printed),
        MakeColumn("提成金额", QString::fromLatin1(kCommission), C::Money, C::Sum, C::Printed),
    };
    // 商品编号 is the only column not marked Printed, so it is moved to the end of the print order.
    s.printOrder = {0, 2, 3, 4, 5, 6, 7, 8, 1};
    return s;
}

KeptFilter CommissionSummaryFilter(std::optional<qint64> staffId, const QDate& from, const QDate& to)
{
    FilterBuilder b;
    // With no staff id the staff column is left open, so the shares of every staff member in the
    // period are summed.
    if (staffId)
        b.eq(QStringLiteral("ygtc.yg"), *staffId);
    b.wholeDays(QStringLiteral("ygtc.rq"), from, to);
    return b.take();
}

KeptFilter CommissionDetailFilter(qint64 staffId, const QString& staffName, const QDate& from, const QDate& to)
{
    FilterBuilder b;
    b.eq(QStringLiteral("ygtc.yg"), staffId);
    b.wholeDays(QStringLiteral("ygtc.rq"), from, to);
    // The detail header names the staff member and the period; the summary filter sets no header.
    b.headerText(QStringLiteral("员工姓名：") + staffName + QStringLiteral("  统计日期：") +
                 ReportDates::PeriodText(from, to));
    return b.take();
}
