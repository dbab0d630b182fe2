/*
 * Describes the member situation report over hyxx: its columns and print order, the filter and
 * header built from the simple query's controls, and the per-value counts behind the chart.
 * MemberSituationFilter and MemberSituationHeader read the same MemberSituationInput. MemberCounts
 * chooses its grouping column by the choice's position in MemberChartChoices, so that list and the
 * columns array inside MemberCounts must stay in the same order.
 */
#include "reports/member_situation_reports.h"

#include <QSqlQuery>

#include "data/data_module.h"
#include "data/formats.h"

ReportSpec MemberSituationSpec()
{
    using C = ReportColumn;
    ReportSpec s;
    s.source.text = QStringLiteral("hyxx");
    s.columns = {
        MakeColumn("会员卡号", "hykh", C::Text, C::CountLabel, C::Printed),                   // 0
        MakeColumn("加入日期", "jrrq", C::Date, C::RowCount, C::Printed),                     // 1
        MakeColumn("会员姓名", "hyxm", C::Text, C::NoFooter, C::Printed),                     // 2
        MakeColumn("性别", "xb", C::Text, C::NoFooter, C::NotOffered),                        // 3
        MakeColumn("会员卡类型", "klxmc", C::Text, C::NoFooter, C::Printed),                  // 4
        MakeColumn("会员卡级别", "kmc", C::Text, C::NoFooter, C::Available),                  // 5
        MakeColumn("会员联系地址", "lxdz", C::Text, C::NoFooter, C::Available),               // 6
        MakeColumn("其他信息", "qtxx", C::Text, C::SumLabel, C::Available),                   // 7
        MakeColumn("会员积分", "hyjf", C::Number, C::Sum, C::Available),                      // 8
        MakeColumn("累计消费", "hyje", C::Money, C::Sum, C::Available, "累计金额"),           // 9
        MakeColumn("卡内余额/次数", "knje", C::Money, C::Sum, C::Available, "卡内余额次数"),  // 10
        MakeColumn("联系电话", "yddh", C::Text, C::NoFooter, C::Printed),                     // 11
        MakeColumn("会员证件类型", "zjlx", C::Text, C::NoFooter, C::Available, "证件类型"),   // 12
        MakeColumn("会员证件号码", "zjhm", C::Text, C::NoFooter, C::Available, "证件号码"),   // 13
        MakeColumn("出生日期", "csrq", C::Date, C::NoFooter, C::Available),                   // 14
        MakeColumn("单位职业", "dwzy", C::Text, C::NoFooter, C::Available, "职业单位"),       // 15
        MakeColumn("电子邮件", "dzyj", C::Text, C::NoFooter, C::Available),                   // 16
    };
    // Indices refer to the numbered columns above. Card number, name and phone print first, and 性别
    // (3) prints last. Each of the 17 indices appears exactly once.
    s.printOrder = {0, 2, 11, 1, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 12, 13, 3};
    return s;
}

KeptFilter MemberSituationFilter(const MemberSituationInput& in)
{
    FilterBuilder b;
    // Card type and level hand the builder both the combo text and its index. Card number and join
    // dates come from their own controls.
    b.eqUnlessFirst(QStringLiteral("klxmc"), in.cardType, in.cardTypeIndex);
    b.eqUnlessFirst(QStringLiteral("kmc"), in.level, in.levelIndex);
    b.eqTrimmed(QStringLiteral("hykh"), in.cardNo);
    b.wholeDays(QStringLiteral("jrrq"), in.from, in.to);
    b.headerText(MemberSituationHeader(in));
    return b.take();
}

QString MemberSituationHeader(const MemberSituationInput& in)
{
    return QStringLiteral("会员卡类型：") + in.cardType + QStringLiteral("  会员卡名称：") + in.level +
           QStringLiteral("  加入时间：") + ReportDates::PeriodText(in.from, in.to);
}

QStringList MemberChartChoices()
{
    return {QStringLiteral("按会员等级"), QStringLiteral("按出生日期"), QStringLiteral("按会员卡类型"),
            QStringLiteral("按职业单位")};
}

QList<std::pair<QString, qint64>> MemberCounts(const QString& choice)
{
    static const char* const columns[] = {"kmc", "csrq", "klxmc", "dwzy"};
    // The choice is trimmed and matched by position. For example, "按出生日期" is index 1 and groups by
    // csrq. An unknown choice gives -1 and returns before any query runs.
    const int i = MemberChartChoices().indexOf(choice.trimmed());
    QList<std::pair<QString, qint64>> out;
    if (i < 0)
        return out;
    // Empty and missing values make one bar with an empty label.
    const QString value = QStringLiteral("NULLIF(%1, '')").arg(QLatin1String(columns[i]));
    QSqlQuery q;
    // Groups by the same NULLIF expression it selects, e.g. SELECT count(*) AS sl, NULLIF(kmc, '')
    // AS gy FROM hyxx GROUP BY NULLIF(kmc, ''). There is no ORDER BY, so bars come in whatever
    // order the database returns.
    DataModule5->OpenSql(QStringLiteral("SELECT count(*) AS sl, ") + value + QStringLiteral(" AS gy FROM hyxx GROUP BY ") +
                             value,
                         {}, q);
    while (q.next())
        out.append({q.value(1).toString(), q.value(0).toLongLong()});
    return out;
}
