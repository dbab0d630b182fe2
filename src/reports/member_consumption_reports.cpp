/*
 * Defines the member consumption reports as ReportSpecs, each a table source plus a column list.
 * It also builds the KeptFilter that picks each report's rows, either from a
 * ConsumptionFilterInput or from plain arguments. Each filter function pushes conditions into a
 * FilterBuilder, attaches a header text for printing and takes the result. The totals filter also
 * supplies the grouping its aggregate columns need. The last-consumption report uses one subquery
 * both as a column and in its filter.
 */
#include "reports/member_consumption_reports.h"

#include "data/formats.h"

namespace {
// The card type text goes in as chosen, "所有类型" included, followed by the period from ReportDates.
QString periodText(const ConsumptionFilterInput& in)
{
    return QStringLiteral("会员卡类型：") + in.cardType + QStringLiteral("  消费时间：") +
           ReportDates::PeriodText(in.from, in.to);
}

// A member's latest consumption over all of them, read from the member's end of
// the (hykh, xfrq) index; NULL for a member who never consumed.
const char* const kLatest = "(SELECT max(xfxx.xfrq) FROM xfxx WHERE xfxx.hykh = hyxx.hykh)";

// Names every non-aggregate column of MemberTotalsSpec, so a plain column added there must be
// added here too.
const char* const kTotalsGroup = "xfxx.hykh, hyxx.hyxm, hyxx.yddh, hyxx.jrrq, hyxx.klxmc, hyxx.kmc, hyxx.hyjf";
}  // namespace

ReportSpec ConsumptionSummarySpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Two tables joined by the fixed condition, so a consumption whose card number has no member
    // row drops out.
    s.source.text = QStringLiteral("hyxx AS a, xfxx AS b");
    s.fixedTail = QStringLiteral("a.hykh = b.hykh");
    s.columns = {
        MakeColumn("会员卡号", "a.hykh", C::Text, C::CountLabel, C::Printed),
        MakeColumn("会员姓名", "a.hyxm", C::Text, C::RowCount, C::Printed),
        MakeColumn("会员卡类型", "a.klxmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员卡级别", "a.kmc", C::Text, C::NoFooter, C::Available),
        MakeColumn("消费日期", "b.xfrq", C::DateTime, C::SumLabel, C::Printed),
        // Money, or uses for a count card: the column holds either.
        MakeColumn("消费金额次数", "b.xfje", C::Money, C::Sum, C::Printed),
        MakeColumn("所得积分", "b.sdjf", C::Number, C::Sum, C::Available),
        MakeColumn("现金", "b.xj", C::Money, C::Sum, C::Available),
        MakeColumn("储值卡", "b.czk", C::Money, C::Sum, C::Available),
        MakeColumn("信用卡", "b.xyk", C::Money, C::Sum, C::Available),
        MakeColumn("代金券", "b.djq", C::Money, C::Sum, C::Available),
        MakeColumn("操作员", "b.czy", C::Text, C::NoFooter, C::Available),
        MakeColumn("备注", "b.bz", C::Text, C::NoFooter, C::Available),
        MakeColumn("消费单号", "b.id"),
    };
    // Lists each of the fourteen indexes once, with the five Printed columns first;
    // kSummaryConsumptionId must stay the index of the last column, b.id.
    s.printOrder = {0, 1, 4, 5, 2, 7, 8, 9, 10, 3, 6, 11, 12, 13};
    return s;
}

ReportSpec ConsumptionGoodsSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Lines of goods since deleted drop out.
    s.source.text = QStringLiteral("xfsp AS a JOIN sp AS b ON a.spid = b.id");
    s.columns = {
        MakeColumn("商品名称", "b.spmc", C::Text, C::SumLabel),
        MakeColumn("单价", "a.dj", C::Money, C::Sum),
        MakeColumn("数量", "a.sl", C::Number, C::Sum),
        MakeColumn("折扣率", "a.dzl", C::Number),
        MakeColumn("折后单价", "a.zhje", C::Money),
        MakeColumn("合计金额", "a.hjje", C::Money, C::Sum),
    };
    return s;
}

