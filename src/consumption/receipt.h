#pragma once
// The checkout receipt: its text lines, the raw byte stream for a receipt printer
// (ESC @, FS ! 2, then the lines in GB18030, each followed by CR LF), and the memo
// text that the receipt report holder (Tfpreview) lays on a 57 mm page.
// PrintReceipt prints the copies that printer.ini asks for, after the checkout has
// committed; it never throws, and a printing error is shown and reported back but
// never undoes or repeats the checkout. No widgets.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/formats.h"
#include "app/receipt_settings.h"

class QWidget;

// Text in the receipt printer's code page (GB18030, a superset of GBK).
QByteArray ToGb18030(const QString& text);

// One goods line as printed: each value trimmed text.
struct ReceiptLine {
    QString spmc, spid, dj, zhje, sl, hjje;
};

struct ReceiptData {
    QString consumptionId;
    QString cardNo;       // trimmed
    QString memberName;   // trimmed
    QString memberValue;  // the member value label when the dialog opened, trimmed ("120分" / "300")
    QString amountText;   // the amount control's text as shown, not trimmed
    QList<ReceiptLine> lines;
    Money discount;       // D, already to two places
    bool paid = false;    // the payment dialog ran and was confirmed
    QString tendered;     // TenderedAmount (only when paid)
    QString change;       // ChangeAmount (only when paid)
    QString operatorName; // OperatorName
    QDateTime printedAt;  // "出单时间"; PrintReceipt fills it from the clock when invalid
    // A reprint of a stored consumption: "出单时间" is the stored time text, and the
    // discount, tendered and change lines and the memo's closing blanks are left out.
    bool reprint = false;
    QString storedTime;
};

// The star rule: 30 '*'.
QString ReceiptStarRule();
// The receipt printer's lines (titles and footers written even when empty), without
// the two control sequences.
QStringList ReceiptPortLines(const ReceiptData& d, const ReceiptSettings& s);
// One copy for the receipt printer: 1B 40 CR LF, 1C 21 32 CR LF, then every line in
// GB18030 followed by CR LF.
QByteArray ReceiptPortBytes(const ReceiptData& d, const ReceiptSettings& s);
// The report memo's lines (titles and footers only when not blank).
QStringList ReceiptMemoLines(const ReceiptData& d, const ReceiptSettings& s);
// The memo text: the memo lines joined by CR LF (Tfpreview splits on "\r\n").
QString ReceiptMemoText(const ReceiptData& d, const ReceiptSettings& s);

// What became of one copy sent out. On failure, details say where it was sent
// (the device, the print queue or the printer) and the system's reason, and for
// the receipt printer where its device is set (PrintFailureDetails); the printer
// message shows them as its details.
struct ReceiptSent {
    ReceiptSent(bool sent = false, QString failure = {}) : ok(sent), details(std::move(failure)) {}
    bool ok;
    QString details;
};

// Where the copies go. The default port writes to the device of the installation
// setting [receipt] device (huiyuan.ini): an absolute path such as /dev/usb/lp0 (or a
// file), or the bare name of a raw print queue; the report printer is the receipt
// report holder's (set by the forms that own it).
struct ReceiptOutputs {
    // Sends one copy's bytes; not ok when the device cannot be opened or written.
    std::function<ReceiptSent(const QByteArray& bytes)> port;
    // Prints one copy of the memo text on the report's printer; not ok on failure.
    std::function<ReceiptSent(const QString& memoText)> report;
};
// The device named by the installation setting, default "/dev/usb/lp0".
QString ReceiptDevicePath();
// Writes bytes to a device or file path: opened for appending without blocking,
// written, closed. False on any failure, with the system's reason in reason.
bool WriteToReceiptDevice(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
// Sends bytes as one raw job to the print queue named queue ("lp -d queue -o raw").
// False when the spooler cannot be run, refuses the job or holds it in a stopped
// queue, with the reason (PrintQueueTrouble) in reason.
bool SendToRawQueue(const QString& queue, const QByteArray& bytes, QString* reason = nullptr);
// Port = the device path or the raw queue of ReceiptDevicePath(); report = the hook below.
ReceiptOutputs DefaultReceiptOutputs();
// The receipt report holder registers how it prints a memo text (nullptr: none,
// a report copy then fails with the printer message).
void SetReceiptReportPrinter(std::function<ReceiptSent(const QString& memoText)> printer);

struct ReceiptPrintOutcome {
    int copiesAsked = 0;     // the whole-number value of sl (0 when missing or not whole)
    int copiesPrinted = 0;   // copies that went out without error
    int copiesFailed = 0;    // copies that failed (each shown with the printer message)
    bool refusedZero = false;  // "打印数量不能为0，请先设置数量！" was shown
};

// The receipt step: reads printer.ini (in AppDir) each time, then prints c copies on
// the receipt printer (dyfs "0") or the report printer (dyfs "1"); other dyfs values
// print nothing. c = 0 (also a missing or broken sl) shows "打印数量不能为0，请先设置
// 数量！" (title "错误"); a failed copy shows "打印出错，请确认是否正确安装打印机！" in a
// plain box with the application title, where it printed and why it failed as the
// box's details, and under them that the consumption is saved. parent is only the
// boxes' parent.
ReceiptPrintOutcome PrintReceipt(ReceiptData data, QWidget* parent = nullptr);
ReceiptPrintOutcome PrintReceipt(ReceiptData data, const ReceiptSettings& settings,
                                 const ReceiptOutputs& outputs, QWidget* parent = nullptr);
