/*
 * Builds a synthetic shop database at a given scale from the schema file, for the benchmark.
 * GenerateShop runs the schema's table and seed statements and holds back its CREATE INDEX
 * statements. It then inserts catalogues, members with card accounts, consumptions with their
 * goods lines, payment records and reminders inside one transaction, and builds the indexes after
 * the commit. Row counts grow linearly with scale, and every random choice comes from one mt19937
 * seeded with seed, so the same seed and scale give the same rows. Insert wraps one prepared
 * statement: its chained binders fill placeholders left to right, and run() steps the statement
 * and rearms it.
 */
#include "shop_generator.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/sql_script.h"

namespace {

// One prepared insert, bound by position and stepped; text is copied by SQLite.
class Insert {
public:
    // A failed prepare is only printed, together with the statement's text.
    Insert(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare: %s\n%s\n", sqlite3_errmsg(db), sql);
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    // Each binder takes the next placeholder, counted from 1 as SQLite numbers them, and returns
    // the object, so a row is one chain ending in run().
    Insert& text(const std::string& v)
    {
        sqlite3_bind_text(m_stmt, ++m_col, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A QString is bound through its UTF-8 std::string form.
    Insert& text(const QString& v) { return text(v.toStdString()); }
    Insert& real(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_col, v);
        return *this;
    }
    Insert& integer(std::int64_t v)
    {
        sqlite3_bind_int64(m_stmt, ++m_col, v);
        return *this;
    }
    // Steps once, then resets the statement and the column counter, so the next chain starts again
    // at the first placeholder. Any result other than SQLITE_DONE prints the database's message
    // and returns false.
    bool run()
    {
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        m_col = 0;
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(m_db));
            return false;
        }
        return true;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_col = 0;
};

// Runs one or more statements through sqlite3_exec. On failure it prints SQLite's message (or ?
// when none came back) followed by the SQL, frees the message and returns false.
bool exec(sqlite3* db, const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", err ? err : "?", sql.c_str());
        sqlite3_free(err);
        return false;
    }
    return true;
}

// The schema's statements, split as the installer splits them (a ';' ends a line).
QStringList schemaStatements(const QString& file)
{
    QFile f(file);
    // An unreadable file gives an empty list, which GenerateShop treats as a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ScriptStatements(QString::fromUtf8(f.readAll()));
}

// There are 30 surnames, 45 given names, 50 categories, 3 levels and 5 operators. The uniform
// bounds, i % 50 and i % 5 below rely on these counts.
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                                 "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛",
                              "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "兰", "文", "辉", "建", "红",
                              "新", "海", "峰", "燕", "波", "宁", "琳", "雪", "晨", "凯", "鹏", "飞", "欣", "婷", "宇"};
const char* const kCategories[] = {
    "饮料", "零食", "酒水", "香烟", "日化", "洗护", "纸品", "粮油", "调味", "冷冻", "乳品", "烘焙", "水果",
    "蔬菜", "肉禽", "水产", "干货", "茶叶", "咖啡", "糖果", "文具", "玩具", "家电", "数码", "厨具", "餐具",
    "家纺", "服装", "鞋帽", "箱包", "母婴", "保健", "药品", "美容", "美发", "洗车", "汽配", "五金", "园艺",
    "宠物", "体育", "图书", "礼品", "珠宝", "钟表", "眼镜", "花卉", "烟具", "杂货", "服务"};
// Each level is an id and a name. The id keys a type 0 member's hyzkk account, and the name goes
// into the hyxx row.
const char* const kLevels[][2] = {{"01", "普通会员"}, {"02", "银卡会员"}, {"03", "金卡会员"}};
const char* const kOperators[] = {"admin", "收银一", "收银二", "收银三", "店长"};

}  // namespace

