/*
 * Talks to the SMS gateway: it builds form-encoded request bodies, posts them over HTTP and reads
 * the XML answers. Each public call checks that the machine is online, then post() sends the body
 * through its own network manager, waiting in a local event loop under one deadline and a size
 * limit. It only follows redirects to the same origin, because the body carries the password. The
 * answer is flattened by PositionalXml and read by child position, and every transport or parse
 * failure comes back to the caller as SmsFailure::Network. The numeric codes the gateway returns
 * are mapped to fixed message texts.
 */
#include "reminders/sms_gateway.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringEncoder>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>


#include "app/install_settings.h"
#include "app/network_presence.h"
#include "reminders/reminder_model.h"

const char* const SmsGatewayClient::kBalancePath = "/smsservice/smsservice.asmx/GetBalance?";
const char* const SmsGatewayClient::kSendPath = "/SmsService/SmsService.asmx/SendEx?";
const char* const SmsGatewayClient::kQueryPath = "/SmsService/SmsService.asmx/QuerySmsEx?";

QByteArray EncodeFormValue(const QByteArray& bytes)
{
    // Only ASCII letters and digits pass unchanged, a space becomes '+', and every other byte is
    // %XX with upper-case hex, e.g. "a b-" becomes "a+b%2D". '-', '.', '_' and '~' are escaped as
    // well.
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

QByteArray encodeFormBody(const QList<QPair<QByteArray, QByteArray>>& params)
{
    QByteArray body;
    bool first = true;
    for (const auto& [name, value] : params) {
        if (!first)
            body += '&';
        first = false;
        // Only the value is encoded; names are appended as given.
        body += name + '=' + EncodeFormValue(value) + '&';
    }
    return body;
}

QByteArray AnsiBytes(const QString& text)
{
    // An empty text gives an empty value, with no encoder built.
    if (text.isEmpty())
        return {};
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return text.toUtf8();  // a Qt without ICU: ASCII values still give the same bytes
    return encoder(text);
}

QString NormaliseLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone LF gets a CR in front while an existing CRLF is left alone, e.g. "a\nb\r\nc"
        // becomes "a\r\nb\r\nc". A lone CR is not changed.
        if (c == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))
            out += u'\r';
        out += c;
    }
    return out;
}

QString codeMessage(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("调用成功");
    case -1: return QStringLiteral("用户代码或密码为空");
    case -2: return QStringLiteral("用户身份验证失败,比如:用户名或密码错误,帐号已停用,业务代码错误");
    case -3: return QStringLiteral("短信内容超出最大长度");
    case -4: return QStringLiteral("目标号码DestNumber无效,比如:该业务不支持的手机号,手机号不合格,手机号在黑名单中");
    case -5: return QStringLiteral("余额不足");
    case -6: return QStringLiteral("发送时间SendTime格式非法");
    case -7: return QStringLiteral("短信标示BatchSendID格式非法");
    case -8: return QStringLiteral("服务号码超出最大长度,建议将SubNumber值的位数去掉几位再尝试");
    case -9: return QStringLiteral("系统内部错误");
    case -10: return QStringLiteral("SOAP请求无效.多数为非.NET程序调用时,参数传不过来情况,请参照文章最后的备注");
    case -11: return QStringLiteral("设置上行信息为已读失败,没有找到匹配的上行");
    case -12: return QStringLiteral("短信内容非法,一般是含有非法关键字,请参照返回中的BlackWords字段");
    case -13: return QStringLiteral("不能连续提交相同内容相同手机号的短信");
    // Any other code, positive ones included, has no message.
    default: return {};
    }
}

qint64 codeFromText(const QString& text, bool* ok)
{
    bool good = false;
    const qint64 v = ParseWholeNumber(text, &good);
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    // Only a negative value is an error code. Any other whole number, such as a balance of "120",
    // counts as code 0, success.
    return v < 0 ? v : 0;
}

