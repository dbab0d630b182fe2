/*
 * Turns a ReportListView into a PrintedTable as it looks on screen. Columns follow the header's
 * visual order and skip hidden ones, and their widths come from the grid. Rows are read through
 * the list's shown (sorted) order, and one footer row is appended only when some printed column
 * has footer text.
 */
#include "reports/shown_list_print_view.h"

#include <QHeaderView>
#include <QTableView>

#include "data/formats.h"
#include "reports/report_list_view.h"

namespace {
// Doubles and floats go through FormatNumber, so printed numbers match the formatter used on
// screen; every other type prints as QVariant's own text.
QString CellText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FormatNumber(v.toDouble());
    return v.toString();
}
}  // namespace

PrintedTable ShownListTable(const ReportListView& list, const QString& title, const QString& before)
{
    PrintedTable t;
    t.title = title;
    t.before = before;
    const QTableView* grid = list.grid();
    const QHeaderView* head = grid->horizontalHeader();
    QList<int> columns;
    // v is the visual position and logicalIndex turns it into the model column, so a column moved
    // by the user prints where it is shown.
    for (int v = 0; v < head->count(); ++v) {
        const int logical = head->logicalIndex(v);
        if (head->isSectionHidden(logical))
            continue;
        columns << logical;
        t.headers << grid->model()->headerData(logical, Qt::Horizontal).toString();
        // Each printed width is at least 1, even for a column of width 0.
        t.widths << std::max(1, grid->columnWidth(logical));
    }
    for (int r = 0; r < list.rowCount(); ++r) {
        QStringList row;
        for (const int c : columns)
            row << CellText(list.value(r, c));
        t.rows << row;
    }
    // footer stays false when every printed column's footer text is empty, and then no blank last
    // row is added.
    bool footer = false;
    QStringList row;
    for (const int c : columns) {
        row << list.footerText(c);
        footer = footer || !row.last().isEmpty();
    }
    if (footer)
        t.rows << row;
    return t;
}
