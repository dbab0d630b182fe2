/*
 * Describes two report lists and builds their filters. RechargeSpec and ExchangeSpec each give a
 * joined source, the columns with their footers and print roles, and the order in which the
 * printout offers the columns. RechargeFilter and ExchangeFilter turn the values of the filter
 * controls into a KeptFilter of bound conditions, plus the header text printed above the list. A
 * form builds its list view from a spec once, then passes a new filter to it on each query.
 */
#include "reports/recharge_exchange_reports.h"

#include "data/formats.h"

ReportSpec RechargeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("hyjf JOIN hyxx ON hyjf.hykh = hyxx.hykh");
    s.columns = {
        MakeColumn("会员卡号", "hyxx.hykh", C::Text, C::CountLabel, C::Printed),
        MakeColumn("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        MakeColumn("会员卡类型", "hyxx.klxmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员卡级别", "hyxx.kmc", C::Text, C::NoFooter, C::Available),
        MakeColumn("交费日期", "hyjf.jfrq", C::DateTime, C::SumLabel, C::Printed),
        MakeColumn("交费金额", "hyjf.jfje", C::Money, C::Sum, C::Printed),
        MakeColumn("实际存入", "hyjf.sjjf", C::Money, C::Sum, C::Available),
        MakeColumn("操作员", "hyjf.czy", C::Text, C::NoFooter, C::Available),
        MakeColumn("备注", "hyjf.qtbz", C::Text, C::NoFooter, C::Available),
    };
    // Printed captions come out as card number, name, payment date, amount and card type, in that
    // order. Card level and the other Available columns follow them.
    s.printOrder = {0, 1, 4, 5, 2, 3, 6, 7, 8};
    return s;
}

ReportSpec ExchangeSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // The LEFT JOIN keeps exchange records whose goods id matches no dhsp row, and their goods
    // name reads as null.
    s.source.text =
        QStringLiteral("dhspjl JOIN hyxx ON dhspjl.hykh = hyxx.hykh LEFT JOIN dhsp ON dhspjl.spbh = dhsp.id");
    s.columns = {
        MakeColumn("会员卡号", "hyxx.hykh", C::Text, C::CountLabel, C::Printed),
        MakeColumn("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        MakeColumn("商品名称", "dhsp.spmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("兑换日期", "dhspjl.dhrq", C::DateTime, C::NoFooter, C::Printed),
        MakeColumn("数量", "dhspjl.sl", C::Number, C::NoFooter, C::Available),
        MakeColumn("兑换积分", "dhspjl.dhjf", C::Number, C::NoFooter, C::Printed),
        MakeColumn("操作员", "dhspjl.gly", C::Text, C::NoFooter, C::Available),
    };
    // Printed captions come out as card number, name, exchange date, goods name and points.
    // Quantity and operator are offered as available.
    s.printOrder = {0, 1, 3, 2, 5, 4, 6};
    return s;
}

KeptFilter RechargeFilter(const RechargeFilterInput& in)
{
    FilterBuilder b;
    // A combo at index 0 adds no condition, so the first entry of each combo leaves that column
    // unfiltered.
    b.eqUnlessFirst(QStringLiteral("hyxx.klxmc"), in.cardType, in.cardTypeIndex);
    b.eqUnlessFirst(QStringLiteral("hyjf.czy"), in.operatorName, in.operatorIndex);
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), in.cardNo);
    // The end day is included whole, because the upper bound is the start of the following day.
    b.wholeDays(QStringLiteral("hyjf.jfrq"), in.from, in.to);
    // The combo's current text goes into the header even when its first entry is chosen, so the
    // header then names that entry.
    b.headerText(QStringLiteral("会员卡类型：") + in.cardType + QStringLiteral("  充值时间：") +
                 ReportDates::PeriodText(in.from, in.to));
    return b.take();
}

KeptFilter ExchangeFilter(const QString& cardNo, const QDate& from, const QDate& to)
{
    FilterBuilder b;
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), cardNo);
    b.wholeDays(QStringLiteral("dhspjl.dhrq"), from, to);
    b.headerText(QStringLiteral("兑换日期：") + ReportDates::PeriodText(from, to));
    return b.take();
}