namespace {

// A reply read into a flat list of nodes in document order, for reading by
// position. Child nodes are elements, comments, processing instructions and
// text (a text of XML white space only is no node, as the gateway's layout
// must not move the positions). Reading is one pass over the body with no
// recursion, and stops at the first element nested deeper than kMaxXmlDepth.
class PositionalXml {
public:
    bool read(const QByteArray& body)
    {
        QXmlStreamReader reader(body);
        // Holds node indices, so the last entry is the parent of whatever comes next.
        QList<int> open;  // the elements not yet closed, outermost first
        QString pending;  // character data not yet made a node
        const auto flush = [&] {
            // Text outside every element, and text made only of blanks, tabs, CR and LF, becomes
            // no node.
            if (!pending.isEmpty() && !open.isEmpty() && !IsXmlWhiteSpace(pending))
                add(Text, open.last(), pending);
            pending.clear();
        };
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
                // Character data split over several tokens, for example around an entity
                // reference, is joined into one node.
                pending += reader.text();
                continue;
            }
            // Any non-character token closes the pending text, so a text node always sits before
            // the comment or element that follows it.
            flush();
            switch (token) {
            case QXmlStreamReader::StartElement:
                if (open.size() >= kMaxXmlDepth)
                    return false;
                // Nodes are added only inside an open element or as an element, so node 0 is
                // always the outermost element.
                open.append(add(Element, open.isEmpty() ? -1 : open.last(), {}));
                break;
            case QXmlStreamReader::EndElement:
                // Every node added since the start element is a descendant, so the descendants of
                // n are exactly n+1 up to end-1.
                m_nodes[open.last()].end = static_cast<int>(m_nodes.size());
                open.removeLast();
                break;
            case QXmlStreamReader::Characters:  // a CDATA section, kept as it is
                if (!open.isEmpty())
                    add(Text, open.last(), reader.text().toString());
                break;
            case QXmlStreamReader::Comment:
                if (!open.isEmpty())
                    add(Other, open.last(), reader.text().toString());
                break;
            case QXmlStreamReader::ProcessingInstruction:
                if (!open.isEmpty())
                    add(Other, open.last(), reader.processingInstructionData().toString());
                break;
            default:
                break;
            }
        }
        // An empty or malformed body fails; a failed depth check returned false above.
        return !reader.hasError() && !m_nodes.isEmpty();
    }

    int root() const { return m_nodes.isEmpty() ? -1 : 0; }
    int firstChild(int n) const { return n < 0 ? -1 : m_nodes[n].firstChild; }
    int nextSibling(int n) const { return n < 0 ? -1 : m_nodes[n].nextSibling; }
    // The child node at pos, or -1.
    int childAt(int parent, int pos) const
    {
        int c = firstChild(parent);
        // Position 0 is the first child. Fewer children than pos+1 walk off the sibling chain and
        // give -1.
        for (; c >= 0 && pos > 0; --pos)
            c = nextSibling(c);
        return c;
    }
    // An element's text is the text of all text nodes within it; another
    // node's text is its own value.
    QString text(int n) const
    {
        const Node& node = m_nodes[n];
        if (node.kind != Element)
            return node.value;
        QString out;
        // Descendants are contiguous in m_nodes, so this concatenates the text of all nested
        // elements in document order, skipping comments.
        for (int i = n + 1; i < node.end; ++i)
            if (m_nodes[i].kind == Text)
                out += m_nodes[i].value;
        return out;
    }

private:
    enum Kind { Element, Text, Other };
    struct Node {
        Kind kind;
        int parent;
        QString value;
        int firstChild = -1;
        // Kept only so that add() can link a new child in constant time.
        int lastChild = -1;
        int nextSibling = -1;
        int end = 0;  // an element's nodes are those before end
    };

    static bool IsXmlWhiteSpace(const QString& s)
    {
        for (QChar c : s)
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return false;
        return true;
    }

    int add(Kind kind, int parent, const QString& value)
    {
        const int n = static_cast<int>(m_nodes.size());
        m_nodes.append(Node{kind, parent, value});
        if (parent >= 0) {
            Node& p = m_nodes[parent];
            // Appends after the previous last child, so the sibling order is the document order.
            if (p.lastChild >= 0)
                m_nodes[p.lastChild].nextSibling = n;
            else
                p.firstChild = n;
            p.lastChild = n;
        }
        return n;
    }

    QList<Node> m_nodes;
};

}  // namespace

bool parseBalance(const QByteArray& body, BalanceReply* reply)
{
    PositionalXml xml;
    if (!xml.read(body))
        return false;
    // The balance reply's value is the first child node of the root.
    const int first = xml.firstChild(xml.root());
    if (first < 0)
        return false;
    // The trimmed text is kept even when it is a balance rather than an error code.
    reply->balanceText = TrimBlanks(xml.text(first));
    bool ok = false;
    const qint64 code = codeFromText(reply->balanceText, &ok);
    if (!ok)
        return false;
    reply->message = codeMessage(code);
    return true;
}

