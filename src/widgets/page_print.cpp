#include "widgets/page_print.h"

#include <QLibrary>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include "app/print_failure.h"

namespace {
// The print spooler's answer to the job just handed to it from this thread:
// empty when it took the job. Qt hands a job to CUPS when painting ends and
// drops the answer (a queue that refuses jobs goes unnoticed); the CUPS client
// library keeps the answer of its last request per thread, where its own lp
// reads it too, so ask right after the painter ends. Without the library there
// is no spooler behind the printer, and nothing to ask.
QString spoolerRefusal()
{
    struct Spooler {
        Spooler() : library(QStringLiteral("cups"), 2)
        {
            lastError = reinterpret_cast<int (*)()>(library.resolve("cupsLastError"));
            lastErrorText = reinterpret_cast<const char* (*)()>(library.resolve("cupsLastErrorString"));
        }
        QLibrary library;
        int (*lastError)() = nullptr;
        const char* (*lastErrorText)() = nullptr;
    };
    static const Spooler spooler;
    // Statuses up to 0x0002 (successful-ok-conflicting-attributes) took the job.
    if (!spooler.lastError || !spooler.lastErrorText || spooler.lastError() <= 0x0002)
        return {};
    return QString::fromUtf8(spooler.lastErrorText()).trimmed();
}
}  // namespace

QString PrintPages(QPrinter* printer, const std::function<void(QPainter&)>& paint)
{
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
    const QString name = toFile ? printer->outputFileName() : printer->printerName();
    const auto failed = [&](const QString& reason) {
        return PrintFailureDetails(toFile ? QStringLiteral("文件") : QStringLiteral("打印机"), name, reason);
    };
    QPainter p;
    if (!p.begin(printer)) {
        if (toFile)
            return failed(QStringLiteral("文件无法写入"));
        return failed(printer->isValid() ? QStringLiteral("打印机无法开始打印") : QStringLiteral("打印机不可用"));
    }
    // A preview paints pictures of the pages; nothing is sent anywhere.
    const bool preview = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Picture;
    paint(p);
    const bool ended = p.end();
    if (preview)
        return {};
    const QPrinter::PrinterState state = printer->printerState();
    if (!ended || state == QPrinter::Error || state == QPrinter::Aborted)
        return failed(QStringLiteral("打印机没有接受打印作业"));
    if (!toFile && !name.isEmpty()) {
        const QString refusal = spoolerRefusal();
        if (!refusal.isEmpty())
            return failed(refusal);
    }
    return {};
}
