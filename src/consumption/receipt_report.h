#pragma once
// The receipt report: one text block ("memo1") on a 57 x 340 mm page with no
// margins, drawn in a Song-style CJK font at 9 pt. No widgets, so it prints on a
// QPrinter, a PDF or an image alike.
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPainter;

class ReceiptReport {
public:
    // The receipt code replaces the memo's text (lines joined by CR LF).
    void setMemoText(const QString& text) { m_text = text; }
    QString memoText() const { return m_text; }
    // The memo's lines, split on CR LF (a lone CR or LF also ends a line).
    QStringList lines() const;

    static QPageSize pageSize();
    static QPageLayout pageLayout();
    static QFont memoFont();

    // Draws the page on a painter whose device has dpi dots per inch, with the
    // page's top-left corner at the painter's origin. The text wraps at the
    // memo's width and runs below the memo rather than being cut.
    void render(QPainter& p, double dpi) const;
    // The page as an image (white background).
    QImage toImage(double dpi = 203) const;

private:
    QString m_text;
};
