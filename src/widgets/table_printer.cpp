/*
 * Lays out and paints a PrintedTable on a printer. layoutFor measures the title and footer bands,
 * the row height and the column widths in printer pixels, and splits the rows into pages;
 * paintPage then draws one page from that plan. PrintTable paints every page through PrintPages,
 * starting each one after the first with newPage. TablePageCount runs the same layout only to
 * count pages, and PreviewTable drives PrintTable from a preview dialog's paintRequested. The
 * margins PreparePrinter sets shape the paint rectangle that layoutFor reads.
 */
#include "widgets/table_printer.h"

#include "app/print_failure.h"
#include "widgets/page_print.h"
#include "widgets/print_preview.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
QFont cjkFont(int points, bool bold = false)
{
    QFont f;
    // Families are tried in order, so the text still prints where the first family is not
    // installed.
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun"), QStringLiteral("宋体")});
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

struct Page {
    int firstRow = 0;
    int rows = 0;
    bool before = false;
    bool after = false;
};

// Where everything goes, in device pixels of the printer. Rows are one line
// each (longer texts are elided), so a page holds a fixed number of them and
// thousands of rows lay out at once.
struct Layout {
    QRectF page;
    QRectF body;
    double band = 0;
    double rowHeight = 0;
    double beforeHeight = 0;
    double afterHeight = 0;
    QList<double> columnWidths;
    QList<Page> pages;
};

Layout layoutFor(const PrintedTable& t, QPrinter* printer)
{
    Layout l;
    l.page = printer->pageLayout().paintRectPixels(printer->resolution());
    // Moved to the origin because the painter's coordinates start at the corner of the paintable
    // area.
    l.page.moveTo(0, 0);
    // The title band at the top and the footer band at the bottom are each two lines of the
    // 8-point font; the body is the page between them.
    l.band = QFontMetricsF(cjkFont(8), printer).height() * 2;
    l.body = l.page.adjusted(0, l.band, 0, -l.band);
    const QFontMetricsF body(cjkFont(9), printer);
    l.rowHeight = body.height() * 1.5;
    const auto textHeight = [&](const QString& text) {
        if (text.isEmpty())
            return 0.0;
        // Wrapped height at body width, plus half a row of spacing; an empty text reserves no
        // space.
        return body.boundingRect(QRectF(0, 0, l.body.width(), 1e6), Qt::TextWordWrap, text).height() +
               l.rowHeight * 0.5;
    };
    l.beforeHeight = textHeight(t.before);
    l.afterHeight = textHeight(t.after);
    double total = 0;
    for (int i = 0; i < t.headers.size(); ++i)
        total += qMax(1, t.widths.value(i, 70));
    for (int i = 0; i < t.headers.size(); ++i)
        l.columnWidths << l.body.width() * qMax(1, t.widths.value(i, 70)) / total;

    const bool table = !t.headers.isEmpty();
    const int rowCount = table ? int(t.rows.size()) : 0;
    int next = 0;
    bool first = true;
    while (true) {
        Page p;
        p.firstRow = next;
        p.before = first && !t.before.isEmpty();
        // Room left for rows: the body, less the before text on the first page, less the header
        // row that repeats on each page.
        double room = l.body.height() - (p.before ? l.beforeHeight : 0) - (table ? l.rowHeight : 0);
        // At least one row per page, even when the room is smaller than a row, so each pass
        // advances; only a first page without a table may take none. Example: body 1000, row 40,
        // header 40 leaves 960 room, so 24 rows fit.
        const int fits = qMax(first && !table ? 0 : 1, int(room / l.rowHeight));
        p.rows = qMin(fits, rowCount - next);
        next += p.rows;
        room -= p.rows * l.rowHeight;
        // The after text goes on the page of the last row only if it fits in the room left;
        // otherwise another pass adds a page with no rows to carry it.
        if (next >= rowCount && (t.after.isEmpty() || room >= l.afterHeight))
            p.after = !t.after.isEmpty();
        l.pages << p;
        first = false;
        // Stops once every row is placed and the after text, if any, has a page.
        if (next >= rowCount && (t.after.isEmpty() || p.after))
            break;
    }
    return l;
}

void paintPage(QPainter& p, const PrintedTable& t, const Layout& l, int index)
{
    const Page& page = l.pages.at(index);
    p.setPen(Qt::black);
    p.setFont(cjkFont(8));
    if (!t.title.isEmpty())
        p.drawText(QRectF(l.page.left(), l.page.top(), l.page.width(), l.band), Qt::AlignCenter, t.title);
    p.drawText(QRectF(l.page.left(), l.page.bottom() - l.band, l.page.width(), l.band), Qt::AlignCenter,
               PageFooterText(index + 1, int(l.pages.size())));

    double y = l.body.top();
    p.setFont(cjkFont(9));
    if (page.before) {
        p.drawText(QRectF(l.body.left(), y, l.body.width(), l.beforeHeight), Qt::TextWordWrap | Qt::AlignLeft,
                   t.before);
        y += l.beforeHeight;
    }
    if (!t.headers.isEmpty()) {
        const QFontMetricsF fm(cjkFont(9), p.device());
        // Half an average character of padding on each side of a cell's text.
        const double pad = fm.averageCharWidth() * 0.5;
        const auto drawRow = [&](const QStringList& cells, bool header) {
            p.setFont(cjkFont(9, header));
            double x = l.body.left();
            for (int c = 0; c < t.headers.size(); ++c) {
                const QRectF cell(x, y, l.columnWidths[c], l.rowHeight);
                if (header)
                    p.fillRect(cell, QColor(230, 230, 230));
                p.drawRect(cell);
                // Each cell is a single line, so text that is too wide is cut with an ellipsis
                // instead of wrapping.
                const QString text = fm.elidedText(cells.value(c), Qt::ElideRight, cell.width() - 2 * pad);
                p.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
                x += l.columnWidths[c];
            }
            y += l.rowHeight;
        };
        drawRow(t.headers, true);
        for (int r = page.firstRow; r < page.firstRow + page.rows; ++r)
            drawRow(t.rows.at(r), false);
    }
    if (page.after) {
        p.setFont(cjkFont(9));
        // The after text starts half a row below the last row drawn.
        p.drawText(QRectF(l.body.left(), y + l.rowHeight * 0.5, l.body.width(), l.afterHeight),
                   Qt::TextWordWrap | Qt::AlignLeft, t.after);
    }
}
}  // namespace

