// The project's benchmark: generates a large shop at each scale asked for, times the
// program's own code for each everyday action (median of repeated runs), and beside
// it the same statements run again through the bare SQLite C API on the same file.
//
//   huiyuan_bench [--scales 0.1,1] [--runs 9] [--dir /tmp/x] [--keep]
//
// Columns: the program's time and the bare statements' time at each scale, the
// growth of the program's time from the first scale to the last, and the ratio of
// the program to the bare statements at the last scale. "(shown)" actions include
// showing the result offscreen; their target is the time itself, not the ratio.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "app/clock.h"
#include "app/prompt.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "consumption/basket.h"
#include "consumption/checkout_dialog.h"
#include "consumption/checkout_engine.h"
#include "consumption/consumption_window.h"
#include "consumption/member_lookup.h"
#include "data/data_module.h"
#include "members/member_list_page.h"
#include "members/member_page.h"
#include "members/member_store.h"
#include "reports/commission_reports.h"
#include "reports/goods_reports.h"
#include "reports/member_consumption_reports.h"
#include "reports/recharge_exchange_reports.h"
#include "reports/report_list_view.h"
#include "reports/totals_engine.h"
#include "reminders/due_today.h"
#include "shell/startup_tasks.h"
#include "shop_generator.h"
#include "sql_trace.h"

#ifndef HUIYUAN_SCHEMA_FILE
#error "HUIYUAN_SCHEMA_FILE must name data/schema.sql"
#endif

namespace {

// Answers every box with its default and counts them: a box during a timed action
// would mean the action did not do what it is timed for.
class QuietPrompt : public Prompt {
public:
    // Every prompt raised through SetPrompts lands here while main's instance is installed;
    // nothing is shown, and the caller carries on with the answer it marked as default.
    PromptAnswer ask(QWidget*, const QString& title, const QString& text, PromptIcon, PromptButtons,
                     PromptAnswer defaultAnswer) override
    {
        // The title and text go to stderr, so a box raised during a timed action is visible in the
        // run's log beside the progress lines.
        std::fprintf(stderr, "message during the benchmark: %s: %s\n", qPrintable(title), qPrintable(text));
        return defaultAnswer;
    }
};

// Measures wall-clock seconds for one call of fn from QElapsedTimer's nanosecond count. Everything
// fn triggers, painting included, falls inside the measurement.
double seconds(const std::function<void()>& fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e9;
}

// Takes the vector by value, so sorting leaves the caller's samples alone. An odd count returns
// the middle value and an even count the mean of the two middle ones: {0.4, 0.1, 0.3, 0.2} sorts
// to 0.1..0.4 and gives 0.25. No samples give 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// main picks the target from this: Database rows are judged by their ratio to the bare statements,
// Shown rows by their own program time at the last scale.
enum class Kind { Database, Shown };

// One line of the final table. Rows outlive each Bench: every scale adds its pair of medians under
// its own key, so growth and ratio can be read from the first and last keys.
struct Row {
    std::string action;
    Kind kind = Kind::Database;
    bool growthTarget = false;  // must not grow past 1.3 from the first scale to the last
    std::map<double, std::pair<double, double>> times;  // scale -> (program, bare) medians
};

class Bench {
public:
    // Holds a reference to main's row list, which must outlive the Bench. One Bench measures one
    // scale.
    Bench(double scale, int runs, std::vector<Row>& rows) : m_scale(scale), m_runs(runs), m_rows(rows) {}

