#pragma once
// Catches the statements that the program runs on its connection (values written
// in, rows stepped), and runs them again through the bare C API on another
// connection: the same work without the program around it.
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

struct CapturedStatement {
    std::string sql;   // with its bound values written in
    long rows = 0;     // rows the program stepped through
};
using Capture = std::vector<CapturedStatement>;

// The sqlite3 handle of the program's connection.
sqlite3* ProgramHandle();

// Runs fn with every statement of the program's connection caught.
Capture CaptureStatements(const std::function<void()>& fn);

// Text replacements (old, new) applied to every statement before it runs again:
// the number of a new consumption, a day that must still be empty.
using Replacements = std::vector<std::pair<std::string, std::string>>;
Capture Rewritten(const Capture& c, const Replacements& r);

// Runs the statements on db, stepping as many rows as the program did (at least
// once), reading every column of every row. Returns the seconds taken; an error
// is printed once per statement text.
double Replay(sqlite3* db, const Capture& c);
