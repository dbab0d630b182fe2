#pragma once
// Prints a table page by page: a centred title at the top of each page, a text
// above and below the table, the header row repeated on every page, the
// columns scaled to the page width, one line per row, and "第N页 共M页" at
// the bottom.
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

struct PrintedTable {
    QString title;
    QString before;
    QString after;
    QStringList headers;
    QList<int> widths;  // relative widths, one per header
    QList<QStringList> rows;
};

QString PageFooterText(int page, int pages);
// Sets the table's margins on printer.
void PreparePrinter(QPrinter* printer);
int TablePageCount(const PrintedTable& table, QPrinter* printer);
// Prints table on printer; empty when the job went out, else the printer
// message's details (PrintPages).
QString PrintTable(const PrintedTable& table, QPrinter* printer);
// Shows the preview of table, from which the operator prints; a print that
// does not go out shows the printer message.
void PreviewTable(const PrintedTable& table, QWidget* parent);
