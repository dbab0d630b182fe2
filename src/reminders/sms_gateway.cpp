#include "reminders/sms_gateway.h"

#include <QDomDocument>
#include <QDomNode>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringEncoder>
#include <QUrl>


#include "app/install_settings.h"
#include "app/network_presence.h"
#include "reminders/reminder_model.h"

const char* const SmsGatewayClient::kBalancePath = "/smsservice/smsservice.asmx/GetBalance?";
const char* const SmsGatewayClient::kSendPath = "/SmsService/SmsService.asmx/SendEx?";
const char* const SmsGatewayClient::kQueryPath = "/SmsService/SmsService.asmx/QuerySmsEx?";

QByteArray EncodeFormValue(const QByteArray& bytes)
{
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
        body += name + '=' + EncodeFormValue(value) + '&';
    }
    return body;
}

QByteArray AnsiBytes(const QString& text)
{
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
    return v < 0 ? v : 0;
}

namespace {

// Text of a node: an element's text, or the value of a text (or other) node.
QString NodeText(const QDomNode& n) { return n.isElement() ? n.toElement().text() : n.nodeValue(); }

bool ParseRoot(const QByteArray& body, QDomElement* root)
{
    QDomDocument doc;
    if (!doc.setContent(body))
        return false;
    *root = doc.documentElement();
    return !root->isNull();
}

// Child node at pos, or a null node.
QDomNode ChildAt(const QDomNode& parent, int pos)
{
    const QDomNodeList list = parent.childNodes();
    return pos >= 0 && pos < list.size() ? list.at(pos) : QDomNode();
}

}  // namespace

bool parseBalance(const QByteArray& body, BalanceReply* reply)
{
    QDomElement root;
    if (!ParseRoot(body, &root))
        return false;
    const QDomNode first = root.firstChild();
    if (first.isNull())
        return false;
    reply->balanceText = TrimBlanks(NodeText(first));
    bool ok = false;
    const qint64 code = codeFromText(reply->balanceText, &ok);
    if (!ok)
        return false;
    reply->message = codeMessage(code);
    return true;
}

bool parseSendEx(const QByteArray& body, SendReply* reply)
{
    QDomElement root;
    if (!ParseRoot(body, &root))
        return false;
    const QDomNode n = ChildAt(root, 5);
    if (n.isNull())
        return false;
    const QString text = TrimBlanks(NodeText(n));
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
    QDomElement root;
    if (!ParseRoot(body, &root))
        return false;
    const QDomNode codeNode = ChildAt(root, 0).firstChild();
    if (codeNode.isNull())
        return false;
    bool ok = false;
    const qint64 code = codeFromText(NodeText(codeNode), &ok);
    if (!ok)
        return false;
    reply->hasMessage = true;
    reply->message = codeMessage(code);

    const QDomNode countNode = ChildAt(root, 2).firstChild();
    if (countNode.isNull())
        return false;
    reply->hasCount = true;
    reply->countText = TrimBlanks(NodeText(countNode));
    const qint64 count = ParseWholeNumber(reply->countText, &ok);
    if (!ok)
        return false;
    const QDomNode list = ChildAt(root, 3);
    if (list.isNull())
        return false;
    // A count beyond the list is a missing node: nothing is listed.
    if (count > list.childNodes().size())
        return false;
    QList<ReceivedSms> items;
    for (qint64 i = 0; i < count; ++i) {
        const QDomNode item = ChildAt(list, static_cast<int>(i));
        const QDomNode number = ChildAt(item, 1);
        const QDomNode time = ChildAt(item, 5);
        const QDomNode text = ChildAt(item, 4);
        if (number.isNull() || time.isNull() || text.isNull())
            return false;
        items.append({NodeText(number), NodeText(time), NodeText(text)});
    }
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
    return InstallSetting(QStringLiteral("sms"), QStringLiteral("address"), QStringLiteral("http://host:8080"));
}

QString SmsBatchSendId()
{
    return InstallSetting(QStringLiteral("sms"), QStringLiteral("batchid"),
                          QStringLiteral("70227FF1-0CB7-40F1-B0C7-214C2C275DD6"));
}

SmsGatewayClient::SmsGatewayClient(QString baseUrl, QString batchSendId, int timeoutMs)
    : m_base(std::move(baseUrl)), m_batchId(std::move(batchSendId)), m_timeoutMs(timeoutMs)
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

bool SmsGatewayClient::post(const char* path, const QByteArray& body, QByteArray* replyBody) const
{
    const QUrl url(m_base + QLatin1String(path));
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString host = url.host();

    // A client of its own per call: no cookie or connection outlives it.
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(15);

    QNetworkReply* reply = manager.post(request, body);
    // The body carries the password: follow a redirect only to the same host.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, host](const QUrl& to) {
        if (to.host().compare(host, Qt::CaseInsensitive) == 0)
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (ok)
        *replyBody = reply->readAll();
    delete reply;
    return ok;
}

SmsResult<BalanceReply> SmsGatewayClient::GetBalance(const SmsGatewayAccount& account) const
{
    SmsResult<BalanceReply> r;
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
    if (!post(kQueryPath, queryBody(account, isSaveCopy), &body) || !parseQuerySmsEx(body, &r.reply))
        r.failure = SmsFailure::Network;
    return r;
}