bool parseSendEx(const QByteArray& body, SendReply* reply)
{
    PositionalXml xml;
    if (!xml.read(body))
        return false;
    // The send result is the root's child at position 5, counting every child node kind described
    // above.
    const int n = xml.childAt(xml.root(), 5);
    if (n < 0)
        return false;
    const QString text = TrimBlanks(xml.text(n));
    bool ok = false;
    const qint64 code = codeFromText(text, &ok);
    if (!ok)
        return false;
    reply->resultText = text;
    reply->code = code;
    reply->message = codeMessage(code);
    return true;
}

bool parseQuerySmsEx(const QByteArray& body, QueryReply* reply)
{
    PositionalXml xml;
    if (!xml.read(body))
        return false;
    const int root = xml.root();
    // Child 0 of the root holds the result code as its first child node.
    const int codeNode = xml.firstChild(xml.childAt(root, 0));
    if (codeNode < 0)
        return false;
    bool ok = false;
    const qint64 code = codeFromText(xml.text(codeNode), &ok);
    if (!ok)
        return false;
    // The message is set before the rest is read, so a reply that fails further on still carries
    // it.
    reply->hasMessage = true;
    reply->message = codeMessage(code);

    const int countNode = xml.firstChild(xml.childAt(root, 2));
    if (countNode < 0)
        return false;
    reply->hasCount = true;
    reply->countText = TrimBlanks(xml.text(countNode));
    // A count that is not a whole number fails the whole parse; a count of 0 or below lists
    // nothing and succeeds.
    const qint64 count = ParseWholeNumber(reply->countText, &ok);
    if (!ok)
        return false;
    const int list = xml.childAt(root, 3);
    if (list < 0)
        return false;
    // The items one after the other; a count beyond the list is a missing
    // node, and then nothing is listed.
    QList<ReceivedSms> items;
    int item = xml.firstChild(list);
    for (qint64 i = 0; i < count; ++i, item = xml.nextSibling(item)) {
        if (item < 0)
            return false;
        // Each item's number, text and time are its child nodes at positions 1, 4 and 5.
        const int number = xml.childAt(item, 1);
        const int text = xml.childAt(item, 4);
        const int time = xml.childAt(item, 5);
        if (number < 0 || time < 0 || text < 0)
            return false;
        items.append({xml.text(number), xml.text(time), xml.text(text)});
    }
    // messages is assigned only after every item was read, so a failed parse leaves it as it was.
    reply->messages = items;
    return true;
}

QString SmsFailureText(SmsFailure f)
{
    switch (f) {
    case SmsFailure::None: return {};
    case SmsFailure::Offline: return QStringLiteral("请确认是否连上网络");
    case SmsFailure::Network: return QStringLiteral("超时或者是网络不通");
    }
    return {};
}

QString SmsGatewayAddress()
{
    // An install setting, so each site can point at its own gateway.
    return InstallSetting(QStringLiteral("sms"), QStringLiteral("address"), QStringLiteral("http://host:8080"));
}

QString SmsBatchSendId()
{
    return InstallSetting(QStringLiteral("sms"), QStringLiteral("batchid"),
                          QStringLiteral("70227FF1-0CB7-40F1-B0C7-214C2C275DD6"));
}

SmsGatewayClient::SmsGatewayClient(QString baseUrl, QString batchSendId, int timeoutMs, qint64 maxReplyBytes)
    : m_base(std::move(baseUrl)), m_batchId(std::move(batchSendId)), m_timeoutMs(timeoutMs),
      m_maxReplyBytes(maxReplyBytes)
{
    while (m_base.endsWith(u'/'))
        m_base.chop(1);
}

QByteArray SmsGatewayClient::balanceBody(const SmsGatewayAccount& a) const
{
    return encodeFormBody({{"UserId", AnsiBytes(a.userId)},
                           {"Password", AnsiBytes(a.password)},
                           {"BizType", AnsiBytes(a.bizType)}});
}

QByteArray SmsGatewayClient::sendBody(const SmsGatewayAccount& a, const QString& text, const QString& number) const
{
    return encodeFormBody({{"UserId", AnsiBytes(a.userId)},
                           {"Password", AnsiBytes(a.password)},
                           {"MsgContent", NormaliseLineBreaks(TrimBlanks(text)).toUtf8()},
                           {"DestNumber", AnsiBytes(TrimBlanks(number))},
                           {"SendTime", {}},
                           {"SubNumber", {}},
                           {"BatchSendID", AnsiBytes(m_batchId)},
                           {"BizType", AnsiBytes(a.bizType)},
                           {"WapURL", {}}});
}

