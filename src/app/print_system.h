#pragma once
// The print system (the CUPS client library, loaded at run time): its answer to
// the last job handed to it and its report on a print queue, as it gives them;
// and what they mean for the shop. Replaceable in tests, like the prompt.
#include <QMap>
#include <QString>

struct PrintSystemAnswer {
    // The IPP status: up to 0x0002 the request was done; 0x0406 no such
    // printer, 0x0506 not accepting jobs, ... -1: refused by another client
    // of the print system (lp), status not known.
    int status = 0;
    QString text;  // the print system's own text for it
    bool refused() const { return status < 0 || status > 0x0002; }
};

struct PrintQueueReport {
    bool asked = false;        // false: there is no print system to ask
    PrintSystemAnswer answer;  // to the question itself
    // The queue's attributes as the print system gives them: "printer-state"
    // "5" (3 idle, 4 processing, 5 stopped), "printer-state-reasons"
    // "paused,media-empty-error", "printer-is-accepting-jobs" "true", ...
    QMap<QString, QString> attributes;
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // The answer to the last request made from this thread (the job a printer
    // handed over as its painter ended).
    virtual PrintSystemAnswer lastAnswer() = 0;
    // Asks about the queue name now.
    virtual PrintQueueReport queue(const QString& name) = 0;
};

PrintSystem& ThePrintSystem();
// Installs ps (not owned); nullptr restores the real one.
void SetPrintSystem(PrintSystem* ps);

// Why a job handed to queue does not come out now, as the reason of the
// printer message's details (PrintFailureReason): refused (not accepting jobs,
// not found, ...), or taken but held in a stopped queue. Empty when the job
// went in and the queue prints. job is the print system's answer to the job.
QString PrintQueueTrouble(const QString& queue, const PrintSystemAnswer& job);
