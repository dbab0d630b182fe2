#include "widgets/page_print.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include "app/print_failure.h"
#include "app/print_system.h"

namespace {
// Why path cannot be written, in the system's words (a folder that is gone,
// one without write access); empty when it can be.
QString whyNotWritable(const QString& path)
{
    const bool existed = QFile::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return {};
}
}  // namespace

QString PrintPages(QPrinter* printer, const std::function<void(QPainter&)>& paint)
{
    // A printer of the print dialog writes a file too when one is named.
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat || !printer->outputFileName().isEmpty();
    const QString name = toFile ? printer->outputFileName() : printer->printerName();
    const auto failed = [&](const QString& reason) {
        return PrintFailureDetails(toFile ? QStringLiteral("文件") : QStringLiteral("打印机"), name, reason);
    };
    const auto notWritten = [&] { return failed(PrintFailureReason(QStringLiteral("文件无法写入"), whyNotWritable(name))); };
    QPainter p;
    if (!p.begin(printer)) {
        if (toFile)
            return notWritten();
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
        return toFile ? notWritten() : failed(QStringLiteral("打印机没有接受打印作业"));
    // Qt hands the job to the print system as painting ends and drops its
    // answer (a refusing queue goes unnoticed); ask for it right away, before
    // any other request replaces it, then how the queue stands.
    if (!toFile && !name.isEmpty()) {
        const QString trouble = PrintQueueTrouble(name, ThePrintSystem().lastAnswer());
        if (!trouble.isEmpty())
            return failed(trouble);
    }
    return {};
}
