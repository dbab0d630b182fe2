#pragma once
// Client of the SMS gateway: GetBalance, SendEx and QuerySmsEx, each one HTTP
// POST of a hand-built form body, the XML reply read by node position.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Account values, loaded from sms_pz each time the outbox is shown and kept
// for the life of the program (an absent row keeps the earlier values).
inline QString SmsUserId;
inline QString SmsPassword;
inline QString SmsBizType;

// The account as the gateway calls take it (the settings page keeps its own
// record of the sms_pz row).
struct SmsGatewayAccount {
    QString userId;
    QString password;
    QString bizType;
    static SmsGatewayAccount current() { return {SmsUserId, SmsPassword, SmsBizType}; }
};

// --- the request body ---------------------------------------------------------

// Encodes bytes: A-Z, a-z, 0-9 stay, a blank becomes "+", every other byte %XX
// (upper-case hex; "-" is %2D, "." is %2E).
QByteArray EncodeFormValue(const QByteArray& bytes);
// "UserId=v1&" + "&Password=v2&" + ...: every item followed by "&", values
// encoded, empty values empty. Names are taken as they are.
QByteArray encodeFormBody(const QList<QPair<QByteArray, QByteArray>>& params);
// Bytes of a value sent in the shop's code page (GB18030).
QByteArray AnsiBytes(const QString& text);
// Line breaks as the gateway wants them: a lone "\n" becomes "\r\n".
QString NormaliseLineBreaks(const QString& text);

// --- codes ---------------------------------------------------------------------

// The message of a result code; "" for a code outside the table.
QString codeMessage(qint64 code);
// A code text read as a whole number (trimmed, base 10, 64-bit): a negative
// number is the code itself, zero or any positive number is code 0. *ok is
// false when the text is not a whole number.
qint64 codeFromText(const QString& text, bool* ok = nullptr);

// --- replies --------------------------------------------------------------------

struct BalanceReply {
    QString balanceText;  // the text of the root's first child node (filled when present)
    QString message;      // the code's message (valid when ok)
};
// Every parse below fails on a body that is not well-formed XML or nests
// elements deeper than kMaxXmlDepth, and reads in time linear in the body.
inline constexpr int kMaxXmlDepth = 64;

// False when the body is not XML, the node is missing or the text is not a
// whole number; balanceText is filled whenever the node was found.
bool parseBalance(const QByteArray& body, BalanceReply* reply);

struct SendReply {
    QString resultText;  // trimmed text of the root's child at position 5
    qint64 code = 0;
    QString message;
};
bool parseSendEx(const QByteArray& body, SendReply* reply);

struct ReceivedSms {
    QString number;
    QString time;
    QString text;
};
struct QueryReply {
    bool hasMessage = false;  // the code was read: message is valid
    QString message;
    bool hasCount = false;    // the count node was found: countText is valid
    QString countText;
    QList<ReceivedSms> messages;  // filled only when the whole reply was read
};
// False on any missing node or unreadable code/count; the parts read before
// the fault are kept (message first, then the count).
bool parseQuerySmsEx(const QByteArray& body, QueryReply* reply);

// --- the client -----------------------------------------------------------------

enum class SmsFailure {
    None,
    Offline,  // no network: no request was made
    Network,  // time-out, error status, unreadable reply
};
// "请确认是否连上网络" or "超时或者是网络不通" ("" for None).
QString SmsFailureText(SmsFailure f);

template <class Reply>
struct SmsResult {
    SmsFailure failure = SmsFailure::None;
    Reply reply;
    bool ok() const { return failure == SmsFailure::None; }
};

// Gateway address and batch identifier from the installation settings.
QString SmsGatewayAddress();
QString SmsBatchSendId();

// The largest reply a call reads; a longer one fails the call unread.
inline constexpr qint64 kMaxSmsReplyBytes = 16 * 1024 * 1024;

class SmsGatewayClient {
public:
    // baseUrl like "http://host:8080" (no trailing slash needed); timeoutMs is
    // the deadline of one whole call (connecting, redirects and the reply);
    // a reply longer than maxReplyBytes fails the call.
    explicit SmsGatewayClient(QString baseUrl = SmsGatewayAddress(), QString batchSendId = SmsBatchSendId(),
                              int timeoutMs = 30000, qint64 maxReplyBytes = kMaxSmsReplyBytes);

    SmsResult<BalanceReply> GetBalance(const SmsGatewayAccount& account) const;
    SmsResult<SendReply> SendEx(const SmsGatewayAccount& account, const QString& text, const QString& number) const;
    // isSaveCopy "0" or "1".
    SmsResult<QueryReply> QuerySmsEx(const SmsGatewayAccount& account, const QString& isSaveCopy) const;

    // The request bodies, built here so they can be checked without a server.
    QByteArray balanceBody(const SmsGatewayAccount& account) const;
    QByteArray sendBody(const SmsGatewayAccount& account, const QString& text, const QString& number) const;
    QByteArray queryBody(const SmsGatewayAccount& account, const QString& isSaveCopy) const;

    static const char* const kBalancePath;
    static const char* const kSendPath;
    static const char* const kQueryPath;

private:
    // POSTs body to path; false on any failure (reply unusable).
    bool post(const char* path, const QByteArray& body, QByteArray* replyBody) const;

    QString m_base;
    QString m_batchId;
    int m_timeoutMs;
    qint64 m_maxReplyBytes;
};
