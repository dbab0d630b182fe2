#pragma once
// A minimal HTTP/1.1 server on 127.0.0.1 (ephemeral port) that plays the SMS
// gateway. It runs in its own thread so it answers while a client call blocks
// the test's thread. Replies come from a script per path (the request target
// without its query); each request takes the next reply, the last one repeats.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

struct FakeReply {
    // Trickle sends the head at once, then the body one byte every delayMs.
    enum Kind { Normal, Hang, Drop, CutShort, Trickle };
    Kind kind = Normal;
    int status = 200;
    QByteArray body;
    QByteArray location;   // sent as Location when not empty
    QByteArray setCookie;  // sent as Set-Cookie when not empty
    int delayMs = 0;       // a Normal reply waits this long before it is sent

    static FakeReply xml(const QByteArray& body, int status = 200)
    {
        FakeReply r;
        r.body = body;
        r.status = status;
        return r;
    }
    static FakeReply redirect(int status, const QByteArray& location)
    {
        FakeReply r;
        r.status = status;
        r.location = location;
        return r;
    }
    static FakeReply of(Kind k)
    {
        FakeReply r;
        r.kind = k;
        return r;
    }
    static FakeReply trickle(const QByteArray& body, int byteEveryMs)
    {
        FakeReply r = xml(body);
        r.kind = Trickle;
        r.delayMs = byteEveryMs;
        return r;
    }
    FakeReply after(int ms) const
    {
        FakeReply r = *this;
        r.delayMs = ms;
        return r;
    }
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // raw, as on the request line
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

class FakeSmsGateway : public QThread {
public:
    FakeSmsGateway();
    ~FakeSmsGateway() override;

    // Starts listening; false when no port could be had.
    bool start();
    void stop();
    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void script(const QByteArray& path, const QList<FakeReply>& replies);
    QList<RecordedRequest> requests() const;
    int requestCount(const QByteArray& path = {}) const;

protected:
    void run() override;

private:
    friend class FakeGatewayWorker;
    FakeReply nextReply(const QByteArray& path);
    void record(const RecordedRequest& r);

    mutable QMutex m_mutex;
    QMap<QByteArray, QList<FakeReply>> m_script;
    QList<RecordedRequest> m_requests;
    quint16 m_port = 0;
    bool m_ready = false;
    QSemaphore m_started;
};