    // Builds a fresh shop under folder, then runs every group on it in a fixed order. Returns
    // false only when generation, the bare connection or the data module fails; the groups
    // themselves report nothing back.
    bool run(const QString& folder)
    {
        const QString dbPath = folder + QStringLiteral("/data/dalvin.db");
        QDir().mkpath(folder + QStringLiteral("/data"));
        std::fprintf(stderr, "scale %g: generating the shop ...\n", m_scale);
        if (!GenerateShop(dbPath, QStringLiteral(HUIYUAN_SCHEMA_FILE), m_scale, &m_facts))
            return false;
        std::fprintf(stderr, "scale %g: %d members, %d consumptions, %d goods in %.1f s\n", m_scale,
                     m_facts.members, m_facts.consumptions, m_facts.goods, m_facts.seconds);
        // Pins the program's clock to the generated shop's last day at 10:00, so "today" falls
        // inside the data whatever day the benchmark runs.
        SetFixedNow(QDateTime(m_facts.lastDay, QTime(10, 0)));
        // The bare connection is a second handle on the same file. The busy timeout lets it wait
        // for the program's connection instead of failing at once when both touch the file.
        if (sqlite3_open_v2(dbPath.toUtf8().constData(), &m_bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(m_bare, 5000);

        m_dm = std::make_unique<TDataModule5>();
        // The program's code reaches the database through the global DataModule5, so the global
        // must point at this module before anything below runs.
        DataModule5 = m_dm.get();
        if (!m_dm->DataModuleCreate(folder + QLatin1Char('/')))
            return false;
        // A shop opens every day: yesterday's start-up passes have run.
        MarkExpiredCards(Today());
        ComputeDueToday();

        // The groups share one database and run in this order, so the checkouts' writes are
        // already in place when the member page, the start-up passes and the reports are timed.
        openDatabase(dbPath);
        cardLookup();
        consumptionWindow();
        checkouts();
        memberPage();
        goodsSearch();
        startUp();
        reports();

        // The module is dropped and the global cleared before the bare handle closes, so nothing
        // points at a destroyed module when the next scale starts.
        m_dm.reset();
        DataModule5 = nullptr;
        sqlite3_close(m_bare);
        return true;
    }

private:
    // Finds the row by its action text or appends a new one. growthTarget counts only when the row
    // is created, which happens at the first scale.
    Row& row(const std::string& action, Kind kind, bool growthTarget = false)
    {
        for (Row& r : m_rows)
            if (r.action == action)
                return r;
        m_rows.push_back({action, kind, growthTarget, {}});
        return m_rows.back();
    }

    // A read action: each run the program is timed, then its statements are caught
    // on a second, untimed run and timed again bare.
    void measureRead(const std::string& action, Kind kind, const std::function<void(int)>& prepare,
                     const std::function<void()>& act, bool growthTarget = false)
    {
        std::vector<double> program, bare;
        for (int r = -1; r < m_runs; ++r) {  // run -1 warms the caches
            // prepare runs before each of the two passes, so the untimed capture pass starts from
            // the same kind of state as the timed one.
            prepare(r);
            const double p = seconds(act);
            prepare(r);
            // The caught statements are replayed on the bare handle. The time Replay returns
            // stands beside the program's time for the same run.
            const Capture c = CaptureStatements(act);
            const double b = Replay(m_bare, c);
            // Run -1 only feeds the caches and its times are dropped, so each median is over
            // exactly m_runs samples.
            if (r >= 0) {
                program.push_back(p);
                bare.push_back(b);
            }
        }
        row(action, kind, growthTarget).times[m_scale] = {median(program), median(bare)};
    }

    // Cards are 100000 plus a member index. The upper bound of members - 3 keeps the two last
    // members, set apart for the checkouts, out of the draws: with 10000 members the cards range
    // from 100000 to 109997.
    QString randomCard()
    {
        return QString::number(100000 + std::uniform_int_distribution<int>(0, m_facts.members - 3)(m_rng));
    }

    // Connect is timed on a fresh module each run and closed right after, so every run pays for a
    // full open. The bare side runs a fixed list of statements rather than caught ones.
    void openDatabase(const QString& path)
    {
        std::vector<double> program, bare;
        for (int r = 0; r < m_runs; ++r) {
            TDataModule5 dm;
            program.push_back(seconds([&] { dm.Connect(path); }));
            dm.Close();
            bare.push_back(seconds([&] {
                sqlite3* db = nullptr;
                // The bare side opens the file, sets the same busy timeout and runs each statement
                // without checking the result. Its handle is closed inside the timed lambda, so
                // closing is counted on the bare side but not on the program's.
                sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
                sqlite3_busy_timeout(db, 5000);
                for (const char* sql : {"PRAGMA journal_mode=WAL", "SELECT count(*) FROM gly", "PRAGMA foreign_keys=OFF",
                                        "CREATE TEMP TABLE tempxf (id INTEGER PRIMARY KEY AUTOINCREMENT, spid TEXT, hykh TEXT, "
                                        "spmc TEXT, dj REAL, sl REAL, dzl REAL, hjje REAL, zhje REAL)",
                                        "CREATE TEMP TABLE tempsp (id INTEGER PRIMARY KEY AUTOINCREMENT, spid TEXT, hykh TEXT, "
                                        "spmc TEXT, dj REAL, sl REAL, dzl REAL, hjje REAL, zhje REAL)",
                                        "CREATE TEMP TABLE tempygtc (yg INTEGER, tcje REAL, rq TEXT, hykh TEXT, sl REAL, "
                                        "xfje REAL, tclb INTEGER, spid TEXT, tempspid INTEGER, tempxfid INTEGER, xsid TEXT)",
                                        "CREATE INDEX temp.i1 ON tempxf (hykh)", "CREATE INDEX temp.i2 ON tempygtc (tempxfid)",
                                        "CREATE INDEX temp.i3 ON tempygtc (tempspid)"})
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }));
        }
        row("open the database", Kind::Database).times[m_scale] = {median(program), median(bare)};
    }

    void cardLookup()
    {
        QString card;
        measureRead(
            "card lookup with its history", Kind::Database,
            [&](int r) {
                if (r != -2)
                    card = r % 2 ? card : randomCard();
            },
            [&] {
                // The timed action is the whole lookup the program does for a card: the member,
                // its history, the goods of its latest consumption when there is one, and its
                // rate.
                const auto m = FindMember(card);
                const QList<HistoryRow> history = MemberHistory(card);
                if (!history.isEmpty())
                    ConsumptionGoods(history.last().id);
                MemberRateOf(card);
            },
            true);
        QString name;
        measureRead(
            "member lookup by name", Kind::Database,
            [&](int) {
                // The name is read untimed from a random member. Only FindMember on that name is
                // timed.
                name = DataModule5->Scalar(QStringLiteral("SELECT hyxm FROM hyxx WHERE hykh = ?"), {randomCard()}).toString();
            },
            [&] { FindMember(name); });
    }

    void consumptionWindow()
    {
        // The page lives inside a sized, shown host, so repaint() does real layout and painting on
        // the offscreen platform. The host owns the page and frees it when the method returns.
        QWidget host;
        host.resize(1000, 700);
        new QVBoxLayout(&host);
        auto* page = new TFrmHYXF(nullptr, &host);
        host.show();
        QApplication::processEvents();
        // The card box is found by its object name. The timed action calls the key handler
        // directly instead of sending key events.
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("bsSkinEdit1"));
        QString card;
        measureRead(
            "consumption window: lookup and lists (shown)", Kind::Shown,
            [&](int) {
                card = randomCard();
                edit->setText(card);
            },
            [&] {
                page->bsSkinEdit1KeyDown();
                host.repaint();
            });
        measureRead(
            "consumption window: 浏览 member list (shown)", Kind::Shown, [&](int) { page->MemberListCloseClick(); },
            [&] {
                page->Button3Click();
                host.repaint();
            });
        // Leaves the page with the list closed, as it was before the measurement.
        page->MemberListCloseClick();
    }

    // A 5-line checkout: the basket is filled untimed (the program's own way, and the
    // same lines bare), then settle() is timed beside its statements. Every run makes
    // a new consumption; the bare replay writes under a number of its own.
    void checkout(const std::string& action, const QString& card, const QString& type, bool newDay)
    {
        std::vector<double> program, bare;
        Capture settleStatements;
        QString capturedId;
        QDate capturedDay;
        for (int r = -1; r < m_runs; ++r) {
            // With newDay each run moves to a day nobody has used: run -1 goes one day past the
            // last day, run 0 three and run 1 five, so each run's settle is the first of its day.
            // Without newDay every run writes on the last day.
            const QDate day = newDay ? m_facts.lastDay.addDays(1 + (r + 1) * 2) : m_facts.lastDay;
            SetFixedNow(QDateTime(day, QTime(10, 0)));
            // Filling is caught, not timed. The same lines are replayed into the bare basket
            // below.
            Capture fill = CaptureStatements([&] { fillBasket(card); });
            const auto m = FindMemberByCard(card);
            CheckoutInput in;
            in.cardNo = card;
            in.memberName = m ? m->hyxm : QString();
            in.cardType = type;
            // A discount card (type 0) shows its points with the 分 suffix and any other type shows
            // its card amount. A missing member leaves the text empty.
            in.memberValueText = type == QLatin1String("0") ? (m ? m->hyjf : QString()) + QStringLiteral("分") : (m ? m->knje : QString());
            in.cumulativeText = m ? m->hyje : QString();
            in.levelName = m ? m->kmc : QString();
            in.amountText = BasketTotal().toString();
            in.pointsRule = QStringLiteral("1");
            CheckoutEngine engine;
            CheckoutResult result;
            auto settle = [&] {
                // A settle that fails validation leaves result at its default. The check after the
                // run prints the error.
                if (engine.validate(in).ok)
                    result = engine.settle(in, std::nullopt);
            };
            // Bare: the same lines into its basket, then the caught statements under a
            // number nobody else uses. The program numbers a day from its largest number,
            // so the bare numbers go on days the program never uses.
            Replay(m_bare, fill);
            // Bare days are the even offsets (two, four, six days past the last day), beside the
            // program's odd ones. Without newDay the bare days sit 4000 days ahead. Either way the
            // program's numbering never meets the bare rows.
            const QDate bareDay = newDay ? m_facts.lastDay.addDays(2 + (r + 1) * 2) : m_facts.lastDay.addDays(4000);
            auto bareSettle = [&] {
                const std::string from = capturedDay.toString(QStringLiteral("yyyyMMdd")).toStdString();
                const std::string to = bareDay.toString(QStringLiteral("yyyyMMdd")).toStdString();
                std::string fromNext = from, toNext = to;
                // The day after each date is made by bumping its last digit, to rewrite the second
                // date bound in the caught statements: a date ending in 14 pairs with one ending
                // in 15.
                ++fromNext.back();
                ++toNext.back();
                // The bare number is the bare day followed by 90001 + r + 1, plus 1000 for
                // non-discount types. With the bare day printed as D, run 0 of a discount checkout
                // writes D followed by 90002, and a stored-value checkout D followed by 91002.
                const std::string bareId = to + std::to_string(90001 + (r + 1) + (type == QLatin1String("0") ? 0 : 1000));
                // Rewritten swaps the captured consumption number and both quoted dates throughout
                // the caught statements, so the replay writes the same rows under the bare number
                // and day.
                return Replay(m_bare, Rewritten(settleStatements, {{capturedId.toStdString(), bareId},
                                                                  {"'" + from + "'", "'" + to + "'"},
                                                                  {"'" + fromNext + "'", "'" + toNext + "'"}}));
            };
            if (r < 0) {
                // The warm-up settle is also the capture. Its statements, number and day are kept
                // as the template for every later bare run.
                settleStatements = CaptureStatements(settle);
                capturedId = result.consumptionId;
                capturedDay = day;
                // One untimed bare replay warms the bare side in the same way.
                bareSettle();
            } else if (r % 2) {  // the order alternates, so neither side always follows the other's writes
                program.push_back(seconds(settle));
                bare.push_back(bareSettle());
            } else {
                bare.push_back(bareSettle());
                program.push_back(seconds(settle));
            }
            if (!result.ok)
                std::fprintf(stderr, "%s: the checkout failed: %s\n", action.c_str(), qPrintable(result.error));
            // The replayed fill leaves lines in the bare connection's tempxf. Emptying it keeps
            // the next run's bare basket at five lines.
            sqlite3_exec(m_bare, "DELETE FROM tempxf", nullptr, nullptr, nullptr);
        }
        // Puts the clock back to the last day, so later groups see the same today as before the
        // checkouts.
        SetFixedNow(QDateTime(m_facts.lastDay, QTime(10, 0)));
        row(action, Kind::Database, true).times[m_scale] = {median(program), median(bare)};
    }

    void fillBasket(const QString& card)
    {
        // Clearing first makes every fill start from an empty basket, whatever the previous run
        // left.
        ClearBasket();
        // Goods numbers step by 37 modulo the goods count, and quantities cycle 1, 2, 3, 1, 2.
        // With 1000 goods the lines are 10001, 10038, 10075, 10112 and 10149.
        for (int i = 0; i < 5; ++i)
            AddBasketLine(ReadGoods(QString::number(10001 + (i * 37) % m_facts.goods)), card, 1 + i % 3, QStringLiteral("0.95"));
    }

    void checkouts()
    {
        // The cards are the generator's two set-apart members. Types 0 and 1 select the discount
        // and stored-value paths in CheckoutInput.
        checkout("5-line checkout, discount card", m_facts.discountCard, QStringLiteral("0"), false);
        checkout("5-line checkout, stored-value card", m_facts.storedCard, QStringLiteral("1"), false);
        // The third run uses a fresh day on every run, so it times the first consumption of a day.
        checkout("first checkout of a day", m_facts.discountCard, QStringLiteral("0"), true);
    }

    void memberPage()
    {
        QWidget host;
        host.resize(1000, 700);
        new QVBoxLayout(&host);
        auto* page = new TFrmHYGL(nullptr, &host);
        host.show();
        QApplication::processEvents();
        // All four searches are shown in the same list widget, each replacing the previous result.
        TFrmHYGL_XG* list = page->MemberList();
        struct Search {
            const char* action;
            std::function<MemberQuery()> query;
        };
        const Search searches[] = {
            {"member page: full list (shown)", [] { return AllMembersQuery(); }},
            {"member page: card prefix search (shown)", [] { return MemberSearchQuery(QStringLiteral("123")); }},
            {"member page: name prefix search (shown)", [] { return MemberSearchQuery(QStringLiteral("王")); }},
            {"member page: one card (shown)", [this] { return MemberSearchQuery(randomCard()); }},
        };
        for (const Search& s : searches) {
            MemberQuery q;
            // The query is built untimed; only ShowMembers and the repaint are timed. The one-card
            // search draws a new card on every prepare.
            measureRead(s.action, Kind::Shown, [&](int) { q = s.query(); },
                        [&] {
                            list->ShowMembers(q);
                            host.repaint();
                        });
        }
    }

    void goodsSearch()
    {
        // Before it is shown, the dialog is set to card type 0 and to the set-apart discount card.
        TFrmADDHYXF dialog;
        dialog.CardType = QStringLiteral("0");
        dialog.bsSkinStdLabel12->setText(m_facts.discountCard);
        dialog.show();
        QApplication::processEvents();
        auto typed = [&](const QString& text) {
            // Captures text by value, because the returned lambda outlives the call to typed.
            return [&dialog, text] {
                dialog.bsSkinEdit1->setText(text);  // the search runs on every change of the text
                dialog.repaint();
            };
        };
        // Blocking the edit's signals while clearing keeps the reset from running a search of its
        // own, so each timed keystroke searches from an empty box.
        auto reset = [&](int) {
            const QSignalBlocker block(dialog.bsSkinEdit1);
            dialog.bsSkinEdit1->clear();
        };
        measureRead("goods search: first keystroke (shown)", Kind::Shown, reset, typed(QStringLiteral("1")));
        measureRead("goods search: by name (shown)", Kind::Shown, reset, typed(QStringLiteral("饮料")));
        dialog.hide();
    }

    void startUp()
    {
        // Both start-up passes have an empty prepare, so every run repeats the same pass over the
        // same day.
        measureRead("due today", Kind::Database, [](int) {}, [] { ComputeDueToday(); });
        measureRead("start-up expiry pass", Kind::Database, [](int) {}, [] {
            MarkExpiredCards(Today());
            DailyPopupEnabled();
        });
    }

    // The reports over the last thirty days of the shop: each list run as its form
    // runs it (read to the end with its footers) and shown, and the overall totals.
    void reports()
    {
        // from is 29 days before to, so with both ends included the reports cover 30 days.
        const QDate to = m_facts.lastDay, from = to.addDays(-29);
        QWidget host;
        host.resize(1000, 700);
        auto* layout = new QVBoxLayout(&host);
        host.show();
        QApplication::processEvents();
        ConsumptionFilterInput consumption;
        consumption.from = from;
        consumption.to = to;
        RechargeFilterInput recharge;
        recharge.from = from;
        recharge.to = to;
        GoodsFilterInput goods;
        goods.from = from;
        goods.to = to;
        struct Report {
            const char* action;
            ReportSpec definition;
            KeptFilter filter;
        };
        const Report lists[] = {
            {"report: member consumption summary (shown)", ConsumptionSummarySpec(), ConsumptionSummaryFilter(consumption)},
            {"report: member totals (shown)", MemberTotalsSpec(), MemberTotalsFilter(consumption)},
            {"report: recharge list (shown)", RechargeSpec(), RechargeFilter(recharge)},
            {"report: goods consumption per goods (shown)", GoodsSummarySpec(), GoodsSummaryFilter(goods)},
            {"report: staff commission summary (shown)", CommissionSummarySpec(), CommissionSummaryFilter(std::nullopt, from, to)},
        };
        for (const Report& r : lists) {
            // Each report gets its own view in the host's layout and is deleted after its runs, so
            // only one grid is shown at a time.
            auto* view = new ReportListView(r.definition, "grid", &host);
            layout->addWidget(view);
            measureRead(r.action, Kind::Shown, [](int) {},
                        [&] {
                            view->runQuery(r.filter);
                            host.repaint();
                        });
            delete view;
        }
        // Overall totals make a Database row: there is no view, and the row is judged by its ratio
        // to bare.
        measureRead("report: overall totals", Kind::Database, [](int) {}, [&] {
            Totals t;
            ComputeTotals(TotalsBounds::WholeDays(from, to), t);
        });
    }

    double m_scale;
    int m_runs;
    std::vector<Row>& m_rows;
    ShopFacts m_facts;
    sqlite3* m_bare = nullptr;
    std::unique_ptr<TDataModule5> m_dm;
    // With a fixed seed, every Bench draws the same card sequence, so each scale starts from the
    // same draws.
    std::mt19937 m_rng{7};
};

// Formats seconds as milliseconds, with fewer decimals as the value grows: 0.0042 s gives 4.200,
// 0.25 s gives 250.0 and 1.5 s gives 1500.
std::string ms(double s)
{
    char b[32];
    std::snprintf(b, sizeof b, s < 0.01 ? "%.3f" : s < 1 ? "%.1f" : "%.0f", s * 1000);
    return b;
}

// Returns a/b to two decimals, or - when b is not positive. main calls it only with b = 1, to
// format a ratio already computed.
std::string factor(double a, double b)
{
    if (b <= 0)
        return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", a / b);
    return buf;
}

}  // namespace

int main(int argc, char** argv)
{
    // When no platform is chosen the run uses offscreen, so the shown actions paint without a
    // display. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> scales{0.1, 1};
    int runs = 9;
    QString dir;
    bool keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // A flag without its value, or any other argument, falls through to the usage line and
        // exit code 2.
        if (args[i] == QLatin1String("--scales") && i + 1 < args.size()) {
            scales.clear();
            for (const QString& s : args[++i].split(QLatin1Char(',')))
                scales.push_back(s.toDouble());
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            // A run count below one is raised to one, so every median has at least one sample.
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            dir = args[++i];
        } else if (args[i] == QLatin1String("--keep")) {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: huiyuan_bench [--scales 0.1,1] [--runs 9] [--dir folder] [--keep]\n");
            return 2;
        }
    }
    // Sorting puts the smallest scale first, which the growth column and the summary take as their
    // starting point.
    std::sort(scales.begin(), scales.end());
    QuietPrompt prompt;
    // Every prompt goes to the quiet one, and the operator is admin with every right key set to 1,
    // so no rights check stops an action.
    SetPrompts(&prompt);
    OperatorName = QStringLiteral("admin");
    for (const QString& key : RightKeyList())
        OperatorRights << key + QStringLiteral("=1");

