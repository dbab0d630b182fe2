/*
 * Builds the checkout receipt in two forms and sends copies of it out. One form is a line list
 * turned into a byte stream for a receipt printer; the other is a memo text for the report
 * printer. PrintReceipt picks the form from settings.mode, builds it once and hands each copy to
 * the port or report hook of a ReceiptOutputs. DefaultReceiptOutputs routes the port to a device
 * file or an lp raw queue, chosen from ReceiptDevicePath, and routes the report to the function
 * stored by SetReceiptReportPrinter. Both forms take their time line from timeText. A failed copy
 * is shown and counted, never thrown out of PrintReceipt.
 */
#include "consumption/receipt.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <QProcess>
#include <unicode/ucnv.h>

#include "app/clock.h"
#include "app/install_settings.h"
#include "app/print_failure.h"
#include "app/print_system.h"
#include "app/prompt.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Function-local static holding the registered report printer. It starts empty, and while empty
// the default report output fails with its own message instead of calling anything.
std::function<ReceiptSent(const QString&)>& reportPrinter()
{
    static std::function<ReceiptSent(const QString&)> printer;
    return printer;
}

// Stores text in reason only when the caller asked for one, then returns false, so each failure
// path is a single return.
bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// A reprint prints storedTime exactly as given. Otherwise it uses printedAt, which PrintReceipt
// fixes before building any text; Now() is only the fallback when the builders are called directly
// with an invalid time.
QString timeText(const ReceiptData& d)
{
    if (d.reprint)
        return d.storedTime;
    return DateTimeText(d.printedAt.isValid() ? d.printedAt : Now());
}
}  // namespace

