#pragma once
// A print system for tests: answers the last job and reports queues as the
// CUPS client library gives them; a queue it was not told of has no print
// system to ask about it. Installed while it lives.
#include "app/print_system.h"

class FakePrintSystem : public PrintSystem {
public:
    FakePrintSystem() : m_before(&ThePrintSystem()) { SetPrintSystem(this); }
    ~FakePrintSystem() override { SetPrintSystem(m_before); }
    FakePrintSystem(const FakePrintSystem&) = delete;
    FakePrintSystem& operator=(const FakePrintSystem&) = delete;

    PrintSystemAnswer lastAnswer() override { return job; }
    PrintQueueReport queue(const QString& name) override { return queues.value(name); }

    PrintSystemAnswer job;                    // the answer to the last job
    QMap<QString, PrintQueueReport> queues;  // by name

    // A queue the print system knows, with its attributes as it gives them.
    static PrintQueueReport Known(const QMap<QString, QString>& attributes)
    {
        PrintQueueReport q;
        q.asked = true;
        q.attributes = attributes;
        return q;
    }
    // A queue the print system was asked about and answered status (text).
    static PrintQueueReport Answered(int status, const QString& text)
    {
        PrintQueueReport q;
        q.asked = true;
        q.answer = {status, text};
        return q;
    }

private:
    PrintSystem* m_before;
};
