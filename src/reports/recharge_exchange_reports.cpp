#include "reports/recharge_exchange_reports.h"

#include "data/formats.h"

namespace {
ReportColumn col(const char* caption, const char* expr, ReportColumn::Kind kind = ReportColumn::Text,
                 ReportColumn::Footer footer = ReportColumn::NoFooter,
                 ReportColumn::PrintRole print = ReportColumn::NotOffered, const char* printExpr = "")
{
    ReportColumn c;
    c.caption = QString::fromUtf8(caption);
    c.expr = QLatin1String(expr);
    c.kind = kind;
    c.footer = footer;
    c.print = print;
    c.printExpr = QLatin1String(printExpr);
    return c;
}
}  // namespace

ReportSpec RechargeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("hyjf JOIN hyxx ON hyjf.hykh = hyxx.hykh");
    s.columns = {
        col("会员卡号", "hyxx.hykh", C::Text, C::CountLabel, C::Printed),
        col("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        col("会员卡类型", "hyxx.klxmc", C::Text, C::NoFooter, C::Printed),
        col("会员卡级别", "hyxx.kmc", C::Text, C::NoFooter, C::Available),
        col("交费日期", "hyjf.jfrq", C::DateTime, C::SumLabel, C::Printed),
        col("交费金额", "hyjf.jfje", C::Money, C::Sum, C::Printed),
        col("实际存入", "hyjf.sjjf", C::Money, C::Sum, C::Available),
        col("操作员", "hyjf.czy", C::Text, C::NoFooter, C::Available),
        col("备注", "hyjf.qtbz", C::Text, C::NoFooter, C::Available),
    };
    s.printOrder = {0, 1, 4, 5, 2, 3, 6, 7, 8};
    return s;
}

ReportSpec ExchangeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text =
        QStringLiteral("dhspjl JOIN hyxx ON dhspjl.hykh = hyxx.hykh LEFT JOIN dhsp ON dhspjl.spbh = dhsp.id");
    s.columns = {
        col("会员卡号", "hyxx.hykh", C::Text, C::CountLabel, C::Printed),
        col("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        col("商品名称", "dhsp.spmc", C::Text, C::NoFooter, C::Printed),
        col("兑换日期", "dhspjl.dhrq", C::DateTime, C::NoFooter, C::Printed),
        col("数量", "dhspjl.sl", C::Number, C::NoFooter, C::Available),
        col("兑换积分", "dhspjl.dhjf", C::Number, C::NoFooter, C::Printed),
        col("操作员", "dhspjl.gly", C::Text, C::NoFooter, C::Available),
    };
    s.printOrder = {0, 1, 3, 2, 5, 4, 6};
    return s;
}

KeptFilter RechargeFilter(const RechargeFilterInput& in)
{
    FilterBuilder b;
    b.eqUnlessFirst(QStringLiteral("hyxx.klxmc"), in.cardType, in.cardTypeIndex);
    b.eqUnlessFirst(QStringLiteral("hyjf.czy"), in.operatorName, in.operatorIndex);
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), in.cardNo);
    b.wholeDays(QStringLiteral("hyjf.jfrq"), in.from, in.to);
    b.headerText(QStringLiteral("会员卡类型：") + in.cardType + QStringLiteral("  充值时间：") + DateText(in.from) +
                 QStringLiteral("至") + DateText(in.to));
    return b.take();
}

KeptFilter ExchangeFilter(const QString& cardNo, const QDate& from, const QDate& to)
{
    FilterBuilder b;
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), cardNo);
    b.wholeDays(QStringLiteral("dhspjl.dhrq"), from, to);
    b.headerText(QStringLiteral("兑换日期：") + DateText(from) + QStringLiteral("至") + DateText(to));
    return b.take();
}
