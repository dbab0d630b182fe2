// Every statement that the everyday actions run must answer from an index: the
// member, consumption, goods-line, reminder and points tables reach millions of rows
// in a shop that has run for years. The statements are caught as the program runs
// them (with their values, so LIKE prefixes plan as they do in use) and each one's
// plan is read back.
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>

#include "app/clock.h"
#include "checkout_fixture.h"
#include "consumption/basket.h"
#include "consumption/checkout_engine.h"
#include "consumption/member_lookup.h"
#include "members/member_store.h"
#include "reminders/reminder_model.h"
#include "reports/commission_reports.h"
#include "reports/goods_reports.h"
#include "reports/handover_reports.h"
#include "reports/totals_engine.h"
#include "shell/startup_tasks.h"

using namespace fixture;

namespace {

sqlite3* Handle()
{
    const QVariant v = DataModule5->Connection().driver()->handle();
    return v.isValid() ? *static_cast<sqlite3* const*>(v.data()) : nullptr;
}

int Collect(unsigned, void* context, void* p, void*)
{
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (sql) {
        static_cast<QStringList*>(context)->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

// Tables small by nature (settings, rules, catalogues of a few rows, this counter's basket).
const QStringList kSmallTables = {"Njfsz", "jf",     "jfje",     "czk",  "zkk",  "lb",  "gly", "qx",
                                  "tempxf", "tempsp", "tempygtc", "mrtx", "srtx", "ygxx", "tssp", "CONSTANT ROW"};

}  // namespace

class QueryPlanTest : public CheckoutTest {
protected:
    // The statements fn runs, in order, with their bound values written in.
    QStringList statementsOf(const std::function<void()>& fn)
    {
        QStringList seen;
        sqlite3* db = Handle();
        EXPECT_NE(db, nullptr);
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Collect, &seen);
        fn();
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        return seen;
    }

    QStringList planOf(const QString& sql)
    {
        QSqlQuery q(DataModule5->Connection());
        QStringList lines;
        if (q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            while (q.next())
                lines << q.value(3).toString();
        return lines;
    }

    // The table behind a name of a plan line: an alias given in the statement, or the name itself.
    static QString tableOf(const QString& name, const QString& sql)
    {
        const QRegularExpression alias(QStringLiteral("(?:FROM|JOIN)\\s+(\\w+)\\s+(?:AS\\s+)?") + name +
                                           QStringLiteral("\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
        const auto m = alias.match(sql);
        return m.hasMatch() ? m.captured(1) : name;
    }

    // Each statement's plan lines that read a table of unbounded size whole.
    QStringList fullScans(const QStringList& statements)
    {
        static const QRegularExpression scan(QStringLiteral("^SCAN (CONSTANT ROW|\\w+)"));
        QStringList found;
        for (const QString& sql : statements)
            for (const QString& line : planOf(sql)) {
                const auto m = scan.match(line);
                if (m.hasMatch() && !kSmallTables.contains(tableOf(m.captured(1), sql), Qt::CaseInsensitive))
                    found << line + QStringLiteral("   <- ") + sql;
            }
        return found;
    }
};

TEST_F(QueryPlanTest, EverydayActionsReadNoLargeTableWhole)
{
    exec(QStringLiteral("INSERT INTO tx (hykh, txfs, txsj) VALUES (?, ?, ?)"), {kDiscountCard, 3, QStringLiteral("14")});
    exec(QStringLiteral("UPDATE hyczk SET jzzt = 1, jzrq = ? WHERE hykh = ?"), {QStringLiteral("2026-01-01"), kStoredCard});
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq) VALUES (?, ?, 10, ?)"),
         {QStringLiteral("2026121310001"), kDiscountCard, QStringLiteral("2026-12-13 09:00:00")});
    exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl) VALUES (?, ?, ?, 3.5, 1)"),
         {QStringLiteral("2026121310001"), kDiscountCard, kCola});

