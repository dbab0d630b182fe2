#include "reports/handover_reports.h"

#include "data/formats.h"

namespace {
ReportColumn Col(const char* caption, const char* expr, ReportColumn::Kind kind = ReportColumn::Text,
                 ReportColumn::Footer footer = ReportColumn::NoFooter,
                 ReportColumn::PrintRole print = ReportColumn::NotOffered)
{
    ReportColumn c;
    c.caption = QString::fromUtf8(caption);
    c.expr = QString::fromLatin1(expr);
    c.kind = kind;
    c.footer = footer;
    c.print = print;
    return c;
}
}  // namespace

ReportSpec OverallGoodsLinesSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral(
        "xfsp LEFT JOIN xfxx ON xfsp.xfid = xfxx.id LEFT JOIN sp ON xfsp.spid = sp.id LEFT JOIN lb ON sp.lbid = lb.id");
    s.columns = {
        Col("消费日期", "xfxx.xfrq", C::DateTime, C::SumLabel, C::Available),
        Col("所属类别", "lb.lbmc", C::Text, C::NoFooter, C::Printed),
        Col("商品编号", "xfsp.spid", C::Text, C::NoFooter, C::Printed),
        Col("商品名称", "sp.spmc", C::Text, C::NoFooter, C::Printed),
        Col("单位", "sp.dw", C::Text, C::NoFooter, C::Available),
        Col("单价", "sp.dj", C::Money, C::NoFooter, C::Available),
        Col("打折率", "sp.dzl", C::Number, C::NoFooter, C::Available),
        Col("折后单价", "xfsp.zhje", C::Money, C::NoFooter, C::Available),
        Col("数量", "xfsp.sl", C::Number, C::Sum, C::Printed),
        Col("合计金额", "xfsp.hjje", C::Money, C::Sum, C::Printed),
        Col("操作员", "xfxx.czy", C::Text, C::NoFooter, C::Available),
    };
    s.columns[7].printCaption = QStringLiteral("折后金额");
    // Printed: 商品编号, 商品名称, 数量, 合计金额, 所属类别; then the rest.
    s.printOrder = {2, 3, 8, 9, 1, 0, 4, 5, 6, 7, 10};
    return s;
}

ReportSpec OverallRechargeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("hyjf INNER JOIN hyxx ON hyjf.hykh = hyxx.hykh");
    s.columns = {
        Col("会员卡号", "hyxx.hykh", C::Text, C::CountLabel, C::Printed),
        Col("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        Col("会员卡类型", "hyxx.klxmc", C::Text, C::NoFooter, C::Printed),
        Col("会员卡级别", "hyxx.kmc", C::Text, C::NoFooter, C::Available),
        Col("交费日期", "hyjf.jfrq", C::DateTime, C::SumLabel, C::Printed),
        Col("交费金额", "hyjf.jfje", C::Money, C::Sum, C::Printed),
        Col("实际存入", "hyjf.sjjf", C::Money, C::Sum, C::Available),
        Col("操作员", "hyjf.czy", C::Text, C::NoFooter, C::Available),
        Col("备注", "hyjf.qtbz", C::Text, C::NoFooter, C::Available),
    };
    // Printed: 会员卡号, 会员姓名, 交费日期, 交费金额, 会员卡类型; then the rest.
    s.printOrder = {0, 1, 4, 5, 2, 3, 6, 7, 8};
    return s;
}

namespace {
KeptFilter OverallFilter(const QString& operatorColumn, const QString& dateColumn, const QString& operatorName,
                         int operatorIndex, const QDate& from, const QDate& to, const QString& periodCaption)
{
    FilterBuilder b;
    b.eqUnlessFirst(operatorColumn, operatorName, operatorIndex);
    b.wholeDays(dateColumn, from, to);
    b.headerText(QStringLiteral("操作员：") + operatorName + periodCaption + DateText(from) + QStringLiteral("至") +
                 DateText(to));
    return b.take();
}
}  // namespace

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
        Col("流水号", "xfxx.id"),
        Col("会员卡号", "xfxx.hykh"),
        Col("会员姓名", "hyxx.hyxm"),
        Col("消费日期", "xfxx.xfrq", C::DateTime),
        Col("消费金额（次数）", "xfxx.xfje", C::Money),
    };
    return s;
}

ReportSpec HandoverRechargeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("hyjf LEFT JOIN hyxx ON hyjf.hykh = hyxx.hykh");
    s.columns = {
        Col("会员卡号", "hyjf.hykh", C::Text, C::CountLabel),
        Col("会员姓名", "hyxx.hyxm", C::Text, C::RowCount),
        Col("交费日期", "hyjf.jfrq", C::DateTime, C::SumLabel),
        Col("交费金额", "hyjf.jfje", C::Money, C::Sum),
        Col("优惠金额", "hyjf.yhje", C::Money, C::Sum),
        Col("操作员", "hyjf.czy"),
    };
    return s;
}

KeptFilter HandoverFilter(const QString& dateColumn, const QDateTime& start, const QDateTime& end)
{
    FilterBuilder b;
    b.window(dateColumn, start, end);
    b.headerText(HandoverPrintText(start, end));
    return b.take();
}

QString HandoverPrintText(const QDateTime& start, const QDateTime& end)
{
    return QStringLiteral("统计时间：从") + DateText(start.date()) + start.time().toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("至") + DateText(end.date()) + end.time().toString(QStringLiteral("HH:mm:ss"));
}
