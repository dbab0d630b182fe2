/*
 * Defines the goods consumption and stock reports as ReportSpecs, with matching KeptFilter
 * builders that read a GoodsFilterInput. The per-goods and per-category summaries select
 * consumption lines by a range of consumption numbers derived from the period. The goods-lines and
 * stock-movement reports filter a date column over whole days, and the stock list has no period at
 * all. The goods-lines spec is the one in handover_reports, so it changes whenever that report's
 * spec changes.
 */
#include "reports/goods_reports.h"

#include "data/formats.h"
#include "reports/handover_reports.h"

namespace {
QString Period(const GoodsFilterInput& in)
{
    return ReportDates::PeriodText(in.from, in.to);
}
}  // namespace

std::pair<QString, QString> ConsumptionNumberRange(const QDate& from, const QDate& to)
{
    // The low bound is the from day's yyyyMMdd plus 00000. The high bound is built the same way
    // from DayAfterText of the to day, so a one-day period spans from that day's digits to the
    // next day's. xfsp.xfid is compared against these bounds as text, with no date column
    // involved.
    const QString tail = QStringLiteral("00000");
    return {from.toString(QStringLiteral("yyyyMMdd")) + tail, DayAfterText(to, QStringLiteral("yyyyMMdd")) + tail};
}

ReportSpec GoodsSummarySpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Lines of deleted goods, or of goods without a category, drop out.
    s.source.text = QStringLiteral("xfsp INNER JOIN sp ON xfsp.spid = sp.id INNER JOIN lb ON sp.lbid = lb.id");
    // Always grouped: a printout before any query still gives one row per goods.
    s.groupBy = QStringLiteral("xfsp.spid, sp.spmc, sp.dw, sp.dj, lb.lbmc");
    // sp.dw, sp.dj and lb.lbmc appear as plain columns, which works only because they are in the
    // grouping with xfsp.spid.
    s.columns = {
        MakeColumn("商品编号", "xfsp.spid", C::Text, C::SumLabel, C::Printed),
        MakeColumn("商品名称", "sp.spmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("单位", "sp.dw", C::Text, C::NoFooter, C::Available),
        MakeColumn("单价", "sp.dj", C::Money, C::NoFooter, C::Available),
        MakeColumn("消费数量", "sum(xfsp.sl)", C::Number, C::Sum, C::Printed),
        MakeColumn("合计金额", "sum(xfsp.hjje)", C::Money, C::Sum, C::Printed),
        MakeColumn("所属类别", "lb.lbmc", C::Text, C::NoFooter, C::Printed),
    };
    // The Printed columns come first, followed by the two Available ones, 单位 and 单价.
    s.printOrder = {0, 1, 4, 5, 6, 2, 3};
    return s;
}

ReportSpec GoodsLinesSpec() { return OverallGoodsLinesSpec(); }

ReportSpec CategorySummarySpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Lines whose goods or category are gone sum under an empty name.
    s.source.text = QStringLiteral("xfsp LEFT JOIN sp ON xfsp.spid = sp.id LEFT JOIN lb ON sp.lbid = lb.id");
    // Grouping by name alone sums different categories that share a name, and puts every line with
    // a missing category into one row.
    s.groupBy = QStringLiteral("lb.lbmc");
    s.columns = {
        MakeColumn("类别名称", "lb.lbmc", C::Text, C::SumLabel),
        MakeColumn("合计金额", "sum(xfsp.hjje)", C::Money, C::Sum),
    };
    return s;
}

KeptFilter GoodsSummaryFilter(const GoodsFilterInput& in)
{
    FilterBuilder b;
    // Category, goods name and the consumption-number range all narrow the same grouped query; the
    // header shows the category text even when it is 所有类别.
    b.eqUnlessFirst(QStringLiteral("lb.lbmc"), in.category, in.categoryIndex);
    b.eqTrimmed(QStringLiteral("sp.spmc"), in.goodsName);
    const auto [low, high] = ConsumptionNumberRange(in.from, in.to);
    b.textRange(QStringLiteral("xfsp.xfid"), low, high);
    b.headerText(QStringLiteral("商品类别：") + in.category + QStringLiteral("  统计日期：") + Period(in));
    // The grouping goes to take() with the filter, as in CategorySummaryFilter; the lines and
    // stock filters pass none.
    return b.take(GoodsSummarySpec().groupBy);
}

KeptFilter GoodsLinesFilter(const GoodsFilterInput& in)
{
    FilterBuilder b;
    b.eqUnlessFirst(QStringLiteral("lb.lbmc"), in.category, in.categoryIndex);
    b.eqUnlessFirst(QStringLiteral("xfxx.czy"), in.operatorName, in.operatorIndex);
    b.eqTrimmed(QStringLiteral("sp.spmc"), in.goodsName);
    // The lines report joins xfxx, so it filters on the consumption date itself instead of the
    // number range.
    b.wholeDays(QStringLiteral("xfxx.xfrq"), in.from, in.to);
    b.headerText(QStringLiteral("商品类别：") + in.category + QStringLiteral("  统计日期：") + Period(in));
    return b.take();
}

