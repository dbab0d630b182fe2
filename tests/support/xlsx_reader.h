#pragma once
// Reads back a workbook written by the program: the first sheet's cells (by
// reference such as "B3"), their kind, whether they are centred, and the
// merged ranges. The package is unpacked with the unzip command.
#include <QHash>
#include <QString>
#include <QStringList>

struct XlsxCell {
    QString value;
    bool isText = false;  // a string cell (shared or inline), else a number
    bool centred = false;
};

struct XlsxSheet {
    bool ok = false;
    QString name;  // of the first sheet
    QHash<QString, XlsxCell> cells;
    QStringList merges;  // "A1:C1", ...
    int lastRow = 0;     // highest row holding a cell

    bool has(const QString& ref) const { return cells.contains(ref); }
    XlsxCell at(const QString& ref) const { return cells.value(ref); }
};

XlsxSheet ReadXlsx(const QString& path);
