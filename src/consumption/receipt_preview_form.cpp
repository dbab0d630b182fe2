/*
 * Builds the report preview dialog: a tool bar over a QPrintPreviewWidget that paints the
 * ReceiptReport frrk102 onto a printer set up by preparePrinter. The same layout serves unseen
 * printing, PDF saving and the print dialog. EnsureReceiptPreview creates the single dialog on
 * first use and registers a report printer for the checkout's report copies. That printer puts the
 * memo text into the dialog and prints it on the default printer. ShowReport shows the same report
 * to the user and keeps savedNote only while the dialog runs, so print or save failures from it
 * carry that note.
 */
#include "consumption/receipt_preview_form.h"
#include "widgets/form_placement.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/file_dialogs.h"
#include "app/print_failure.h"
#include "app/shared_values.h"
#include "consumption/receipt.h"
#include "widgets/page_print.h"
#include "widgets/print_preview.h"

namespace {
// Full-page mode with the report's own page layout, so the preview, unseen prints and PDFs share
// one page size and margins.
void preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(ReceiptReport::pageLayout());
}
}  // namespace

Tfpreview::Tfpreview(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Tfpreview"));
    setWindowTitle(QStringLiteral("报表预览"));
    PrepareModalForm(this);
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
    f.setPointSize(9);
    setFont(f);

    // Not a QObject: the form deletes it, after the preview that paints on it.
    m_previewPrinter = new QPrinter(QPrinter::HighResolution);
    preparePrinter(*m_previewPrinter);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bar = new QHBoxLayout(Panel1);
    auto tool = [this, bar](QToolButton*& b, const char* name, const QString& hint, const QString& text) {
        b = new QToolButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setText(text.isEmpty() ? hint : text);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    // A button given empty text shows its hint as its text.
    tool(frSpeedButton2, "frSpeedButton2", QStringLiteral("实际大小"), {});
    tool(frSpeedButton1, "frSpeedButton1", QStringLiteral("页面大小"), {});
    tool(frSpeedButton3, "frSpeedButton3", QStringLiteral("全屏"), {});
    tool(frSpeedButton4, "frSpeedButton4", QStringLiteral("首页"), {});
    tool(frSpeedButton5, "frSpeedButton5", QStringLiteral("上一页"), {});
    tool(frSpeedButton6, "frSpeedButton6", QStringLiteral("下一页"), {});
    tool(frSpeedButton7, "frSpeedButton7", QStringLiteral("末页"), {});
    tool(frSpeedButton8, "frSpeedButton8", QStringLiteral("打开报表"), QStringLiteral("打开报表"));
    tool(frSpeedButton9, "frSpeedButton9", QStringLiteral("保存报表"), QStringLiteral("保存报表"));
    tool(frSpeedButton12, "frSpeedButton12", QStringLiteral("打印设置"), QStringLiteral("打印设置"));
    tool(frSpeedButton10, "frSpeedButton10", QStringLiteral("打印"), QStringLiteral("打印(&P)"));
    tool(frSpeedButton11, "frSpeedButton11", QStringLiteral("关闭"), {});
    bar->addStretch();
    // The report engine's own file format has no counterpart here.
    frSpeedButton8->setEnabled(false);
    // The three zoom buttons form an exclusive checkable group, so exactly one stays marked once
    // any is checked.
    auto* zoom = new QButtonGroup(this);
    zoom->setExclusive(true);
    for (QToolButton* b : {frSpeedButton2, frSpeedButton1, frSpeedButton3}) {
        b->setCheckable(true);
        zoom->addButton(b);
    }
    root->addWidget(Panel1);

    frPreview1 = new QPrintPreviewWidget(m_previewPrinter, this);
    frPreview1->setObjectName(QStringLiteral("frPreview1"));
    root->addWidget(frPreview1, 1);
    // Each updatePreview emits paintRequested again, repainting from frrk102's current memo.
    connect(frPreview1, &QPrintPreviewWidget::paintRequested, this, &Tfpreview::paintPages);

    connect(frSpeedButton2, &QToolButton::clicked, this, [this] { frPreview1->setZoomFactor(1.0); });
    connect(frSpeedButton1, &QToolButton::clicked, frPreview1, &QPrintPreviewWidget::fitInView);
    connect(frSpeedButton3, &QToolButton::clicked, frPreview1, &QPrintPreviewWidget::fitToWidth);
    connect(frSpeedButton4, &QToolButton::clicked, this, [this] { frPreview1->setCurrentPage(1); });
    // Page moves are clamped to the range 1 to pageCount, so previous on the first page and next
    // on the last page stay put.
    connect(frSpeedButton5, &QToolButton::clicked, this,
            [this] { frPreview1->setCurrentPage(qMax(1, frPreview1->currentPage() - 1)); });
    connect(frSpeedButton6, &QToolButton::clicked, this,
            [this] { frPreview1->setCurrentPage(qMin(frPreview1->pageCount(), frPreview1->currentPage() + 1)); });
    connect(frSpeedButton7, &QToolButton::clicked, this, [this] { frPreview1->setCurrentPage(frPreview1->pageCount()); });
    connect(frSpeedButton9, &QToolButton::clicked, this, &Tfpreview::SaveClick);
    connect(frSpeedButton12, &QToolButton::clicked, this, &Tfpreview::PageSetupClick);
    connect(frSpeedButton10, &QToolButton::clicked, this, &Tfpreview::PrintClick);
    connect(frSpeedButton11, &QToolButton::clicked, this, &QDialog::accept);
}

Tfpreview::~Tfpreview()
{
    // The preview is deleted before the printer it paints on.
    delete frPreview1;
    frPreview1 = nullptr;
    delete m_previewPrinter;
}

void Tfpreview::paintPages(QPrinter* printer)
{
    // Renders at the printer's own resolution, so the report scales to whichever printer is
    // painting.
    QPainter p(printer);
    frrk102.render(p, printer->resolution());
}

// With no printer given, it builds one for the system default printer and owns it for this call. A
// missing default printer fails with details before anything is sent. The printer is then reset to
// the report layout and to one copy, so each call prints exactly one copy. PrintPages returns
// empty text on success.
bool Tfpreview::PrintReport(QPrinter* printer, QString* failure)
{
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            if (failure)
                *failure = PrintFailureDetails(QStringLiteral("打印机"), QStringLiteral("系统默认打印机"),
                                               QStringLiteral("系统中没有默认打印机"));
            return false;
        }
        own = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer = own.get();
    }
    preparePrinter(*printer);
    printer->setCopyCount(1);
    printer->setCollateCopies(true);
    const QString failed = PrintPages(printer, [&](QPainter& p) { frrk102.render(p, printer->resolution()); });
    if (failure)
        *failure = failed;
    return failed.isEmpty();
}

