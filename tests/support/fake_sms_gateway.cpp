/*
 * The worker is made inside run, so its server and sockets live on the gateway thread's event loop
 * while the test's thread blocks. start waits on a semaphore until run has tried to listen. Each
 * socket's bytes collect until a whole request is there; the worker then records it and takes the
 * scripted reply. Both calls lock the owner's mutex, because the test reads the same lists from
 * its own thread.
 */
#include "fake_sms_gateway.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWaitCondition>

class FakeGatewayWorker : public QObject {
public:
    explicit FakeGatewayWorker(FakeSmsGateway* owner) : m_owner(owner)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &FakeGatewayWorker::accept);
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

private:
    void accept()
    {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                buffer->append(s->readAll());
                handle(s, buffer);
            });
            connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                delete buffer;
                s->deleteLater();
            });
        }
    }

    // Serves one complete request from buffer when it has arrived.
    void handle(QTcpSocket* s, QByteArray* buffer)
    {
        // Nothing happens until the blank line that ends the head has arrived. Header lines are
        // split on '\n' and trimmed, which also drops each '\r'.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        RecordedRequest r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing Content-Length counts as 0. Otherwise the request waits for further readyRead
        // signals until the whole body is there, and the consumed bytes are then removed from the
        // buffer.
        const qsizetype length = r.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        r.body = buffer->mid(end + 4, length);
        buffer->remove(0, end + 4 + length);
        m_owner->record(r);

        // The script is looked up by the target without its query, so /send?a=1 gets the replies
        // of /send.
        const QByteArray path = r.target.left(r.target.indexOf('?') < 0 ? r.target.size() : r.target.indexOf('?'));
        const FakeReply reply = m_owner->nextReply(path);
        switch (reply.kind) {
        case FakeReply::Hang:
            return;  // never answers; closed when the server stops
        case FakeReply::Drop:
            s->abort();
            return;
        default:
            break;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
        out += "Content-Type: text/xml; charset=utf-8\r\n";
        if (!reply.location.isEmpty())
            out += "Location: " + reply.location + "\r\n";
        if (!reply.setCookie.isEmpty())
            out += "Set-Cookie: " + reply.setCookie + "\r\n";
        // CutShort announces 100 bytes more than it sends, so the client sees the connection close
        // before the announced length.
        const qsizetype announced = reply.kind == FakeReply::CutShort ? reply.body.size() + 100 : reply.body.size();
        out += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (reply.kind == FakeReply::Trickle) {
            s->write(out);
            s->flush();
            // The timer belongs to the socket: it ends when the client goes.
            auto* timer = new QTimer(s);
            // The sent count lives on the heap and is freed with the timer. For example, body
            // "abc" at 10 ms sends a, b and c on three ticks and disconnects on the fourth.
            auto* sent = new qsizetype(0);
            connect(timer, &QTimer::destroyed, [sent] { delete sent; });
            connect(timer, &QTimer::timeout, s, [s, timer, sent, body = reply.body] {
                if (*sent < body.size()) {
                    s->write(body.mid((*sent)++, 1));
                    s->flush();
                } else {
                    timer->stop();
                    s->disconnectFromHost();
                }
            });
            timer->start(reply.delayMs);
            return;
        }
        out += reply.body;
        const auto send = [s, out] {
            s->write(out);
            s->flush();
            s->disconnectFromHost();
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, s, send);
        else
            send();
    }

    FakeSmsGateway* m_owner;
    QTcpServer m_server;
};

FakeSmsGateway::FakeSmsGateway() = default;

FakeSmsGateway::~FakeSmsGateway() { stop(); }

bool FakeSmsGateway::start()
{
    QThread::start();
    // m_ready and m_port are written before the release, so both are set when this returns.
    m_started.acquire();
    return m_ready;
}

void FakeSmsGateway::stop()
{
    if (isRunning()) {
        quit();
        // quit ends the event loop in run, whose block then destroys the worker and its server on
        // that thread. The wait is capped at 5 s.
        wait(5000);
    }
}

void FakeSmsGateway::run()
{
    {
        FakeGatewayWorker worker(this);
        m_ready = worker.listen();
        m_port = worker.port();
        m_started.release();
        if (m_ready)
            exec();
    }
}

void FakeSmsGateway::script(const QByteArray& path, const QList<FakeReply>& replies)
{
    QMutexLocker lock(&m_mutex);
    m_script.insert(path, replies);
}

FakeReply FakeSmsGateway::nextReply(const QByteArray& path)
{
    QMutexLocker lock(&m_mutex);
    QList<FakeReply>& list = m_script[path];
    // operator[] adds an empty list for an unscripted path, which answers 404.
    if (list.isEmpty())
        return FakeReply::xml("<?xml version=\"1.0\"?><r>no script</r>", 404);
    // Only the last reply stays: a script [A, B] answers A, then B to every later request.
    return list.size() > 1 ? list.takeFirst() : list.first();
}

void FakeSmsGateway::record(const RecordedRequest& r)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(r);
}

QList<RecordedRequest> FakeSmsGateway::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int FakeSmsGateway::requestCount(const QByteArray& path) const
{
    QMutexLocker lock(&m_mutex);
    if (path.isEmpty())
        return static_cast<int>(m_requests.size());
    int n = 0;
    // Requests match by prefix of the raw target, query included; an empty path counts every
    // request.
    for (const RecordedRequest& r : m_requests)
        if (r.target.startsWith(path))
            ++n;
    return n;
}