    struct Case {
        const char* action;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"card lookup with its history",
         [] {
             FindMember(kDiscountCard);
             FindMember(QStringLiteral("张三"));
             MemberHistory(kDiscountCard);
             ConsumptionGoods(QStringLiteral("2026121310001"));
             MemberRateOf(kDiscountCard);
         }},
        {"checkout of a discount card",
         [this] {
             addLine(kDiscountCard, kCola, 2);
             CheckoutEngine().settle(inputFor(kDiscountCard), std::nullopt);
         }},
        {"checkout of a stored-value card",
         [this] {
             addLine(kStoredCard, kCola, 1);
             CheckoutEngine().settle(inputFor(kStoredCard), std::nullopt);
         }},
        {"member searches",
         [] {
             for (const QString& text : {QStringLiteral("A0"), QStringLiteral("张")}) {
                 const MemberQuery mq = MemberSearchQuery(text);
                 QSqlQuery q;
                 DataModule5->OpenSql(MemberListSql(mq), mq.values, q);
             }
         }},
        {"goods searches",
         [] {
             QSqlQuery q;
             NameOrCodeSearch(QStringLiteral("69"), q);
             NameOrCodeSearch(QStringLiteral("可乐"), q);
         }},
        {"due today",
         [] {
             DueTodayService s;
             s.recompute(Today());
             QSqlQuery q;
             s.openDueList(q);
         }},
        {"expiry pass", [] { MarkExpiredCards(Today()); }},
    };
    for (const Case& c : cases) {
        const QStringList statements = statementsOf(c.run);
        EXPECT_FALSE(statements.isEmpty()) << c.action;
        const QStringList scans = fullScans(statements);
        EXPECT_TRUE(scans.isEmpty()) << c.action << ":\n" << scans.join('\n').toStdString();
    }
}

// The history comes in its shown order straight from the index, without a sort.
TEST_F(QueryPlanTest, HistoryAndDueListNeedNoSort)
{
    QStringList statements = statementsOf([] { MemberHistory(kDiscountCard); });
    statements << DueTodayService::dueListSql();
    for (const QString& sql : statements)
        EXPECT_FALSE(planOf(sql).join('\n').contains(QStringLiteral("TEMP B-TREE"))) << sql.toStdString();
}

// The reports of a period answer from the indexes on their date, number and
// key columns (the stock list reads the catalogue whole by its nature).
TEST_F(QueryPlanTest, PeriodReportsReadNoLargeTableWhole)
{
    const QDate from(2026, 12, 1), to(2026, 12, 14);
    GoodsFilterInput in;
    in.from = from;
    in.to = to;
    const QDateTime start(from, QTime(0, 0)), end(to, QTime(18, 0));
    const std::pair<ReportSpec, KeptFilter> lists[] = {
        {OverallGoodsLinesSpec(), OverallGoodsLinesFilter(QStringLiteral("admin"), 1, from, to)},
        {OverallRechargeSpec(), OverallRechargeFilter(QString(), 0, from, to)},
        {HandoverConsumptionSpec(), HandoverFilter(QStringLiteral("xfxx.xfrq"), start, end)},
        {HandoverRechargeSpec(), HandoverFilter(QStringLiteral("hyjf.jfrq"), start, end)},
        {GoodsSummarySpec(), GoodsSummaryFilter(in)},
        {GoodsLinesSpec(), GoodsLinesFilter(in)},
        {CategorySummarySpec(), CategorySummaryFilter(in)},
        {StockMovementSpec(), StockMovementFilter(in)},
        {CommissionSummarySpec(), CommissionSummaryFilter(std::nullopt, from, to)},
        {CommissionDetailSpec(), CommissionDetailFilter(1, QStringLiteral("王五"), from, to)},
    };
    for (const auto& [definition, filter] : lists) {
        const QStringList statements = statementsOf([&] {
            // As the list view runs them: the footers are summed from the rows.
            const Sql s = definition.listStatement(filter);
            QSqlQuery q;
            DataModule5->OpenSql(s.text, s.values, q);
        });
        const QStringList scans = fullScans(statements);
        EXPECT_TRUE(scans.isEmpty()) << scans.join('\n').toStdString();
    }
    const QStringList totals = statementsOf([&] {
        Totals t;
        ComputeTotals(TotalsBounds::WholeDays(from, to, QStringLiteral("admin")), t);
        ComputeTotals(TotalsBounds::Window(start, end), t);
    });
    EXPECT_EQ(totals.size(), 4);
    EXPECT_TRUE(fullScans(totals).isEmpty()) << fullScans(totals).join('\n').toStdString();
}