ReportSpec GoodsLineDetailSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // The left joins keep goods lines whose goods or category no longer exist, with an empty name
    // and category; the inner joins drop lines whose member or consumption is gone.
    s.source.text = QStringLiteral(
        "xfsp LEFT JOIN sp ON xfsp.spid = sp.id JOIN hyxx ON xfsp.hykh = hyxx.hykh "
        "JOIN xfxx ON xfsp.xfid = xfxx.id LEFT JOIN lb ON sp.lbid = lb.id");
    s.columns = {
        MakeColumn("消费日期", "xfxx.xfrq", C::DateTime, C::CountLabel, C::Printed),
        MakeColumn("会员卡号", "hyxx.hykh", C::Text, C::RowCount, C::Printed),
        MakeColumn("会员姓名", "hyxx.hyxm", C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员卡类型", "hyxx.klxmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("联系电话", "hyxx.yddh", C::Text, C::NoFooter, C::Available),
        MakeColumn("商品编号", "xfsp.spid", C::Text, C::NoFooter, C::Available, "商品编码"),
        MakeColumn("商品名称", "sp.spmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("所属类别", "lb.lbmc", C::Text, C::NoFooter, C::Available),
        MakeColumn("单位", "sp.dw", C::Text, C::SumLabel, C::Available),
        MakeColumn("单价", "xfsp.dj", C::Money, C::Sum, C::Available),
        MakeColumn("数量", "xfsp.sl", C::Number, C::Sum, C::Printed, "商品数量"),
        MakeColumn("折扣率", "xfsp.dzl", C::Number, C::NoFooter, C::Available),
        MakeColumn("折合单价", "xfsp.zhje", C::Money, C::Sum, C::Available),
        MakeColumn("合计金额", "xfsp.hjje", C::Money, C::Sum, C::Available),
        MakeColumn("操作员", "xfxx.czy", C::Text, C::NoFooter, C::Available),
    };
    // Lists each of the fifteen indexes once, with the six Printed columns first.
    s.printOrder = {0, 1, 2, 3, 6, 10, 4, 5, 7, 8, 9, 11, 12, 13, 14};
    return s;
}

ReportSpec MemberTotalsSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // An inner join, so consumptions of deleted members are not counted.
    s.source.text = QStringLiteral("xfxx JOIN hyxx ON xfxx.hykh = hyxx.hykh");
    // 消费次数 is count(*) over the joined rows, that is, the member's consumptions in the period.
    s.columns = {
        MakeColumn("会员卡号", "xfxx.hykh", C::Text, C::CountLabel, C::Printed),
        MakeColumn("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        MakeColumn("联系电话", "hyxx.yddh", C::Text, C::NoFooter, C::Printed),
        MakeColumn("加入日期", "hyxx.jrrq", C::Date, C::SumLabel, C::Printed),
        MakeColumn("会员卡类型", "hyxx.klxmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员卡级别", "hyxx.kmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员积分", "hyxx.hyjf", C::Number, C::Sum, C::Available),
        MakeColumn("消费次数", "count(*)", C::Number, C::NoFooter, C::Available),
        MakeColumn("消费金额次数", "sum(xfxx.xfje)", C::Money, C::Sum, C::Available),
        MakeColumn("现金", "sum(xfxx.xj)", C::Money, C::Sum, C::Available),
        MakeColumn("储值卡", "sum(xfxx.czk)", C::Money, C::Sum, C::Available),
        MakeColumn("信用卡", "sum(xfxx.xyk)", C::Money, C::Sum, C::Available),
        MakeColumn("代金券", "sum(xfxx.djq)", C::Money, C::Sum, C::Available),
    };
    return s;
}

ReportSpec LastConsumptionSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Starts from the members, so each member appears once and the latest time comes from kLatest.
    s.source.text = QStringLiteral("hyxx");
    s.columns = {
        MakeColumn("会员卡号", "hyxx.hykh", C::Text, C::CountLabel, C::Printed),
        MakeColumn("加入日期", "hyxx.jrrq", C::Date, C::NoFooter, C::Printed),
        MakeColumn("会员姓名", "hyxx.hyxm", C::Text, C::RowCount, C::Printed),
        MakeColumn("会员卡类型", "hyxx.klxmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("会员卡级别", "hyxx.kmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("最后消费时间", kLatest, C::DateTime, C::NoFooter, C::Printed),
        MakeColumn("会员证件类型", "hyxx.zjlx", C::Text, C::NoFooter, C::Available, "证件类型"),
        MakeColumn("会员证件号码", "hyxx.zjhm", C::Text, C::NoFooter, C::Available, "证件号码"),
        MakeColumn("会员积分", "hyxx.hyjf", C::Number, C::Sum, C::Available),
        MakeColumn("累计消费", "hyxx.hyje", C::Money, C::Sum, C::Available),
        MakeColumn("卡内余额次数", "hyxx.knje", C::Money, C::Sum, C::NotOffered),
        MakeColumn("联系电话", "hyxx.yddh", C::Text, C::NoFooter, C::Available),
        MakeColumn("出生日期", "hyxx.csrq", C::Date, C::NoFooter, C::Available),
        MakeColumn("单位职业", "hyxx.dwzy", C::Text, C::NoFooter, C::Available),
        MakeColumn("电子邮件", "hyxx.dzyj", C::Text, C::NoFooter, C::Available),
    };
    return s;
}

KeptFilter ConsumptionSummaryFilter(const ConsumptionFilterInput& in)
{
    FilterBuilder b;
    // Card type and operator go in with their combo index, where index 0 is the catch-all entry.
    b.eqUnlessFirst(QStringLiteral("a.klxmc"), in.cardType, in.cardTypeIndex);
    b.eqUnlessFirst(QStringLiteral("b.czy"), in.operatorName, in.operatorIndex);
    b.eqTrimmed(QStringLiteral("a.hykh"), in.cardNo);
    b.wholeDays(QStringLiteral("b.xfrq"), in.from, in.to);
    b.headerText(periodText(in));
    return b.take();
}

KeptFilter ConsumptionGoodsFilter(const QString& consumptionId)
{
    FilterBuilder b;
    // An exact match on the consumption number taken from the summary row.
    b.eq(QStringLiteral("a.xfid"), consumptionId);
    return b.take();
}

KeptFilter GoodsLineDetailFilter(const ConsumptionFilterInput& in)
{
    FilterBuilder b;
    b.eqUnlessFirst(QStringLiteral("hyxx.klxmc"), in.cardType, in.cardTypeIndex);
    b.eqUnlessFirst(QStringLiteral("xfxx.czy"), in.operatorName, in.operatorIndex);
    // For goods without a category the left join leaves lb.lbmc NULL, and SQL equality never
    // matches NULL, so such lines appear only when no category condition is applied.
    b.eqUnlessFirst(QStringLiteral("lb.lbmc"), in.category, in.categoryIndex);
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), in.cardNo);
    b.eqTrimmed(QStringLiteral("sp.spmc"), in.goodsName);
    b.wholeDays(QStringLiteral("xfxx.xfrq"), in.from, in.to);
    b.headerText(periodText(in));
    return b.take();
}

