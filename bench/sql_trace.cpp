/*
 * Records the program's SQL through SQLite's trace hook and plays it back on a bare connection.
 * CaptureStatements hooks onTrace to the program's handle, with a local Recorder as context, only
 * while fn runs. Rewritten edits a copy of the capture. Replay prepares, steps and finalizes each
 * statement in capture order and times the whole loop, prepares included.
 */
#include "sql_trace.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QSqlDriver>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "data/data_module.h"

namespace {
// current maps each prepared statement to the index of its latest entry, so row events count
// toward that run; a statement that is reset and run again starts a new entry, and earlier runs
// keep their counts.
struct Recorder {
    Capture statements;
    std::unordered_map<sqlite3_stmt*, size_t> current;
};

int onTrace(unsigned type, void* context, void* p, void* x)
{
    auto* r = static_cast<Recorder*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    if (type == SQLITE_TRACE_STMT) {
        const char* unexpanded = static_cast<const char*>(x);
        if (unexpanded && unexpanded[0] == '-' && unexpanded[1] == '-')
            return 0;  // a trigger's own statements run inside their statement
        char* sql = sqlite3_expanded_sql(stmt);
        if (!sql)
            return 0;
        r->current[stmt] = r->statements.size();
        r->statements.push_back({sql, 0});
        sqlite3_free(sql);
    } else if (type == SQLITE_TRACE_ROW) {
        auto it = r->current.find(stmt);
        if (it != r->current.end())
            ++r->statements[it->second].rows;
    }
    return 0;
}
}  // namespace

sqlite3* ProgramHandle()
{
    const QVariant v = DataModule5->Connection().driver()->handle();
    return v.isValid() ? *static_cast<sqlite3* const*>(v.data()) : nullptr;
}

Capture CaptureStatements(const std::function<void()>& fn)
{
    Recorder r;
    sqlite3* db = ProgramHandle();
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &onTrace, &r);
    fn();
    // The zero mask and null callback detach the hook, so it never reaches the local r once this
    // function returns.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return r.statements;
}

Capture Rewritten(const Capture& c, const Replacements& replacements)
{
    Capture out = c;
    for (CapturedStatement& s : out)
        for (const auto& [from, to] : replacements)
            for (size_t at = s.sql.find(from); at != std::string::npos; at = s.sql.find(from, at + to.size()))
                s.sql.replace(at, from.size(), to);
    return out;
}

double Replay(sqlite3* db, const Capture& c)
{
    // This set is shared by every call, so each failing statement text is printed once per
    // process.
    static std::set<std::string> reported;
    QElapsedTimer t;
    t.start();
    for (const CapturedStatement& s : c) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.sql.c_str(), int(s.sql.size()), &stmt, nullptr) != SQLITE_OK) {
            if (reported.insert(s.sql).second)
                std::fprintf(stderr, "bare: %s\n  %s\n", sqlite3_errmsg(db), s.sql.c_str());
            continue;
        }
        long stepped = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: (void)sqlite3_column_int64(stmt, i); break;
                case SQLITE_FLOAT: (void)sqlite3_column_double(stmt, i); break;
                case SQLITE_NULL: break;
                default: (void)sqlite3_column_text(stmt, i); break;
                }
            }
            // The loop stops at the program's row count, and the test comes after the row is read.
            // With rows 0 the first row is still read; with rows 3, three rows are read and the
            // statement is never stepped a fourth time.
            if (++stepped >= s.rows)
                break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && reported.insert(s.sql).second)
            std::fprintf(stderr, "bare: %s\n  %s\n", sqlite3_errmsg(db), s.sql.c_str());
        sqlite3_finalize(stmt);
    }
    return t.nsecsElapsed() / 1e9;
}
