// Checks data/schema.sql: the tables and columns the program names, the rows a new
// installation counts on, and the case rules of keys and table names.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <map>

#ifndef HUIYUAN_SCHEMA_FILE
#error "HUIYUAN_SCHEMA_FILE must name data/schema.sql"
#endif

namespace {

// The right keys in their fixed order: the columns of qx after glyid.
const QStringList kRightKeys = {
    "zjxf",   "xgxf",   "scxf",   "dhsp",  "hycx",   "zjhy",   "xghy",   "schy",   "hykgs",
    "hykqxgs", "hyzz",  "hykzx",  "zjtx",  "xgtx",   "sctx",   "txcx",   "hyqktj", "hyxfbb",
    "hycztj", "hymxcx", "tjtb",   "hyksz", "spsz",   "czysz",  "qtsz",   "sjbfhf", "jfsz",
    "dhsptj", "ckrz",   "qkrz",   "sptjb", "spjhtj", "spxftj", "ecxf",   "ygsz",   "ygtctj"};

// Expected columns per table, in order, as "name:T|R|I" (declared TEXT, REAL or INTEGER).
// A code stored as a number would lose its leading zeros, a money column stored as text
// would sum as text: both show up here.
const std::map<QString, QString> kColumns = {
    {"hyxx",
     "hykh:T hyxm:T xmjm:T xb:T csrq:T dwzy:T yddh:T gddh:T dzyj:T zjlx:T zjhm:T lxdz:T "
     "qtxx:T idkh:T klx:T klxmc:T kmc:T knje:R hyjf:R hyje:R syje:R zxzt:I bzxx:T jrrq:T "
     "gly:T fdid:T fid:T id:I bz:T"},
    {"hyczk",
     "hykh:T kid:T kzt:T khrq:T mm:T dqje:R ljje:R zhlj:R bz:T jzzt:I jzrq:T zdsj:T fdid:T"},
    {"hyzkk", "hykh:T kid:T kzt:T khrq:T jf:R ljje:R bz:T jzzt:I jzrq:T zdsj:T fdid:T"},
    {"hyjf",
     "hykh:T jfrq:T jfje:R sjjf:R yhje:R czy:T qtbz:T xj:R czk:R xyk:R djq:R fdid:T"},
    {"xfxx",
     "id:T hykh:T xfje:R xfrq:T dzhje:R czy:T bz:T xj:R czk:R xyk:R djq:R je:R sdjf:I "
     "fdid:T rzjf:I rzje:R"},
    {"xfsp", "xfid:T hykh:T spid:T dj:R sl:R dzl:R hjje:R zhje:R"},
    {"ygtc", "yg:I tcje:R rq:T xsid:T hykh:T sl:R xfje:R tclb:I spid:T"},
    {"tempxf", "id:I spid:T hykh:T spmc:T dj:R sl:R dzl:R hjje:R zhje:R"},
    {"tempsp", "id:I spid:T hykh:T spmc:T dj:R sl:R dzl:R hjje:R zhje:R"},
    {"tempygtc",
     "yg:I tcje:R rq:T hykh:T sl:R xfje:R tclb:I spid:T tempspid:I tempxfid:I xsid:T"},
    {"sp", "id:T spmc:T jm:T lbid:T dw:T dj:R jhdj:R sl:R dzl:R tcje:R tclb:I"},
    {"lb", "id:T lbmc:T lbzk:R jm:T"},
    {"spjh", "rq:T spid:T sl:R czy:T bz:T"},
    {"dhsp", "id:T spmc:T dhjf:R sl:R jm:T"},
    {"dhspjl", "id:I hykh:T spbh:T dhrq:T sl:R dhjf:R gly:T"},
    {"tssp", "spid:T spmc:T jm:T lbid:T dj:R jf:I"},
    {"ygxx", "id:I ygmc:T zw:T lxdh:T lxdz:T bz:T"},
    {"zkk", "id:T kmc:T zkl:R sx:R xx:R"},
    {"czk", "id:T kmc:T yhzl:T yhl:T ljxf:R zhje:R yhzlid:I yetx:R"},
    {"jf", "id:I jf:I mr:I"},
    {"jfje", "jfje:R"},
    {"Njfsz",
     "id:I ifspxfjf:I cxjfsz:T qyjsrjf:I jsrjf:R xssfct:I lijf:I sfyxxs:I yxxgxfje:I"},
    {"gly", "id:T glymc:T mm:T"},
    {"qx", "glyid:T " + kRightKeys.join(":T ") + ":T"},
    {"rz", "rznr:T sj:T"},
    {"tx",
     "id:I hykh:T txlx:T txlxmc:T txfs:I txfsmc:T txsj:T txsjmc:T txnr:T lxzt:I ztmc:T "
     "lxjg:T lrrq:T richtime:I"},
    {"srtx", "zt:T srtx:I"},
    {"mrtx", "mrtx:I"},
    {"sms_pz", "username:T userpas:T ywdm:T"},
    {"sms_temp", "id:I ifsend:I hyid:T hyname:T hyphone:T smsnr:T errmsg:T strle:I"},
};

QString kindLetter(const QString& declared) {
  const QString t = declared.toUpper();
  if (t.startsWith("TEXT")) return "T";
  if (t.startsWith("REAL")) return "R";
  if (t.startsWith("INTEGER")) return "I";
  return "?" + declared;
}

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    conn_ = "schema_test_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn_);
    db.setDatabaseName(dir_.filePath("dalvin.db"));
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    // A throwaway file: no need to wait for the disk after every statement.
    QSqlQuery(db).exec("PRAGMA synchronous = OFF");