KeptFilter MemberTotalsFilter(const ConsumptionFilterInput& in)
{
    FilterBuilder b;
    b.eqUnlessFirst(QStringLiteral("hyxx.klxmc"), in.cardType, in.cardTypeIndex);
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), in.cardNo);
    // The date range limits which consumptions are counted and summed, while 会员积分 is the member's
    // current stored figure.
    b.wholeDays(QStringLiteral("xfxx.xfrq"), in.from, in.to);
    b.headerText(periodText(in));
    // Grouping by kTotalsGroup turns count(*) and the sums into per-member figures.
    return b.take(QLatin1String(kTotalsGroup));
}

// With today as day D, 30 days gives D - 29 and 0 days gives tomorrow; the qint64 cast keeps 1 -
// days from overflowing int for extreme inputs.
QDate LastConsumptionCutOff(int days, const QDate& today) { return today.addDays(1 - qint64(days)); }

KeptFilter LastConsumptionFilter(int days, const QDate& today, const QString& cardNo)
{
    FilterBuilder b;
    // Members whose latest consumption is before the cut-off; one who never
    // consumed has none and is not listed. Bound as a bare date: a date-only
    // value on the cut-off day is not before it.
    b.fragment(QLatin1String(kLatest) + QStringLiteral(" < ?"), {DateText(LastConsumptionCutOff(days, today))});
    b.eqTrimmed(QStringLiteral("hyxx.hykh"), cardNo);
    // The header shows the day count as entered, not the cut-off date.
    b.headerText(QStringLiteral("最后消费日期超过") + QString::number(days) + QStringLiteral("天的会员"));
    return b.take();
}
