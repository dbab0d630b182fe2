#pragma once
// Writes the rows of a grid into an .xlsx workbook of one worksheet: the title
// merged over all columns in row 1, the column titles in row 2 (and 3 when a
// title holds "upper|lower"), the rows, then the footer rows.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemModel;

// How a column's values are written. Auto decides by each value's type:
// whole numbers and reals as numbers, everything else as text.
enum class CellKind { Auto, Integer, Real, Memo, Text };

struct GridSheet {
    QString title;               // worksheet name and the row-1 title
    QStringList columnTitles;    // one per column, in the grid's order
    QList<int> modelColumns;     // model column of each sheet column (empty: 0, 1, ...)
    QList<CellKind> kinds;       // per sheet column; missing entries are Auto
    const QAbstractItemModel* rows = nullptr;  // the rows in the order shown
    QList<QStringList> footerRows;             // per footer row, one text per sheet column
};

struct WorkbookResult {
    enum Outcome { Written, NotCreated, Failed } outcome = Written;
    QString error;  // the library's text when not written
};

// 1-based row where the data starts: 3, or 4 when any title holds "|".
int DataStartRow(const QStringList& columnTitles);

// Writes sheet to path. progress (optional) gets the number of rows written
// after each row. A file that could not be completed is removed.
WorkbookResult WriteGridWorkbook(const QString& path, const GridSheet& sheet,
                                 const std::function<void(int)>& progress = {});

// True when the file exists and another program holds it: it cannot be
// opened for writing, or a spreadsheet program's lock file lies beside it.
bool IsFileInUse(const QString& path);

// The proposed file name: the title, "_" and the time as yyMMddHHmmss.
QString ProposedWorkbookName(const QString& title, const QDateTime& now);