QByteArray SmsGatewayClient::queryBody(const SmsGatewayAccount& a, const QString& isSaveCopy) const
{
    return encodeFormBody({{"UserId", AnsiBytes(a.userId)},
                           {"Password", AnsiBytes(a.password)},
                           {"IsSaveCopy", AnsiBytes(isSaveCopy)}});
}

namespace {
// Where the password may go again: the gateway's own scheme, host and port.
bool SameOrigin(const QUrl& a, const QUrl& b)
{
    const int defaultPort = a.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort) == b.port(defaultPort);
}
}  // namespace

bool SmsGatewayClient::post(const char* path, const QByteArray& body, QByteArray* replyBody) const
{
    const QUrl url(m_base + QLatin1String(path));
    // A relative or malformed base address is refused before any request is made.
    if (!url.isValid() || url.host().isEmpty())
        return false;

    // A client of its own per call: no cookie or connection outlives it.
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The redirect policy is set on both the manager and the request.
    request.setMaximumRedirectsAllowed(15);

    QNetworkReply* reply = manager.post(request, body);
    QByteArray received;
    bool refused = false;  // too long, or past the deadline
    const auto refuse = [&] {
        refused = true;
        // abort() makes the reply finish with an error, which also ends the event loop below.
        reply->abort();
    };
    // The body carries the password: a redirect is followed only to the
    // gateway's own scheme, host and port.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
        // Bytes received before a redirect belong to the redirect response, not the answer.
        received.clear();
        if (SameOrigin(url, to))
            emit reply->redirectAllowed();
        else
            refuse();
    });
    // The reply is taken as it arrives, and never beyond the limit.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        // A missing Content-Length reads as 0 and passes; the readyRead check still bounds the
        // body.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_maxReplyBytes)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // At most one byte beyond the limit is taken, e.g. with a limit of 1000 and 990 bytes held
        // it reads up to 11, so an overlong reply is caught without reading the rest.
        received += reply->read(m_maxReplyBytes + 1 - received.size());
        if (received.size() > m_maxReplyBytes)
            refuse();
    });
    // One deadline for the whole exchange: a server that answers a byte at
    // a time keeps no call beyond it.
    QTimer deadline;
    deadline.setSingleShot(true);
    // The transfer timeout alone restarts with each piece of data, while this timer bounds the
    // whole call.
    QObject::connect(&deadline, &QTimer::timeout, reply, refuse);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished would never emit finished again, so the loop is only
    // entered when it is not.
    if (!reply->isFinished()) {
        deadline.start(m_timeoutMs);
        // User input is not processed while the call waits.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A refusal, any network error or a non-2xx status fails the call.
    bool ok = !refused && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (ok) {
        // Takes what arrived after the last readyRead, under the same limit.
        received += reply->read(m_maxReplyBytes + 1 - received.size());
        ok = received.size() <= m_maxReplyBytes;
    }
    // The handlers capture locals by reference, so they are cut off before the reply is deleted.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    delete reply;
    if (ok)
        *replyBody = received;
    return ok;
}

SmsResult<BalanceReply> SmsGatewayClient::GetBalance(const SmsGatewayAccount& account) const
{
    SmsResult<BalanceReply> r;
    // When offline no request is made, and the failure is Offline rather than Network.
    if (!IsInternetConnected()) {
        r.failure = SmsFailure::Offline;
        return r;
    }
    QByteArray body;
    if (!post(kBalancePath, balanceBody(account), &body) || !parseBalance(body, &r.reply))
        r.failure = SmsFailure::Network;
    return r;
}

SmsResult<SendReply> SmsGatewayClient::SendEx(const SmsGatewayAccount& account, const QString& text,
                                              const QString& number) const
{
    SmsResult<SendReply> r;
    if (!IsInternetConnected()) {
        r.failure = SmsFailure::Offline;
        return r;
    }
    QByteArray body;
    // As in GetBalance: Offline without a request, Network for any post or parse failure.
    if (!post(kSendPath, sendBody(account, text, number), &body) || !parseSendEx(body, &r.reply))
        r.failure = SmsFailure::Network;
    return r;
}

SmsResult<QueryReply> SmsGatewayClient::QuerySmsEx(const SmsGatewayAccount& account, const QString& isSaveCopy) const
{
    SmsResult<QueryReply> r;
    if (!IsInternetConnected()) {
        r.failure = SmsFailure::Offline;
        return r;
    }
    QByteArray body;
    // On a parse failure r.reply may already hold the message or count read before the failure.
    if (!post(kQueryPath, queryBody(account, isSaveCopy), &body) || !parseQuerySmsEx(body, &r.reply))
        r.failure = SmsFailure::Network;
    return r;
}