    QFile file(QStringLiteral(HUIYUAN_SCHEMA_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << HUIYUAN_SCHEMA_FILE;
    const QString text = QString::fromUtf8(file.readAll());
    // Statements end with a semicolon at the end of a line: the same split an installer
    // running the file statement by statement makes.
    static const QRegularExpression end(";[ \\t]*$", QRegularExpression::MultilineOption);
    static const QRegularExpression comment("--[^\\n]*");
    for (const QString& chunk : text.split(end)) {
      if (QString(chunk).remove(comment).trimmed().isEmpty()) continue;
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(chunk)) << q.lastError().text().toStdString() << "\n"
                                 << chunk.toStdString();
      ++statements_;
    }
  }

  void TearDown() override {
    QSqlDatabase::database(conn_, false).close();
    QSqlDatabase::removeDatabase(conn_);
  }

  QSqlDatabase db() const { return QSqlDatabase::database(conn_, false); }

  // Runs a statement with bound values; returns false and the error text on failure.
  bool exec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr) {
    QSqlQuery q(db());
    if (!q.prepare(sql)) {
      if (error) *error = q.lastError().text();
      return false;
    }
    for (const QVariant& v : values) q.addBindValue(v);
    const bool ok = q.exec();
    if (!ok && error) *error = q.lastError().text();
    return ok;
  }

  // Every row of a query, each row its values joined by '|'.
  QStringList rows(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    QStringList out;
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      out << cells.join('|');
    }
    return out;
  }

  QTemporaryDir dir_;
  QString conn_;
  int statements_ = 0;
};

