#pragma once
// Prints a report list as it is shown: its columns in their order and widths,
// its rows as sorted, its footer row last.
#include "widgets/table_printer.h"

class ReportListView;

PrintedTable ShownListTable(const ReportListView& list, const QString& title, const QString& before);