// Converts with ICU. When the converter cannot be opened or the conversion fails, it falls back to
// the locale's 8-bit encoding rather than returning nothing. Empty text returns an empty array
// without opening a converter.
QByteArray ToGb18030(const QString& text)
{
    if (text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("GB18030", &status);
    if (U_FAILURE(status) || !conv)
        return text.toLocal8Bit();
    // Closes the converter on every return path from here on.
    std::unique_ptr<UConverter, void (*)(UConverter*)> guard(conv, ucnv_close);
    const auto* src = reinterpret_cast<const UChar*>(text.utf16());
    // GB18030 needs at most 4 bytes per UTF-16 unit.
    QByteArray out(text.size() * 4 + 4, Qt::Uninitialized);
    // The buffer size is the cap handed to ICU, and n is the number of bytes actually written. For
    // example, three Chinese characters give a 16-byte buffer, and the array is truncated to the
    // bytes written.
    const int32_t n = ucnv_fromUChars(conv, out.data(), out.size(), src, text.size(), &status);
    if (U_FAILURE(status))
        return text.toLocal8Bit();
    out.truncate(n);
    return out;
}

QString ReceiptStarRule() { return QString(30, QLatin1Char('*')); }

// Lines come in a fixed order: two titles, two star rules, the ids, the column heading and two
// lines per goods. Each goods has its name, then code, price, discounted price, quantity and total
// joined by single spaces. The totals, operator, time, two footers and five lines of two spaces
// follow. Empty titles and footers still take a line here, unlike the memo.
QStringList ReceiptPortLines(const ReceiptData& d, const ReceiptSettings& s)
{
    const QString star = ReceiptStarRule();
    QStringList l;
    l << s.title1 << s.title2 << star << star;
    l << QStringLiteral("流水单号：") + d.consumptionId;
    l << QStringLiteral("会员卡号：") + d.cardNo;
    l << QStringLiteral("会员姓名：") + d.memberName + QStringLiteral("会员积分：") + d.memberValue;
    l << star << QStringLiteral("商品名称 单价 折后价 数量 合计") << star;
    for (const ReceiptLine& g : d.lines) {
        l << g.spmc;
        l << QStringList{g.spid, g.dj, g.zhje, g.sl, g.hjje}.join(QLatin1Char(' '));
    }
    l << QStringLiteral("消费备注：") << star;
    l << QStringLiteral("消费") + QString::number(d.lines.size()) + QStringLiteral("项，合计：") + d.amountText +
             QStringLiteral("元");
    // Reprints leave out the discount line. The tendered and change lines print only for a
    // confirmed payment that is not a reprint.
    if (!d.reprint)
        l << QStringLiteral("优惠金额:") + d.discount.toString() + QStringLiteral("元");
    if (d.paid && !d.reprint) {
        l << QStringLiteral("实收金额:") + d.tendered + QStringLiteral("元");
        l << QStringLiteral("找零金额:") + d.change + QStringLiteral("元");
    }
    l << star << star;
    l << QStringLiteral("操作员：") + d.operatorName;
    l << QStringLiteral("出单时间：") + timeText(d);
    l << s.footer1 << s.footer2;
    for (int i = 0; i < 5; ++i)
        l << QStringLiteral("  ");
    return l;
}

// One copy is the two fixed control sequences, each already ending in CR LF, then every line
// converted to GB18030 and followed by CR LF.
QByteArray ReceiptPortBytes(const ReceiptData& d, const ReceiptSettings& s)
{
    QByteArray out;
    out += QByteArray("\x1B\x40\r\n", 4);
    out += QByteArray("\x1C\x21\x32\r\n", 5);
    for (const QString& line : ReceiptPortLines(d, s)) {
        out += ToGb18030(line);
        out += "\r\n";
    }
    return out;
}

// Carries the same facts as the port lines, packed into comma-joined pairs, with blank titles and
// footers dropped. A fresh print puts the discount on the count line, and a reprint prefixes the
// count with the memo label. Only a fresh print ends with four lines of eight spaces.
QStringList ReceiptMemoLines(const ReceiptData& d, const ReceiptSettings& s)
{
    QStringList l;
    if (!s.title1.trimmed().isEmpty())
        l << s.title1;
    if (!s.title2.trimmed().isEmpty())
        l << s.title2;
    l << QStringLiteral("出单时间：") + timeText(d) + QStringLiteral(",操作员：") + d.operatorName +
             QStringLiteral(" ");
    l << QStringLiteral("流水单号：") + d.consumptionId + QStringLiteral(",会员卡号：") + d.cardNo;
    l << QStringLiteral("会员姓名：") + d.memberName + QStringLiteral(",会员积分：") + d.memberValue;
    if (d.reprint)
        l << QStringLiteral("消费备注：消费") + QString::number(d.lines.size()) + QStringLiteral("项，合计：") +
                 d.amountText + QStringLiteral("元");
    else
        l << QStringLiteral("消费") + QString::number(d.lines.size()) + QStringLiteral("项，合计：") + d.amountText +
                 QStringLiteral("元，优惠:") + d.discount.toString() + QStringLiteral("元");
    if (d.paid && !d.reprint)
        l << QStringLiteral("实收金额:") + d.tendered + QStringLiteral("元，找零金额:") + d.change +
                 QStringLiteral("元");
    if (!s.footer1.trimmed().isEmpty())
        l << s.footer1;
    if (!s.footer2.trimmed().isEmpty())
        l << s.footer2;
    for (int i = 0; i < 4 && !d.reprint; ++i)
        l << QString(8, QLatin1Char(' '));
    return l;
}

QString ReceiptMemoText(const ReceiptData& d, const ReceiptSettings& s) { return ReceiptMemoLines(d, s).join(kCrLf); }

QString ReceiptDevicePath()
{
    return InstallSetting(QStringLiteral("receipt"), QStringLiteral("device"), QStringLiteral("/dev/usb/lp0"));
}

// Opens without blocking, so a printer that stops taking data cannot hang the caller. A short
// write resumes at done, and EINTR retries. EAGAIN waits up to 3 s in poll for room, and a
// zero-byte write fails at once. The descriptor is closed on every path, and a close error is
// reported only when nothing failed before it.
bool WriteToReceiptDevice(const QString& path, const QByteArray& bytes, QString* reason)
{
    if (path.trimmed().isEmpty())
        return fail(reason, QStringLiteral("没有设置打印设备"));
    const QByteArray p = path.toLocal8Bit();
    // For a plain file, appending keeps successive copies one after another instead of overwriting
    // them.
    int flags = O_WRONLY | O_NONBLOCK | O_APPEND | O_CLOEXEC | O_NOCTTY;
    // A plain file stands in for the printer (tests, a spool folder); never make
    // files under /dev, where a missing printer must read as missing.
    if (!path.startsWith(QLatin1String("/dev/")))
        flags |= O_CREAT;
    const int fd = ::open(p.constData(), flags, 0644);
    if (fd < 0)
        return fail(reason, qt_error_string(errno));
    qsizetype done = 0;
    QString failure;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // An off-line printer stops taking bytes: wait a little, then give up.
            pollfd pfd{fd, POLLOUT, 0};
            const int ready = ::poll(&pfd, 1, 3000);
            if (ready > 0 && !(pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
                continue;
            // A ready value of 0 is the timeout. A negative value reports poll's errno. An error
            // or hang-up event on the descriptor is reported as EIO.
            failure = ready == 0 ? QStringLiteral("打印机3秒内没有接收数据") : qt_error_string(ready < 0 ? errno : EIO);
        } else {
            failure = n < 0 ? qt_error_string(errno) : QStringLiteral("打印机没有接收数据");
        }
        break;
    }
    if (::close(fd) != 0 && failure.isEmpty())
        failure = qt_error_string(errno);
    return failure.isEmpty() ? true : fail(reason, failure);
}

// Writes the whole stream to lp's standard input and closes it so lp sees the end of the job. It
// waits 5 s for lp to start and 15 s for it to finish, and kills lp after the second timeout.
bool SendToRawQueue(const QString& queue, const QByteArray& bytes, QString* reason)
{
    if (queue.trimmed().isEmpty())
        return fail(reason, QStringLiteral("没有设置打印队列"));
    // The spooler's own client; the bytes go through untouched (-o raw).
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue.trimmed(), QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(5000))
        return fail(reason,
                    PrintFailureReason(QStringLiteral("无法运行打印命令lp"), QStringLiteral("lp: ") + lp.errorString()));
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(15000)) {
        lp.kill();
        lp.waitForFinished(1000);
        return fail(reason, QStringLiteral("打印队列15秒内没有接受打印作业"));
    }
    // lp runs apart: its status is not ours to read, so a refusal is told by
    // its words and the queue's report.
    PrintSystemAnswer job;
    // job keeps its default when lp exits with 0. A crash or a nonzero exit fills it with -1 and a
    // text, and PrintQueueTrouble then judges from that and the queue's state whether to report
    // trouble.
    if (lp.exitStatus() != QProcess::NormalExit) {
        job = {-1, QStringLiteral("lp: ") + lp.errorString()};
    } else if (lp.exitCode() != 0) {
        // What the spooler said, else its exit code.
        const QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        job = {-1, said.isEmpty() ? QStringLiteral("lp退出码%1").arg(lp.exitCode()) : said};
    }
    const QString trouble = PrintQueueTrouble(queue.trimmed(), job);
    return trouble.isEmpty() ? true : fail(reason, trouble);
}

