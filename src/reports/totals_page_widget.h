#pragma once
// The totals page shared by the overall and the shift handover statistics:
// on screen (heading, period and operator, ten values, the note) and as one
// printed A4 page previewed before printing.
#include <QDate>
#include <QWidget>

#include "reports/totals_engine.h"

class QLabel;
class QPainter;
class QPrinter;

class TotalsPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit TotalsPageWidget(QWidget* parent = nullptr);
    void setTexts(const TotalsTexts& texts);
    // What the page shows now (empty values before the first computation).
    TotalsTexts texts() const;

private:
    QLabel* m_period;
    QLabel* m_operator;
    QLabel* m_values[10];
};

// The value captions in page order (screen and printout alike).
QStringList TotalsCaptions();
// Paints the printed page on printer's page.
void PaintTotalsPage(QPainter& painter, QPrinter* printer, const TotalsTexts& texts, const QDate& printDate);
// Opens the preview of the printed page, from which the operator prints; a
// print that does not go out shows the printer message.
void PreviewTotalsPage(const TotalsTexts& texts, const QDate& printDate, QWidget* parent);
