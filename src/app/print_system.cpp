#include "app/print_system.h"

#include <QLibrary>
#include <QStringList>

#include "app/print_failure.h"

namespace {
// The parts of the CUPS client library's interface used here.
struct CupsOption {
    char* name;
    char* value;
};
struct CupsDest {
    char* name;
    char* instance;
    int isDefault;
    int numOptions;
    CupsOption* options;
};

// Without the library there is no print system behind any printer, and
// nothing to ask.
class CupsPrintSystem : public PrintSystem {
public:
    CupsPrintSystem() : m_library(QStringLiteral("cups"), 2)
    {
        m_lastError = reinterpret_cast<int (*)()>(m_library.resolve("cupsLastError"));
        m_lastErrorText = reinterpret_cast<const char* (*)()>(m_library.resolve("cupsLastErrorString"));
        m_getNamedDest =
            reinterpret_cast<CupsDest* (*)(void*, const char*, const char*)>(m_library.resolve("cupsGetNamedDest"));
        m_freeDests = reinterpret_cast<void (*)(int, CupsDest*)>(m_library.resolve("cupsFreeDests"));
    }

    // The library keeps the answer of its last request per thread, where its
    // own lp reads it too.
    PrintSystemAnswer lastAnswer() override
    {
        if (!m_lastError || !m_lastErrorText)
            return {};
        return {m_lastError(), QString::fromUtf8(m_lastErrorText()).trimmed()};
    }

    // One Get-Printer-Attributes request: the dest's options carry the
    // queue's state, reasons and whether it accepts jobs.
    PrintQueueReport queue(const QString& name) override
    {
        PrintQueueReport r;
        if (!m_lastError || !m_lastErrorText || !m_getNamedDest || !m_freeDests || name.isEmpty())
            return r;
        r.asked = true;
        // A printer of the print dialog may be an instance: "queue/instance".
        const int slash = name.indexOf(QLatin1Char('/'));
        const QByteArray queueName = name.left(slash).toUtf8();
        const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toUtf8();
        CupsDest* dest =
            m_getNamedDest(nullptr, queueName.constData(), instance.isEmpty() ? nullptr : instance.constData());
        if (!dest) {
            r.answer = lastAnswer();
            if (!r.answer.refused())
                r.answer.status = 0x0406;  // no dest and no error: not there
            return r;
        }
        for (int i = 0; i < dest->numOptions; ++i)
            r.attributes.insert(QString::fromUtf8(dest->options[i].name), QString::fromUtf8(dest->options[i].value));
        m_freeDests(1, dest);
        return r;
    }

private:
    QLibrary m_library;
    int (*m_lastError)() = nullptr;
    const char* (*m_lastErrorText)() = nullptr;
    CupsDest* (*m_getNamedDest)(void*, const char*, const char*) = nullptr;
    void (*m_freeDests)(int, CupsDest*) = nullptr;
};

PrintSystem* g_current = nullptr;

PrintSystem& real()
{
    static CupsPrintSystem cups;
    return cups;
}

// A refusal in the shop's words, by the IPP status; empty when it has none.
QString statusWords(int status)
{
    switch (status) {
    case 0x0506:  // server-error-not-accepting-jobs
        return QStringLiteral("打印机不接受打印任务");
    case 0x0406:  // client-error-not-found
    case 0x0407:  // client-error-gone
        return QStringLiteral("找不到打印机");
    case 0x0401:  // client-error-forbidden
    case 0x0402:  // client-error-not-authenticated
    case 0x0403:  // client-error-not-authorized
        return QStringLiteral("没有使用打印机的权限");
    case 0x0502:  // server-error-service-unavailable: no print service to reach
        return QStringLiteral("无法连接打印服务");
    case 0x0505:  // server-error-temporary-error
    case 0x0507:  // server-error-busy
        return QStringLiteral("打印系统忙，请稍后再试");
    case 0x0504:  // server-error-device-error
        return QStringLiteral("打印机设备出错");
    default:
        return {};
    }
}

// A printer-state-reasons keyword in the shop's words; empty for the others
// ("paused" is said already by the stopped state).
QString reasonWords(QString reason)
{
    for (const char* severity : {"-error", "-warning", "-report"})
        if (reason.endsWith(QLatin1String(severity))) {
            reason.chop(int(qstrlen(severity)));
            break;
        }
    if (reason == QLatin1String("media-empty") || reason == QLatin1String("media-needed"))
        return QStringLiteral("打印机缺纸");
    if (reason == QLatin1String("media-jam"))
        return QStringLiteral("打印机卡纸");
    if (reason == QLatin1String("offline"))
        return QStringLiteral("打印机没有连接或没有开机");
    if (reason == QLatin1String("cover-open") || reason == QLatin1String("door-open"))
        return QStringLiteral("打印机机盖打开");
    if (reason == QLatin1String("toner-empty") || reason == QLatin1String("marker-supply-empty"))
        return QStringLiteral("打印机墨粉或墨水用完");
    return {};
}

QString attributesText(const PrintQueueReport& q)
{
    QStringList parts;
    for (const char* key : {"printer-state", "printer-state-reasons", "printer-state-message"}) {
        const QString value = q.attributes.value(QLatin1String(key)).trimmed();
        if (!value.isEmpty())
            parts << QLatin1String(key) + QLatin1Char('=') + value;
    }
    return parts.join(QStringLiteral("; "));
}
}  // namespace

PrintSystem& ThePrintSystem() { return g_current ? *g_current : real(); }

void SetPrintSystem(PrintSystem* ps) { g_current = ps; }

QString PrintQueueTrouble(const QString& queue, const PrintSystemAnswer& job)
{
    if (job.refused()) {
        QString words = statusWords(job.status);
        if (words.isEmpty()) {
            // The status does not say why (or another client refused): the
            // queue's report does.
            const PrintQueueReport q = ThePrintSystem().queue(queue);
            if (q.answer.refused())
                words = statusWords(q.answer.status);
            else if (q.attributes.value(QStringLiteral("printer-is-accepting-jobs")) == QLatin1String("false"))
                words = statusWords(0x0506);
        }
        return PrintFailureReason(words.isEmpty() ? QStringLiteral("打印系统没有接受打印任务") : words, job.text);
    }
    // Taken. A stopped queue (out of paper, unplugged, paused by hand) still
    // takes jobs and holds them until someone starts it again.
    const PrintQueueReport q = ThePrintSystem().queue(queue);
    if (q.answer.refused() || q.attributes.value(QStringLiteral("printer-state")).trimmed() != QLatin1String("5"))
        return {};
    QStringList words{QStringLiteral("打印机已暂停，打印内容在打印队列中等待")};
    for (const QString& reason : q.attributes.value(QStringLiteral("printer-state-reasons")).split(QLatin1Char(','))) {
        const QString w = reasonWords(reason.trimmed());
        if (!w.isEmpty() && !words.contains(w))
            words << w;
    }
    return PrintFailureReason(words.join(QStringLiteral("；")), attributesText(q));
}