void SetReceiptReportPrinter(std::function<ReceiptSent(const QString&)> printer)
{
    reportPrinter() = std::move(printer);
}

ReceiptOutputs DefaultReceiptOutputs()
{
    ReceiptOutputs o;
    // Reads the device setting anew for every copy. A leading slash selects the device or file
    // writer, and any other text selects the lp queue. An empty setting fails in SendToRawQueue
    // with its missing-queue message.
    o.port = [](const QByteArray& bytes) {
        // A path names a device (or a file); a bare name names a raw print queue.
        const QString device = ReceiptDevicePath().trimmed();
        const QString setIn = InstallSettingsPath() + QStringLiteral(" 的 [receipt] device");
        QString reason;
        if (device.startsWith(QLatin1Char('/')))
            return WriteToReceiptDevice(device, bytes, &reason)
                       ? ReceiptSent(true)
                       : ReceiptSent(false, PrintFailureDetails(QStringLiteral("打印设备"), device, reason, setIn));
        return SendToRawQueue(device, bytes, &reason)
                   ? ReceiptSent(true)
                   : ReceiptSent(false, PrintFailureDetails(QStringLiteral("打印队列"), device, reason, setIn));
    };
    // Looks the printer up when called, so a printer registered after these outputs were made is
    // still used.
    o.report = [](const QString& memo) {
        const auto& printer = reportPrinter();
        return printer ? printer(memo) : ReceiptSent(false, QStringLiteral("原因：没有可用的报表打印机"));
    };
    return o;
}