bool GenerateShop(const QString& path, const QString& schemaFile, double scale, ShopFacts* facts, std::uint32_t seed)
{
    QElapsedTimer clock;
    clock.start();
    const QStringList statements = schemaStatements(schemaFile);
    if (statements.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(schemaFile));
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        // The handle is closed by hand here because the Closer below does not exist yet on this
        // path.
        sqlite3_close(db);
        return false;
    }
    // Closer closes the connection on every return below, failures included.
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};

    // The program's databases are in WAL mode; the generation itself needs no durability.
    if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=OFF") ||
        !exec(db, "PRAGMA cache_size=-200000"))
        return false;
    // Tables and seed rows first, the indexes after the rows (much faster than keeping them up).
    QStringList indexes;
    // Statements starting with CREATE INDEX, in any letter case, are kept for after the commit.
    // Everything else runs now, and the first failure aborts.
    for (const QString& s : statements) {
        if (s.startsWith(QLatin1String("CREATE INDEX"), Qt::CaseInsensitive))
            indexes << s;
        else if (!exec(db, s.toStdString()))
            return false;
    }

    // Counts scale linearly, with floors of 10 rows and 50 goods. Scale 0.1 gives 10000 members,
    // 100000 consumptions, 30000 payments, 10000 reminders and 1000 goods.
    const int members = std::max(10, int(100000 * scale));
    const int consumptions = std::max(10, int(1000000 * scale));
    const int payments = std::max(10, int(300000 * scale));
    const int reminders = std::max(10, int(100000 * scale));
    const int goods = std::max(50, int(10000 * scale));
    const int lines = 3;
    const QDate lastDay(2026, 12, 14);
    // The history spans three years ending on lastDay. days counts both ends, so day indexes 0 to
    // days - 1 cover it.
    const QDate firstDay = lastDay.addYears(-3).addDays(1);
    const int days = int(firstDay.daysTo(lastDay)) + 1;

    std::mt19937 rng(seed);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    // Member i has card 100000 + i, the scheme that the benchmark's randomCard relies on.
    auto card = [](int i) { return QString::number(100000 + i).toStdString(); };
    auto date = [&](int day) { return firstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd")).toStdString(); };
    // second counts from 08:00:00, so 3725 gives 09:02:05 after the date.
    auto stamp = [&](int day, int second) {
        char b[16];
        std::snprintf(b, sizeof b, " %02d:%02d:%02d", 8 + second / 3600, (second / 60) % 60, second % 60);
        return date(day) + b;
    };

    // Every row below goes into this transaction, and an early return never reaches COMMIT.
    if (!exec(db, "BEGIN"))
        return false;

    // Catalogues: levels, tiers, operators, staff, categories, goods.
    {
        Insert zkk(db, "INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES (?, ?, ?, ?, ?)");
        const double rates[] = {0.95, 0.9, 0.85};
        const double bands[][2] = {{0, 1000}, {1000, 5000}, {5000, 100000000}};
        for (int i = 0; i < 3; ++i)
            if (!zkk.text(std::string(kLevels[i][0])).text(std::string(kLevels[i][1])).real(rates[i]).real(bands[i][0]).real(bands[i][1]).run())
                return false;
        Insert czk(db, "INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES (?, ?, ?, ?, ?, ?, ?)");
        czk.text(std::string("T1")).text(std::string("充值优惠")).text(std::string("存款优惠")).text(std::string("1.1")).real(0).real(0).integer(1).run();
        czk.text(std::string("T2")).text(std::string("消费返现")).text(std::string("消费金额转现金")).text(std::string("")).real(100).real(10).integer(2).run();
        czk.text(std::string("T3")).text(std::string("计次卡")).text(std::string("计次卡")).text(std::string("")).real(100).real(10).integer(3).run();
        Insert gly(db, "INSERT INTO gly (id, glymc, mm) VALUES (?, ?, '')");
        // Operators start at index 1, so kOperators[0] gets no gly row here; the ids run from 0002
        // to 0005.
        for (int i = 1; i < 5; ++i)
            gly.text(QString::asprintf("%04d", i + 1)).text(std::string(kOperators[i])).run();
        Insert staff(db, "INSERT INTO ygxx (ygmc, zw, lxdh, lxdz, bz) VALUES (?, '店员', ?, '', '')");
        // There are 20 staff, each named by pairing the i-th surname with the i-th given name.
        for (int i = 0; i < 20; ++i)
            staff.text(std::string(kSurnames[i]) + kGiven[i]).text("139" + std::to_string(10000000 + i)).run();
        Insert lb(db, "INSERT INTO lb (id, lbmc, lbzk, jm) VALUES (?, ?, 1, '')");
        for (int i = 0; i < 50; ++i)
            lb.text(QString::asprintf("%02d", i + 1)).text(std::string(kCategories[i])).run();
        Insert sp(db, "INSERT INTO sp (id, spmc, jm, lbid, dw, dj, jhdj, sl, dzl, tcje, tclb) "
                      "VALUES (?, ?, '', ?, '个', ?, ?, 1000000, ?, 0, 1)");
        // Goods ids start at 10001. Each good goes to category i % 50 and is named after it with i
        // / 50 + 1 appended. Prices run from 1.00 to 200.00, the buying price is 70% of the price,
        // and about 30% of goods carry a 0.9 rate.
        for (int i = 0; i < goods; ++i) {
            const int c = i % 50;
            const double dj = uniform(100, 20000) / 100.0;
            if (!sp.text(QString::number(10001 + i)).text(std::string(kCategories[c]) + std::to_string(i / 50 + 1))
                     .text(QString::asprintf("%02d", c + 1)).real(dj).real(dj * 0.7).real(chance(0.3) ? 0.9 : 1).run())
                return false;
        }
        exec(db, "INSERT INTO mrtx (mrtx) VALUES (1)");
        exec(db, "INSERT INTO srtx (zt, srtx) VALUES ('1', 3)");
        exec(db, "UPDATE Njfsz SET ifspxfjf = 1");
    }

    // Members with their card accounts.
    std::vector<char> cardType(members);
    {
        Insert hyxx(db, "INSERT INTO hyxx (hykh, hyxm, xmjm, xb, csrq, dwzy, yddh, lxdz, qtxx, klx, klxmc, kmc, knje, "
                        "hyjf, hyje, syje, zxzt, jrrq, gly, id) VALUES (?, ?, '', ?, ?, '', ?, ?, '', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)");
        Insert hyzkk(db, "INSERT INTO hyzkk (hykh, kid, kzt, khrq, jf, ljje, jzzt, jzrq, zdsj) VALUES (?, ?, '可用', ?, ?, ?, ?, ?, '1')");
        Insert hyczk(db, "INSERT INTO hyczk (hykh, kid, kzt, khrq, mm, dqje, ljje, zhlj, jzzt, jzrq, zdsj) "
                         "VALUES (?, ?, '可用', ?, '', ?, ?, 0, ?, ?, '1')");
        for (int i = 0; i < members; ++i) {
            const int r = uniform(0, 99);
            // Half the members get type 0, 40% type 1 and 10% type 2. The type is kept in cardType
            // for the consumptions.
            const char klx = r < 50 ? '0' : r < 90 ? '1' : '2';
            cardType[i] = klx;
            const int level = uniform(0, 2);
            const std::string join = date(uniform(0, days - 1));
            // About 20% of members get an expiry date anywhere up to a year past the last day. The
            // rest leave the date empty with the flag at 0.
            const bool expires = chance(0.2);
            const std::string expiry = expires ? date(uniform(0, days + 365)) : std::string();
            // Type 1 balances run from 0 to 5000.00 and type 2 counts from 0 to 30; type 0 has
            // none.
            const double knje = klx == '0' ? 0 : klx == '1' ? uniform(0, 500000) / 100.0 : uniform(0, 30);
            const double hyjf = uniform(0, 3000);
            const double hyje = uniform(0, 2000000) / 100.0;
            const std::string name = std::string(kSurnames[uniform(0, 29)]) + kGiven[uniform(0, 44)] +
                                     (chance(0.6) ? kGiven[uniform(0, 44)] : "");
            const char* klxmc = klx == '0' ? "折扣卡" : klx == '1' ? "储值卡" : "计次卡";
            if (!hyxx.text(card(i)).text(name).text(std::string(chance(0.5) ? "男" : "女"))
                     .text(QDate(1950 + uniform(0, 55), uniform(1, 12), uniform(1, 28)).toString(QStringLiteral("yyyy-MM-dd")))
                     .text("13" + std::to_string(100000000 + uniform(0, 899999999))).text(std::string("某市某区某路") + std::to_string(i % 999) + "号")
                     .text(std::string(1, klx)).text(std::string(klxmc)).text(std::string(kLevels[level][1]))
                     .real(knje).real(hyjf).real(hyje).text(join).text(std::string(kOperators[i % 5])).integer(i + 1).run())
                return false;
            // Type 0 members get a hyzkk row keyed by their level id. Types 1 and 2 get a hyczk
            // row, type 2 under T3 and type 1 under T1 or T2 by odd or even index.
            if (klx == '0') {
                if (!hyzkk.text(card(i)).text(std::string(kLevels[level][0])).text(join).real(hyjf).real(hyje)
                         .integer(expires ? 1 : 0).text(expiry).run())
                    return false;
            } else if (!hyczk.text(card(i)).text(std::string(klx == '2' ? "T3" : (i % 2 ? "T1" : "T2"))).text(join)
                            .real(knje).real(hyje).integer(expires ? 1 : 0).text(expiry).run()) {
                return false;
            }
        }
    }

    // Consumptions in time order, three goods lines each; numbers yyyyMMdd + 10001... per day.
    {
        Insert xfxx(db, "INSERT INTO xfxx (id, hykh, xfje, xfrq, dzhje, czy, bz, xj, czk, xyk, djq, je, sdjf, fdid, rzjf, rzje) "
                        "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, 0, 0, ?, ?, '', ?, ?)");
        Insert xfsp(db, "INSERT INTO xfsp (xfid, hykh, spid, dj, sl, dzl, hjje, zhje) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        int day = -1, seq = 0;
        std::string prefix;
        for (int i = 0; i < consumptions; ++i) {
            // Consumptions are spread evenly over the days in order, each day getting consumptions
            // / days of them give or take one. The product is taken in 64 bits so that i * days
            // cannot overflow int at large scales.
            const int d = int(std::int64_t(i) * days / consumptions);
            // A new day restarts the sequence at 10001 under that day's yyyyMMdd prefix, so the
            // first number of a day is its date followed by 10001.
            if (d != day) {
                day = d;
                seq = 10001;
                prefix = firstDay.addDays(d).toString(QStringLiteral("yyyyMMdd")).toStdString();
            }
            const std::string id = prefix + std::to_string(seq++);
            const int m = uniform(0, members - 1);
            const std::string who = card(m);
            double total = 0;
            for (int l = 0; l < lines; ++l) {
                const int g = uniform(0, goods - 1);
                // Line prices come from the goods index rather than the sp price: (g % 200 + 1) *
                // 1.5, so g = 7 gives 12.0.
                const double dj = (g % 200 + 1) * 1.5;
                const int q = uniform(1, 3);
                const double hj = dj * q;
                total += hj;
                if (!xfsp.text(id).text(who).text(QString::number(10001 + g)).real(dj).real(q).real(1).real(hj).real(dj).run())
                    return false;
            }
            // Types 1 and 2 pay the total from the card column, and type 0 pays it in the cash
            // column.
            const bool stored = cardType[m] != '0';
            // seq has already moved past this number, so the stamps run 40 seconds apart from
            // 08:00:40. They wrap after 43200 seconds, staying between 08:00 and 20:00.
            if (!xfxx.text(id).text(who).real(total).text(stamp(d, (seq - 10001) * 40 % 43200)).real(0)
                     .text(std::string(kOperators[i % 5])).real(stored ? 0 : total).real(stored ? total : 0).real(total)
                     .integer(std::int64_t(total)).integer(std::int64_t(total)).real(total).run())
                return false;
        }
    }

    // Payment records (recharges and points).
    {
        Insert hyjf(db, "INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, yhje, czy, qtbz, xj, czk, xyk, djq, fdid) "
                        "VALUES (?, ?, ?, ?, 0, ?, '', ?, 0, 0, 0, '')");
        for (int i = 0; i < payments; ++i) {
            // Amounts are multiples of 50 from 50 to 5000. They are spread evenly over the days,
            // with times between 08:00 and 18:00.
            const double amount = uniform(1, 100) * 50.0;
            if (!hyjf.text(card(uniform(0, members - 1))).text(stamp(int(std::int64_t(i) * days / payments), i % 36000))
                     .real(amount).real(amount).text(std::string(kOperators[i % 5])).real(amount).run())
                return false;
        }
    }

    // Reminders in every timing mode.
    {
        Insert tx(db, "INSERT INTO tx (hykh, txlx, txlxmc, txfs, txfsmc, txsj, txsjmc, txnr, lxzt, ztmc, lxjg, lrrq, richtime) "
                      "VALUES (?, ?, ?, ?, ?, ?, '', ?, 0, '未联系', '', ?, 0)");
        const char* modes[] = {"", "一次", "每周", "每月", "每年", "生日"};
        for (int i = 0; i < reminders; ++i) {
            // The mode indexes modes from 1 to 5.
            const int mode = uniform(1, 5);
            std::string code;
            switch (mode) {
            // Each mode stores its own code form: mode 1 a date up to 60 days past the last day,
            // mode 2 seven digits with one 1, mode 3 a day of month from 1 to 28, and modes 4 and
            // 5 an MMDD with a day of at most 28.
            case 1: code = date(uniform(0, days + 60)); break;
            case 2: {
                code = "0000000";
                code[uniform(0, 6)] = '1';
                break;
            }
            case 3: code = std::to_string(uniform(1, 28)); break;
            default: {
                char b[8];
                std::snprintf(b, sizeof b, "%02d%02d", uniform(1, 12), uniform(1, 28));
                code = b;
            }
            }
            // Mode 5 rows get txlx 0 and every other mode gets 1.
            if (!tx.text(card(uniform(0, members - 1))).text(std::string(mode == 5 ? "0" : "1"))
                     .text(std::string(mode == 5 ? "生日提醒" : "其他提醒")).integer(mode).text(std::string(modes[mode]))
                     .text(code).text(std::string("回访客户")).text(date(uniform(0, days - 1))).run())
                return false;
        }
    }

    if (!exec(db, "COMMIT"))
        return false;
    // The indexes are built once, over the full tables, after the commit.
    for (const QString& s : indexes)
        if (!exec(db, s.toStdString()))
            return false;
    // TRUNCATE checkpoints the WAL into the main file and empties it, so the benchmark opens a
    // database with nothing left to checkpoint.
    if (!exec(db, "PRAGMA wal_checkpoint(TRUNCATE)"))
        return false;

    // Without facts the two last members keep their generated accounts; they are rewritten only
    // when facts is given.
    if (facts) {
        facts->members = members;
        facts->consumptions = consumptions;
        facts->goods = goods;
        facts->firstDay = firstDay;
        facts->lastDay = lastDay;
        // Two members set apart for the checkouts: usable cards without expiry.
        facts->discountCard = QString::fromStdString(card(members - 1));
        facts->storedCard = QString::fromStdString(card(members - 2));
        const std::string discount = card(members - 1), stored = card(members - 2);
        // The last member becomes type 0 with a single level 01 account and an expiry flag of 0,
        // whatever it was generated as.
        Insert(db, "UPDATE hyxx SET klx = '0', klxmc = '折扣卡', knje = 0 WHERE hykh = ?").text(discount).run();
        Insert(db, "DELETE FROM hyczk WHERE hykh = ?").text(discount).run();
        Insert(db, "DELETE FROM hyzkk WHERE hykh = ?").text(discount).run();
        Insert(db, "INSERT INTO hyzkk (hykh, kid, kzt, khrq, jf, ljje, jzzt, zdsj) "
                   "VALUES (?, '01', '可用', '2024-01-01', 0, 0, 0, '1')").text(discount).run();
        // The second-to-last member becomes type 1, with a balance of 100000000 both in hyxx and
        // in its single T1 account.
        Insert(db, "UPDATE hyxx SET klx = '1', klxmc = '储值卡', knje = 100000000 WHERE hykh = ?").text(stored).run();
        Insert(db, "DELETE FROM hyczk WHERE hykh = ?").text(stored).run();
        Insert(db, "DELETE FROM hyzkk WHERE hykh = ?").text(stored).run();
        Insert(db, "INSERT INTO hyczk (hykh, kid, kzt, khrq, dqje, ljje, zhlj, jzzt, zdsj) "
                   "VALUES (?, 'T1', '可用', '2024-01-01', 100000000, 0, 0, 0, '1')").text(stored).run();
        // seconds covers everything from reading the schema to these last updates.
        facts->seconds = clock.elapsed() / 1000.0;
    }
    return true;
}
