/*
 * Defines the operator-wide goods-lines and recharge reports and the two shift-handover lists,
 * each as a ReportSpec with a KeptFilter builder. The operator-wide filters share one helper that
 * narrows an operator column, and a date column over whole days. The handover filter instead takes
 * an exact start and end time and prints them to the second. Goods consumption statistics reuse
 * OverallGoodsLinesSpec, so a column change there shows in both reports.
 */
#include "reports/handover_reports.h"

#include "data/formats.h"
#include "reports/recharge_exchange_reports.h"

ReportSpec OverallGoodsLinesSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Every join is a LEFT join, so a line keeps its row when its consumption record, goods or
    // category is gone, with those columns left empty.
    s.source.text = QStringLiteral(
        "xfsp LEFT JOIN xfxx ON xfsp.xfid = xfxx.id LEFT JOIN sp ON xfsp.spid = sp.id LEFT JOIN lb ON sp.lbid = lb.id");
    s.columns = {
        MakeColumn("消费日期", "xfxx.xfrq", C::DateTime, C::SumLabel, C::Available),
        MakeColumn("所属类别", "lb.lbmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("商品编号", "xfsp.spid", C::Text, C::NoFooter, C::Printed),
        MakeColumn("商品名称", "sp.spmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("单位", "sp.dw", C::Text, C::NoFooter, C::Available),
        MakeColumn("单价", "sp.dj", C::Money, C::NoFooter, C::Available),
        MakeColumn("打折率", "sp.dzl", C::Number, C::NoFooter, C::Available),
        MakeColumn("折后单价", "xfsp.zhje", C::Money, C::NoFooter, C::Available, "折后金额"),
        MakeColumn("数量", "xfsp.sl", C::Number, C::Sum, C::Printed),
        MakeColumn("合计金额", "xfsp.hjje", C::Money, C::Sum, C::Printed),
        MakeColumn("操作员", "xfxx.czy", C::Text, C::NoFooter, C::Available),
    };
    // Printed: 商品编号, 商品名称, 数量, 合计金额, 所属类别; then the rest.
    s.printOrder = {2, 3, 8, 9, 1, 0, 4, 5, 6, 7, 10};
    return s;
}

// The same list as the recharge statistics show.
ReportSpec OverallRechargeSpec() { return RechargeSpec(); }

namespace {
KeptFilter OverallFilter(const QString& operatorColumn, const QString& dateColumn, const QString& operatorName,
                         int operatorIndex, const QDate& from, const QDate& to, const QString& periodCaption)
{
    FilterBuilder b;
    b.eqUnlessFirst(operatorColumn, operatorName, operatorIndex);
    b.wholeDays(dateColumn, from, to);
    // periodCaption carries its own leading spaces and colon, so each caller picks the wording
    // that goes between the operator and the period.
    b.headerText(QStringLiteral("操作员：") + operatorName + periodCaption + ReportDates::PeriodText(from, to));
    return b.take();
}
}  // namespace

// Consumption lines are filtered by the operator and date of their xfxx record, which is why the
// spec joins xfxx.
KeptFilter OverallGoodsLinesFilter(const QString& operatorName, int operatorIndex, const QDate& from, const QDate& to)
{
    return OverallFilter(QStringLiteral("xfxx.czy"), QStringLiteral("xfxx.xfrq"), operatorName, operatorIndex, from,
                         to, QStringLiteral("  统计日期："));
}

KeptFilter OverallRechargeFilter(const QString& operatorName, int operatorIndex, const QDate& from, const QDate& to)
{
    return OverallFilter(QStringLiteral("hyjf.czy"), QStringLiteral("hyjf.jfrq"), operatorName, operatorIndex, from,
                         to, QStringLiteral("  充值时间："));
}

ReportSpec HandoverConsumptionSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("xfxx LEFT JOIN hyxx ON xfxx.hykh = hyxx.hykh");
    s.columns = {
        MakeColumn("流水号", "xfxx.id"),
        MakeColumn("会员卡号", "xfxx.hykh"),
        MakeColumn("会员姓名", "hyxx.hyxm"),
        MakeColumn("消费日期", "xfxx.xfrq", C::DateTime),
        MakeColumn("消费金额（次数）", "xfxx.xfje", C::Money),
    };
    return s;
}

ReportSpec HandoverRechargeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("hyjf LEFT JOIN hyxx ON hyjf.hykh = hyxx.hykh");
    // The first two columns give a labelled row count, and the next three give a labelled total of
    // the paid and discount amounts.
    s.columns = {
        MakeColumn("会员卡号", "hyjf.hykh", C::Text, C::CountLabel),
        MakeColumn("会员姓名", "hyxx.hyxm", C::Text, C::RowCount),
        MakeColumn("交费日期", "hyjf.jfrq", C::DateTime, C::SumLabel),
        MakeColumn("交费金额", "hyjf.jfje", C::Money, C::Sum),
        MakeColumn("优惠金额", "hyjf.yhje", C::Money, C::Sum),
        MakeColumn("操作员", "hyjf.czy"),
    };
    return s;
}

KeptFilter HandoverFilter(const QString& dateColumn, const QDateTime& start, const QDateTime& end)
{
    FilterBuilder b;
    // window() gets exact date-times rather than whole days, so a handover covers only the shift's
    // span.
    b.window(dateColumn, start, end);
    b.headerText(HandoverPrintText(start, end));
    return b.take();
}

QString HandoverPrintText(const QDateTime& start, const QDateTime& end)
{
    // The date and time are joined with no space between them, so the day's DateText is followed
    // directly by a time such as 08:30:00.
    return QStringLiteral("统计时间：从") + DateText(start.date()) + start.time().toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("至") + DateText(end.date()) + end.time().toString(QStringLiteral("HH:mm:ss"));
}