bool Tfpreview::SaveReportPdf(const QString& path, QString* failure)
{
    // A fresh high-resolution printer in PDF mode, passed through PrintReport so the file gets the
    // same layout and copy settings.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PrintReport(&printer, failure);
}

int Tfpreview::ShowReport(const QString& savedNote)
{
    m_savedNote = savedNote;
    // The guard clears m_savedNote when exec returns or an exception leaves, so a later unseen
    // print's failure never carries a stale note.
    const struct Forget {
        QString& note;
        ~Forget() { note.clear(); }
    } forget{m_savedNote};
    // Refreshes the preview before showing, so the current memo is what appears.
    frPreview1->updatePreview();
    // The screen's size also where no window manager maximises the window.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void Tfpreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tfpreview::FormActivate()
{
    // Resets to actual size each time the dialog shows and marks that zoom button to match.
    frSpeedButton2->setChecked(true);
    frPreview1->setZoomMode(QPrintPreviewWidget::CustomZoom);
    frPreview1->setZoomFactor(1.0);
    // The receipt's text is at the top of its long page; again once the window
    // has its size.
    ShowPageTop(frPreview1);
    QTimer::singleShot(0, this, [this] { ShowPageTop(frPreview1); });
}

void Tfpreview::SaveClick()
{
    const QString path = Dialogs().saveFile(this, QStringLiteral("保存报表"), AppDir, QStringLiteral("PDF (*.pdf)"));
    QString failed;
    // A cancelled file dialog gives an empty path, and nothing is written.
    if (!path.isEmpty() && !SaveReportPdf(path, &failed))
        ShowPrintFailure(this, WithNote(failed, m_savedNote));
}

void Tfpreview::PrintClick()
{
    // Uses the preview's own printer, so choices made here and in page setup carry over between
    // prints for as long as this dialog exists.
    QPrintDialog dlg(m_previewPrinter, this);
    HandBackKeyboardOnClose(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString failed =
        PrintPages(m_previewPrinter, [this](QPainter& p) { frrk102.render(p, m_previewPrinter->resolution()); });
    if (!failed.isEmpty())
        ShowPrintFailure(this, WithNote(failed, m_savedNote));
}

void Tfpreview::PageSetupClick()
{
    QPageSetupDialog dlg(m_previewPrinter, this);
    HandBackKeyboardOnClose(&dlg);
    if (dlg.exec() == QDialog::Accepted)
        frPreview1->updatePreview();
}

void Tfpreview::keyPressEvent(QKeyEvent* e)
{
    // Return, Enter and Escape close with accept. Page keys press the tool buttons, so they share
    // the clamped page moves.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        return;
    case Qt::Key_PageDown:
        frSpeedButton6->click();
        return;
    case Qt::Key_PageUp:
        frSpeedButton5->click();
        return;
    case Qt::Key_Home:
        frSpeedButton4->click();
        return;
    case Qt::Key_End:
        frSpeedButton7->click();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

Tfpreview* EnsureReceiptPreview()
{
    // Created once with no parent. The registered hook reads the global fpreview at each call and
    // fails the copy when it is null. Otherwise it replaces the memo first, then prints unseen on
    // the default printer.
    if (!fpreview) {
        fpreview = new Tfpreview(nullptr);
        SetReceiptReportPrinter([](const QString& memoText) {
            if (!fpreview)
                return ReceiptSent(false);
            fpreview->SetMemoText(memoText);
            QString failure;
            const bool printed = fpreview->PrintReport(nullptr, &failure);
            return ReceiptSent(printed, failure);
        });
    }
    return fpreview;
}
