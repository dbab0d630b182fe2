/*
 * Lays out a receipt memo on a fixed 57 × 340 mm page and draws it through any QPainter. render
 * converts millimetres to device dots from the given dpi. It sets a pixel-sized font so the text
 * size follows the device's resolution, then draws a wrapped QTextDocument of the memo's lines at
 * the memo's offset. toImage makes a white image of the whole page at that dpi and renders into
 * it. pageSize and pageLayout describe the same page with zero margins for a printer.
 */
#include "consumption/receipt_report.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>
#include <QAbstractTextDocumentLayout>

namespace {
// The memo's place on the page, in millimetres.
constexpr double kMemoLeft = 1.85;
constexpr double kMemoTop = 8.2;
constexpr double kMemoWidth = 52.9;
constexpr double kPageWidth = 57;
constexpr double kPageHeight = 340;
}  // namespace

QStringList ReceiptReport::lines() const
{
    // Static, so the pattern is compiled once and shared by all calls; CR LF is the first
    // alternative so it counts as one break, e.g. "a\r\nb" gives ["a","b"], not ["a","","b"].
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return m_text.split(breaks);
}

QPageSize ReceiptReport::pageSize()
{
    return QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Millimeter, QStringLiteral("Receipt 57mm"),
                     QPageSize::ExactMatch);
}

QPageLayout ReceiptReport::pageLayout()
{
    return QPageLayout(pageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont ReceiptReport::memoFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(9);
    return f;
}

void ReceiptReport::render(QPainter& p, double dpi) const
{
    // Dots per millimetre: at 203 dpi, 203 / 25.4 ≈ 7.99, so the 57 mm page is about 456 dots
    // wide.
    const double mm = dpi / 25.4;
    QTextDocument doc;
    QFont f = memoFont();
    // Point sizes are given for the device's resolution: 9 pt = 9/72 inch.
    f.setPixelSize(qMax(1, qRound(9.0 / 72.0 * dpi)));
    doc.setDefaultFont(f);
    doc.setDocumentMargin(0);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(opt);
    // Joining the split lines with LF turns every CR LF or lone CR into a single paragraph break
    // for setPlainText.
    doc.setPlainText(lines().join(QLatin1Char('\n')));
    doc.setTextWidth(kMemoWidth * mm);
    p.save();
    // Moves the origin to the memo's top-left corner; save and restore leave the caller's painter
    // transform as it was.
    p.translate(kMemoLeft * mm, kMemoTop * mm);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The text colour is set explicitly rather than taken from the default palette.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

QImage ReceiptReport::toImage(double dpi) const
{
    const double mm = dpi / 25.4;
    // At the default 203 dpi the image is 456 × 2717 dots (57 and 340 mm times 7.99).
    QImage img(qRound(kPageWidth * mm), qRound(kPageHeight * mm), QImage::Format_RGB32);
    // 0.0254 metres per inch: 203 dpi gives 7992 dots per metre.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    render(p, dpi);
    p.end();
    return img;
}
