/*
 * Shows and prints the totals page. TotalsPageWidget holds a period label, an operator label and
 * ten value labels, laid out in a grid under captions from TotalsCaptions. setTexts writes a
 * TotalsTexts into those labels, and texts reads them back, so a printout repeats what the screen
 * shows. PaintTotalsPage draws the same layout on one page. PreviewTotalsPage sets up an A4
 * portrait printer with 10 mm margins and paints through PrintPages on every preview request,
 * reporting any failure.
 */
#include "reports/totals_page_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "app/print_failure.h"
#include "data/formats.h"
#include "widgets/page_print.h"
#include "widgets/print_preview.h"

// Ten captions in the order of TotalsTexts::values; both the widget and the painter index them
// with the same i from 0 to 9.
QStringList TotalsCaptions()
{
    return {QStringLiteral("现金消费："), QStringLiteral("储值卡消费："), QStringLiteral("信用卡消费："),
            QStringLiteral("代金券消费："), QStringLiteral("现金交费："),   QStringLiteral("信用卡交费："),
            QStringLiteral("代金券交费："), QStringLiteral("交费合计："),   QStringLiteral("营业金额："),
            QStringLiteral("实收现金：")};
}

namespace {
const char* const kNote = "说明：营业金额包括所有交费和消费金额的总和；实收现金是现金消费和现金交费的总和";

QFrame* Rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
}  // namespace

TotalsPageWidget::TotalsPageWidget(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("综合统计数据"), this);
    QFont hf = heading->font();
    hf.setPointSize(18);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);

    const QString valueStyle = QStringLiteral("color: blue; font-family: Arial; font-size: 14px;");
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("统计日期："), this));
    m_period = new QLabel(this);
    m_period->setObjectName(QStringLiteral("PeriodLabel"));
    m_period->setStyleSheet(valueStyle);
    head->addWidget(m_period);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("操作员："), this));
    m_operator = new QLabel(this);
    m_operator->setObjectName(QStringLiteral("OperatorLabel"));
    m_operator->setStyleSheet(valueStyle);
    head->addWidget(m_operator);
    head->addStretch();
    lay->addLayout(head);
    lay->addWidget(Rule(this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(18);
    const QStringList captions = TotalsCaptions();
    for (int i = 0; i < 10; ++i) {
        // Four entries per row, each taking a caption column and a value column. For example i=5
        // goes to row 1, columns 2 and 3, and i=8 and i=9 fill only the first half of row 2.
        const int row = i / 4;
        const int col = (i % 4) * 2;
        auto* cap = new QLabel(captions[i], this);
        cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The value labels are named TotalsValue1 to TotalsValue10, numbered from 1.
        m_values[i] = new QLabel(this);
        m_values[i]->setObjectName(QStringLiteral("TotalsValue%1").arg(i + 1));
        m_values[i]->setStyleSheet(valueStyle);
        m_values[i]->setMinimumWidth(90);
        grid->addWidget(cap, row, col);
        grid->addWidget(m_values[i], row, col + 1);
    }
    lay->addLayout(grid);
    lay->addWidget(Rule(this));
    auto* note = new QLabel(QString::fromUtf8(kNote), this);
    note->setWordWrap(true);
    lay->addWidget(note);
    lay->addStretch();
}

// The values must be in caption order; any text is shown as given.
void TotalsPageWidget::setTexts(const TotalsTexts& t)
{
    m_period->setText(t.period);
    m_operator->setText(t.operatorName);
    for (int i = 0; i < 10; ++i)
        m_values[i]->setText(t.values[i]);
}

// Reads back what the labels show, so before the first setTexts every text is empty.
TotalsTexts TotalsPageWidget::texts() const
{
    TotalsTexts t;
    t.period = m_period->text();
    t.operatorName = m_operator->text();
    for (int i = 0; i < 10; ++i)
        t.values[i] = m_values[i]->text();
    return t;
}

void PaintTotalsPage(QPainter& p, QPrinter* printer, const TotalsTexts& t, const QDate& printDate)
{
    // Millimetres inside the 10 mm margins.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // Device pixels per millimetre; for example, 1200 dots per inch gives 1200 / 25.4 ≈ 47.2.
    const double mm = printer->resolution() / 25.4;
    // save and restore keep the fonts set by the font lambda from reaching the caller's painter
    // afterwards.
    p.save();
    const double width = page.width();
    auto font = [&](int pt, bool bold = false) {
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setPointSize(pt);
        f.setBold(bold);
        p.setFont(f);
    };
    double y = 0;
    font(22, true);
    const double titleHeight = 14 * mm;
    p.drawText(QRectF(0, y, width, titleHeight), Qt::AlignCenter, QStringLiteral("综合统计数据"));
    y += titleHeight;
    p.drawLine(QPointF(0, y), QPointF(width, y));
    y += 6 * mm;

    font(10);
    const double line = 9 * mm;
    p.drawText(QRectF(0, y, width / 2, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("统计日期：") + t.period);
    p.drawText(QRectF(width / 2, y, width / 2, line), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("操作员：") + t.operatorName);
    y += line;
    p.drawLine(QPointF(0, y), QPointF(width, y));
    y += 3 * mm;
    const QStringList captions = TotalsCaptions();
    // The same four-per-row layout as the widget. y moves down after the fourth entry of a row and
    // after the last entry, so the two entries at i 8 and 9 still close their line, making three
    // lines in all.
    for (int i = 0; i < 10; ++i) {
        const int col = i % 4;
        p.drawText(QRectF(col * width / 4, y, width / 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                   captions[i] + t.values[i]);
        if (col == 3 || i == 9)
            y += line;
    }
    y += 3 * mm;
    p.drawLine(QPointF(0, y), QPointF(width, y));
    y += 3 * mm;
    // The print date goes at the bottom right, formatted by DateText.
    p.drawText(QRectF(0, y, width, line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("打印日期：") + DateText(printDate));
    p.restore();
}

void PreviewTotalsPage(const TotalsTexts& texts, const QDate& printDate, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer, parent);
    OpenReadable(&preview);
    // paintRequested can fire more than once while the preview is open. The lambda captures texts
    // and printDate by reference, which stay valid because preview.exec() blocks inside this
    // function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* pr) {
        const QString failed = PrintPages(pr, [&](QPainter& painter) { PaintTotalsPage(painter, pr, texts, printDate); });
        if (!failed.isEmpty())
            ShowPrintFailure(&preview, failed);
    });
    preview.exec();
}