TEST_F(SchemaTest, CreatesExactlyTheThirtyTables) {
  EXPECT_GT(statements_, 30);
  QStringList expected;
  for (const auto& [table, columns] : kColumns) expected << table;
  expected.sort();
  QStringList actual = rows(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
  actual.sort();
  EXPECT_EQ(expected.size(), 30);
  EXPECT_EQ(actual, expected);
}

TEST_F(SchemaTest, EveryTableHasItsColumnsInOrderWithTheirKinds) {
  for (const auto& [table, columns] : kColumns) {
    QStringList actual;
    for (const QString& row : rows("SELECT name, type FROM pragma_table_info(?)", {table})) {
      const QStringList cells = row.split('|');
      actual << cells[0] + ":" + kindLetter(cells[1]);
    }
    EXPECT_EQ(actual.join(' ').toStdString(), columns.toStdString())
        << "table " << table.toStdString();
  }
}

// Rows are inserted without some of their number columns and statements add to them, so
// every number column starts at 0 (a category's rate at 1) and autonumbers have no default.
TEST_F(SchemaTest, NumberColumnsStartAtZero) {
  for (const auto& [table, columns] : kColumns) {
    for (const QString& row :
         rows("SELECT name, type, dflt_value, pk FROM pragma_table_info(?)", {table})) {
      const QStringList c = row.split('|');
      const QString kind = kindLetter(c[1]);
      const QString where = (table + "." + c[0]);
      if (kind == "T" || c[3] != "0" || where == "hyxx.id") continue;
      const QString expected = where == "lb.lbzk" ? "1" : "0";
      EXPECT_EQ(c[2].toStdString(), expected.toStdString()) << where.toStdString();
    }
  }
  ASSERT_TRUE(exec("INSERT INTO hyxx (hykh) VALUES (?)", {"001"}));
  EXPECT_EQ(rows("SELECT knje + hyjf + hyje + syje, zxzt FROM hyxx"), QStringList{"0|0"});
}

TEST_F(SchemaTest, HoldsTheRowsANewInstallationCountsOn) {
  struct Case { const char* sql; QStringList expected; };
  const Case cases[] = {
      {"SELECT id, ifspxfjf, cxjfsz, qyjsrjf, jsrjf, xssfct, lijf, sfyxxs, yxxgxfje FROM Njfsz",
       {"1|0|0|0|0|0|0|0|0"}},
      {"SELECT jfje FROM jfje", {"0"}},
      {"SELECT jf FROM jf WHERE mr = 1", {"1"}},
      {"SELECT id, kmc, zkl, sx, xx FROM zkk", {"0000|非会员|1|0|0"}},
      {"SELECT id, glymc, mm FROM gly", {"0001|admin|"}},
      {"SELECT typeof(cxjfsz) FROM Njfsz", {"text"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(c.sql), c.expected) << c.sql;

  for (const char* empty : {"hyxx", "xfxx", "sp", "tx", "srtx", "mrtx", "sms_pz", "rz"})
    EXPECT_TRUE(rows(QString("SELECT * FROM ") + empty).isEmpty()) << empty;

  // admin's rights: every key "1", read by key name in the fixed order.
  const QStringList qx = rows("SELECT glyid, " + kRightKeys.join(", ") + " FROM qx");
  ASSERT_EQ(qx.size(), 1);
  EXPECT_EQ(qx.first(), "0001|" + QStringList(kRightKeys.size(), "1").join('|'));
  EXPECT_EQ(rows("SELECT count(*) FROM qx JOIN gly ON qx.glyid = gly.id WHERE glymc = ?",
                 {"admin"}),
            QStringList{"1"});
}

// Keys refuse a second row whose code differs only in case, and lookups ignore case.
TEST_F(SchemaTest, KeysAreUniqueWithoutRegardToCase) {
  struct Case { const char* table; const char* column; const char* first; const char* second; };
  const Case cases[] = {
      {"hyxx", "hykh", "ab01", "AB01"},  {"hyczk", "hykh", "ab01", "Ab01"},
      {"hyzkk", "hykh", "ab01", "aB01"}, {"sp", "id", "sp-a", "SP-A"},
      {"lb", "id", "lb-a", "LB-A"},      {"dhsp", "id", "dh-a", "DH-A"},
      {"zkk", "id", "vip", "VIP"},       {"czk", "id", "ck", "CK"},
      {"gly", "id", "op", "OP"},         {"qx", "glyid", "op", "Op"},
      {"xfxx", "id", "2024010110001", "2024010110001"},
  };
  for (const Case& c : cases) {
    const QString insert = QString("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, c.column);
    QString error;
    ASSERT_TRUE(exec(insert, {c.first}, &error)) << c.table << ": " << error.toStdString();
    EXPECT_FALSE(exec(insert, {c.second})) << c.table << "." << c.column << " took " << c.second;
  }

  // key: the table's NOT NULL key, filled with a fixed code, or nullptr.
  struct Lookup { const char* table; const char* column; const char* key; const char* stored;
                  const char* typed; };
  const Lookup lookups[] = {
      {"hyxx", "hyxm", "hykh", "Li Lei", "LI LEI"}, {"gly", "glymc", "id", "Clerk", "clerk"},
      {"ygxx", "ygmc", nullptr, "Wang", "WANG"},    {"xfsp", "spid", nullptr, "Tea", "TEA"},
      {"xfxx", "hykh", "id", "m-01", "M-01"},       {"dhspjl", "spbh", nullptr, "Cup", "cUP"},
      {"sms_temp", "hyid", nullptr, "m-01", "M-01"},
  };
  for (const Lookup& l : lookups) {
    QString error;
    const bool inserted =
        l.key ? exec(QString("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(l.table, l.column, l.key),
                     {l.stored, "key-1"}, &error)
              : exec(QString("INSERT INTO %1 (%2) VALUES (?)").arg(l.table, l.column), {l.stored},
                     &error);
    ASSERT_TRUE(inserted) << l.table << ": " << error.toStdString();
    EXPECT_EQ(rows(QString("SELECT %2 FROM %1 WHERE %2 = ?").arg(l.table, l.column), {l.typed}),
              QStringList{l.stored})
        << l.table << "." << l.column;
  }
}

// Statements of the program write table and column names in other cases.
TEST_F(SchemaTest, TableAndColumnNamesIgnoreCase) {
  for (const char* sql :
       {"SELECT * FROM XFXX", "SELECT * FROM SP", "SELECT * FROM tsSP", "SELECT * FROM dhSP",
        "SELECT * FROM DHSP", "SELECT * FROM XFSP", "SELECT * FROM TX", "SELECT * FROM njfsz",
        "SELECT CZY FROM hyjf"}) {
    QString error;
    EXPECT_TRUE(exec(sql, {}, &error)) << sql << ": " << error.toStdString();
  }
  ASSERT_TRUE(exec("UPDATE NJFSZ SET LIJF = ?", {1}));
  EXPECT_EQ(rows("SELECT lijf FROM Njfsz"), QStringList{"1"});
}

// The stored-value tier keeps fixed widths: an over-long value is refused, not stored.
TEST_F(SchemaTest, TierColumnsKeepTheirWidths) {
  struct Case { const char* column; int width; };
  const Case cases[] = {{"id", 6}, {"kmc", 10}, {"yhzl", 12}, {"yhl", 4}};
  int n = 0;
  for (const Case& c : cases) {
    const QString sql = QString("INSERT INTO czk (id, %1) VALUES (?, ?)").arg(c.column);
    const bool isId = QString(c.column) == "id";
    const QString fits = QString(c.width, QChar(0x5361));  // 卡: widths count characters
    const QString tooLong = fits + "1";
    EXPECT_TRUE(exec(sql, {isId ? fits : QString("t%1").arg(n++), fits})) << c.column;
    EXPECT_FALSE(exec(sql, {isId ? tooLong : QString("t%1").arg(n++), tooLong})) << c.column;
  }
}

// Lists and reports over large tables filter, join and sort on these columns.
TEST_F(SchemaTest, IndexesServeTheFiltersAndJoins) {
  const std::pair<const char*, const char*> needed[] = {
      {"hyxx", "hyxm"},     {"hyxx", "jrrq"},    {"hyxx", "klx"},     {"xfxx", "hykh,xfrq,id"},
      {"xfxx", "xfrq"},     {"xfsp", "xfid"},    {"xfsp", "hykh"},    {"xfsp", "spid"},
      {"hyjf", "hykh"},     {"hyjf", "jfrq"},    {"ygtc", "xsid"},    {"ygtc", "rq"},
      {"ygtc", "yg,rq"},    {"dhspjl", "hykh"},  {"dhspjl", "dhrq"},  {"spjh", "rq"},
      {"spjh", "spid"},     {"tx", "hykh"},      {"tx", "txfs"},      {"tempxf", "hykh"},
      {"sp", "lbid"},       {"sp", "spmc"},      {"tx", "richtime"},
      {"tx", "lrrq"},       {"sms_temp", "strle"},
      {"hyczk", "kzt,jzzt,jzrq"},                {"hyzkk", "kzt,jzzt,jzrq"},
  };
  for (const auto& [table, columns] : needed) {
    QStringList found;
    for (const QString& index : rows("SELECT name FROM pragma_index_list(?)", {table}))
      found << rows("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {index}).join(',');
    EXPECT_TRUE(found.contains(columns)) << table << "(" << columns << ")";
  }
}

// Autonumbers are never reused: a new row never takes over a deleted row's links.
TEST_F(SchemaTest, AutonumbersAreNotReused) {
  for (const char* table : {"ygxx", "tx", "dhspjl", "jf", "sms_temp", "tempxf", "tempsp"}) {
    ASSERT_TRUE(exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(table))) << table;
    const QString last = rows(QString("SELECT max(id) FROM %1").arg(table)).value(0);
    ASSERT_TRUE(exec(QString("DELETE FROM %1 WHERE id = ?").arg(table), {last.toInt()}));
    ASSERT_TRUE(exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(table)));
    EXPECT_EQ(rows(QString("SELECT max(id) FROM %1").arg(table)).value(0).toInt(),
              last.toInt() + 1)
        << table;
  }
}

}  // namespace