    // Each run gets a fresh folder made from the template under --dir or the system temp folder.
    // With --keep the folder stays after exit.
    QTemporaryDir temp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/huiyuan-bench-XXXXXX") : dir + QStringLiteral("/huiyuan-bench-XXXXXX"));
    temp.setAutoRemove(!keep);
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    std::vector<Row> rows;
    for (double s : scales) {
        Bench bench(s, runs, rows);
        // Each scale gets its own subfolder named scale-<s>. Any failing scale ends the program
        // with exit code 1 before the table is printed.
        if (!bench.run(temp.path() + QStringLiteral("/scale-") + QString::number(s))) {
            std::fprintf(stderr, "scale %g failed\n", s);
            return 1;
        }
    }
    if (keep)
        std::fprintf(stderr, "shops kept in %s\n", qPrintable(temp.path()));

    // The table: ms at each scale, program and bare; growth first -> last scale; ratio at the last.
    const double first = scales.front(), last = scales.back();
    std::printf("%-46s", "action (median ms)");
    for (double s : scales)
        std::printf(" | %9s %9s", ("s" + QString::number(s) + " prog").toUtf8().constData(), "bare");
    std::printf(" | %6s | %6s\n", "growth", "ratio");
    double worstRatio = 0, slowestShown = 0, worstGrowth = 0;
    std::string worstRatioAction, slowestShownAction, worstGrowthAction;
    QStringList missed;
    for (const Row& r : rows) {
        // Chinese names take two columns each: pad by display width.
        const QString name = QString::fromStdString(r.action);
        int width = 0;
        // Characters at U+2E80 and above count as two columns. An action with two such characters
        // and 40 others takes 44 columns and gets 2 spaces of padding.
        for (QChar c : name)
            width += c.unicode() >= 0x2E80 ? 2 : 1;
        std::printf("%s%*s", r.action.c_str(), std::max(0, 46 - width), "");
        for (double s : scales) {
            const auto it = r.times.find(s);
            if (it == r.times.end())
                std::printf(" | %9s %9s", "-", "-");
            else
                std::printf(" | %9s %9s", ms(it->second.first).c_str(), ms(it->second.second).c_str());
        }
        const auto a = r.times.find(first), b = r.times.find(last);
        // Growth is the program's time at the last scale over its time at the first: 20 ms then 30
        // ms gives 1.50. Ratio is program over bare at the last scale. A missing or zero time
        // leaves 0, which prints as -.
        const double growth = (a != r.times.end() && b != r.times.end() && a->second.first > 0) ? b->second.first / a->second.first : 0;
        const double ratio = (b != r.times.end() && b->second.second > 0) ? b->second.first / b->second.second : 0;
        std::printf(" | %6s | %6s\n", growth > 0 ? factor(growth, 1).c_str() : "-", ratio > 0 ? factor(ratio, 1).c_str() : "-");
        // Rows without a time at the last scale are printed but judged by no target.
        if (b == r.times.end())
            continue;
        if (r.kind == Kind::Shown) {
            if (b->second.first > slowestShown) {
                slowestShown = b->second.first;
                slowestShownAction = r.action;
            }
            // Shown rows are held to 300 ms of program time at the last scale, and Database rows
            // to 1.5 times the bare time.
            if (b->second.first > 0.3)
                missed << name + QStringLiteral(" > 300 ms");
        } else {
            if (ratio > worstRatio) {
                worstRatio = ratio;
                worstRatioAction = r.action;
            }
            if (ratio > 1.5)
                missed << name + QStringLiteral(" > 1.5x bare");
        }
        // The growth target needs two scales, because with one scale the first and last times are
        // the same.
        if (r.growthTarget && scales.size() > 1) {
            if (growth > worstGrowth) {
                worstGrowth = growth;
                worstGrowthAction = r.action;
            }
            if (growth > 1.3)
                missed << name + QStringLiteral(" grows > 1.3x");
        }
    }
    // The summary reports the worst case for each target and lists every miss, or says met when
    // there are none.
    std::printf("summary: scale %g; worst ratio to bare %.2f (%s); slowest list shown %s ms (%s); worst growth %g -> %g "
                "%.2f (%s); targets %s\n",
                last, worstRatio, worstRatioAction.c_str(), ms(slowestShown).c_str(), slowestShownAction.c_str(), first,
                last, worstGrowth, worstGrowthAction.c_str(),
                missed.isEmpty() ? "met" : ("missed: " + missed.join(QStringLiteral("; "))).toUtf8().constData());
    return 0;
}