ReceiptPrintOutcome PrintReceipt(ReceiptData data, QWidget* parent)
{
    return PrintReceipt(std::move(data), ReceiptSettings::Load(), DefaultReceiptOutputs(), parent);
}

// Fixes the printing time once before any copy, so every copy shows the same time. mode "0"
// selects the port and "1" the report. The copy count comes with a flag saying whether it was a
// whole number.
ReceiptPrintOutcome PrintReceipt(ReceiptData data, const ReceiptSettings& settings, const ReceiptOutputs& outputs,
                                 QWidget* parent)
{
    ReceiptPrintOutcome out;
    try {
        if (!data.printedAt.isValid())
            data.printedAt = Now();
        const bool port = settings.mode == QLatin1String("0");
        const bool report = settings.mode == QLatin1String("1");
        bool whole = false;
        const int copies = settings.copiesValue(&whole);
        // A missing or broken count with no printing mode prints nothing and says
        // nothing (as a missing file); with a mode it counts as 0.
        if (!whole && !port && !report)
            return out;
        out.copiesAsked = copies;
        if (copies == 0) {
            out.refusedZero = true;
            ShowMessage(parent, QStringLiteral("错误"), QStringLiteral("打印数量不能为0，请先设置数量！"),
                        PromptIcon::Information);
            return out;
        }
        // A whole, non-zero count with no known mode returns with copiesAsked set and nothing
        // printed.
        if (!port && !report)
            return out;
        // Builds the text once and sends the same bytes or memo for every copy. For example, a
        // count of 3 with one failing copy ends with copiesPrinted 2, copiesFailed 1 and one
        // failure box.
        const QByteArray bytes = port ? ReceiptPortBytes(data, settings) : QByteArray();
        const QString memo = report ? ReceiptMemoText(data, settings) : QString();
        for (int i = 0; i < copies; ++i) {
            ReceiptSent sent;
            // An exception from an output counts as one failed copy, so later copies are still
            // tried. When the chosen hook is empty, sent keeps its default (not ok, empty details)
            // and the copy counts as failed.
            try {
                if (port && outputs.port)
                    sent = outputs.port(bytes);
                else if (report && outputs.report)
                    sent = outputs.report(memo);
            } catch (const std::exception& e) {
                sent = ReceiptSent(false, QString::fromLocal8Bit(e.what()));
            } catch (...) {
                sent = ReceiptSent(false);
            }
            if (sent.ok) {
                ++out.copiesPrinted;
            } else {
                ++out.copiesFailed;
                // Printed after the commit: whatever the printer did, the sale is stored.
                ShowPrintFailure(parent, WithNote(sent.details, ConsumptionSavedNote()));
            }
        }
    } catch (...) {
        // Printing never undoes or repeats the checkout; whatever went wrong stays here.
    }
    return out;
}