QString PageFooterText(int page, int pages) { return QStringLiteral("第%1页 共%2页").arg(page).arg(pages); }

void PreparePrinter(QPrinter* printer)
{
    // Margins in millimetres, each widened to the printer's minimum where the printer needs more.
    QMarginsF margins(0.1999, 0.4999, 0.1999, 0.4999);
    const QMarginsF least = printer->pageLayout().minimumMargins();
    margins = QMarginsF(qMax(margins.left(), least.left()), qMax(margins.top(), least.top()),
                        qMax(margins.right(), least.right()), qMax(margins.bottom(), least.bottom()));
    printer->setPageMargins(margins, QPageLayout::Millimeter);
}

int TablePageCount(const PrintedTable& table, QPrinter* printer)
{
    return int(layoutFor(table, printer).pages.size());
}

QString PrintTable(const PrintedTable& table, QPrinter* printer)
{
    const Layout l = layoutFor(table, printer);
    return PrintPages(printer, [&](QPainter& p) {
        for (int i = 0; i < l.pages.size(); ++i) {
            // Every page but the first needs newPage, because starting the painter already opened
            // the first page.
            if (i > 0)
                printer->newPage();
            paintPage(p, table, l, i);
        }
    });
}

void PreviewTable(const PrintedTable& table, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(&printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    OpenReadable(&preview);
    // The preview's pictures and a print started from the preview both go through PrintTable; a
    // failure message shows over the preview.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) {
        const QString failed = PrintTable(table, p);
        if (!failed.isEmpty())
            ShowPrintFailure(&preview, failed);
    });
    preview.exec();
}