KeptFilter CategorySummaryFilter(const GoodsFilterInput& in)
{
    FilterBuilder b;
    b.eqUnlessFirst(QStringLiteral("lb.lbmc"), in.category, in.categoryIndex);
    b.eqTrimmed(QStringLiteral("sp.spmc"), in.goodsName);
    const auto [low, high] = ConsumptionNumberRange(in.from, in.to);
    b.textRange(QStringLiteral("xfsp.xfid"), low, high);
    b.headerText(QStringLiteral("统计日期：") + Period(in));
    return b.take(CategorySummarySpec().groupBy);
}

ReportSpec StockSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("sp INNER JOIN lb ON sp.lbid = lb.id");
    s.columns = {
        MakeColumn("编号", "sp.id", C::Text, C::SumLabel, C::Printed, "商品编号"),
        MakeColumn("商品名称", "sp.spmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("单位", "sp.dw", C::Text, C::NoFooter, C::Available),
        MakeColumn("预售单价", "sp.dj", C::Money, C::NoFooter, C::Available),
        MakeColumn("进货单价", "sp.jhdj", C::Money, C::NoFooter, C::Available),
        MakeColumn("数量", "sp.sl", C::Number, C::Sum, C::Printed, "商品数量"),
        MakeColumn("库存总价", "sp.sl*sp.jhdj", C::Money, C::Sum, C::Printed),
        MakeColumn("打折比率", "sp.dzl", C::Number, C::NoFooter, C::Available),
        MakeColumn("类别名称", "lb.lbmc", C::Text, C::NoFooter, C::Printed, "所属类别"),
    };
    // As in the other specs, the Printed columns (编号, 商品名称, 数量, 库存总价, 类别名称) lead and the rest
    // follow in their column order.
    s.printOrder = {0, 1, 5, 6, 8, 2, 3, 4, 7};
    return s;
}

ReportSpec StockMovementSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    // Movements of goods gone from the catalogue drop out; goods without a
    // category show an empty one. Prices are today's catalogue prices.
    s.source.text = QStringLiteral("spjh INNER JOIN sp ON spjh.spid = sp.id LEFT JOIN lb ON sp.lbid = lb.id");
    s.columns = {
        MakeColumn("进货日期", "spjh.rq", C::Date, C::SumLabel, C::Printed),
        MakeColumn("商品编号", "spjh.spid", C::Text, C::NoFooter, C::Printed),
        MakeColumn("商品名称", "sp.spmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("单位", "sp.dw", C::Text, C::NoFooter, C::Available),
        MakeColumn("进价", "sp.jhdj", C::Money, C::NoFooter, C::Printed),
        MakeColumn("售价", "sp.dj", C::Money, C::NoFooter, C::Available, "预售单价"),
        MakeColumn("进货数量", "spjh.sl", C::Number, C::Sum, C::Printed),
        MakeColumn("打折率", "sp.dzl", C::Number, C::NoFooter, C::Available, "折扣率"),
        MakeColumn("进货总价", "spjh.sl*sp.jhdj", C::Money, C::Sum, C::Available),
        MakeColumn("所属类别", "lb.lbmc", C::Text, C::NoFooter, C::Printed),
        MakeColumn("操作员", "spjh.czy", C::Text, C::NoFooter, C::Available),
        MakeColumn("备注", "spjh.bz", C::Text, C::NoFooter, C::Available),
    };
    s.printOrder = {0, 1, 2, 6, 4, 9, 3, 5, 7, 8, 10, 11};
    return s;
}

// Current stock has no period, so only the name and category narrow it, and from and to are not
// read.
KeptFilter StockFilter(const GoodsFilterInput& in)
{
    FilterBuilder b;
    b.eqTrimmed(QStringLiteral("sp.spmc"), in.goodsName);
    b.eqUnlessFirst(QStringLiteral("lb.lbmc"), in.category, in.categoryIndex);
    b.headerText(QStringLiteral("商品类别：：") + in.category);
    return b.take();
}

KeptFilter StockMovementFilter(const GoodsFilterInput& in)
{
    FilterBuilder b;
    b.eqTrimmed(QStringLiteral("sp.spmc"), in.goodsName);
    b.eqUnlessFirst(QStringLiteral("lb.lbmc"), in.category, in.categoryIndex);
    // Movements are narrowed by whole days of spjh.rq, unlike the consumption summaries, which use
    // the number range.
    b.wholeDays(QStringLiteral("spjh.rq"), in.from, in.to);
    b.headerText(QStringLiteral("商品类别：：") + in.category + QStringLiteral(" 统计日期：") + Period(in));
    return b.take();
}
