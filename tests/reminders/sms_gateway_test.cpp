// The SMS gateway client against a loopback HTTP server started by the test.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/network_presence.h"
#include "fake_sms_gateway.h"
#include "qt_print.h"
#include "reminders/sms_gateway.h"

namespace {

// A fixed batch id is handed to every client. It appears percent-encoded as the BatchSendID field
// of the send body.
const QString kGuid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
// The balance path is lower case and the other two are not. The recorded request targets are
// compared byte for byte.
const QByteArray kBalance = "/smsservice/smsservice.asmx/GetBalance";
const QByteArray kSend = "/SmsService/SmsService.asmx/SendEx";
const QByteArray kQuery = "/SmsService/SmsService.asmx/QuerySmsEx";

// The result code sits as the sixth child of the root, behind five empty siblings. The client
// finds it by position, as the "no sixth child" and comment cases below show.
QByteArray SendReplyXml(const QByteArray& code)
{
    return "<r><a/><b/><c/><d/><e/><code>" + code + "</code></r>";
}

// The count text and the number of items are set separately, so the two can disagree. With items =
// 2, the senders end in 1 and 2 and the times end in :01 and :02.
QByteArray QueryReplyXml(const QByteArray& count, int items)
{
    QByteArray list;
    for (int i = 1; i <= items; ++i)
        list += "\n    <m>\n      <a/>\n      <from>1380000000" + QByteArray::number(i) +
                "</from>\n      <b/>\n      <c/>\n      <text>你好" + QByteArray::number(i) +
                "</text>\n      <time>2025-06-01 10:00:0" + QByteArray::number(i) + "</time>\n    </m>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\n  <code>0</code>\n  <x/>\n  <count>" + count +
           "</count>\n  <list>" + list + "\n  </list>\n</r>\n";
}

// <int>inner</int> inside depth - 1 elements: depth elements in all.
QByteArray Nested(int depth, const QByteArray& inner)
{
    QByteArray out;
    out.reserve(depth * 7 + inner.size());
    for (int i = 1; i < depth; ++i)
        out += "<a>";
    out += "<int>" + inner + "</int>";
    for (int i = 1; i < depth; ++i)
        out += "</a>";
    return out;
}

}  // namespace

// Fields are joined by "&&" and the body ends with "&". Values are trimmed and spaces become '+'.
// Every other byte that is not a letter or digit is percent-encoded, including '-' and '.'.
TEST(SmsBodyTest, BodiesFollowTheByteRules)
{
    // Only the body builders are called here, so nothing is sent to this address.
    const SmsGatewayClient client(QStringLiteral("http://127.0.0.1:1"), kGuid);
    const SmsGatewayAccount account{QStringLiteral("u1"), QStringLiteral("p w"), QStringLiteral("01")};
    EXPECT_EQ(client.sendBody(account, QStringLiteral(" 你好 A&B=C+D-1. "), QStringLiteral(" 13800138000 ")),
              QByteArray("UserId=u1&&Password=p+w&&MsgContent=%E4%BD%A0%E5%A5%BD+A%26B%3DC%2BD%2D1%2E&&"
                         "DestNumber=13800138000&&SendTime=&&SubNumber=&&BatchSendID=0F1E2D3C%2D4B5A%2D6978%2D"
                         "8796%2DA5B4C3D2E1F0&&BizType=01&&WapURL=&"));
    // Line breaks travel as CR LF, whichever form the memo gave.
    EXPECT_TRUE(client.sendBody(account, QStringLiteral("a\nb"), QStringLiteral("1")).contains("MsgContent=a%0D%0Ab&"));
    EXPECT_TRUE(client.sendBody(account, QStringLiteral("a\r\nb"), QStringLiteral("1")).contains("MsgContent=a%0D%0Ab&"));
    // Empty account values still appear as empty fields.
    EXPECT_EQ(client.balanceBody({}), QByteArray("UserId=&&Password=&&BizType=&"));
    EXPECT_EQ(client.queryBody({QStringLiteral("u1"), QStringLiteral("p"), {}}, QStringLiteral("0")),
              QByteArray("UserId=u1&&Password=p&&IsSaveCopy=0&"));
    // Account values go in the shop's code page, the message text in UTF-8.
    EXPECT_EQ(client.balanceBody({QStringLiteral("店"), {}, {}}), QByteArray("UserId=%B5%EA&&Password=&&BizType=&"));
    // The encoder escapes even ~ _ . - * and /.
    EXPECT_EQ(EncodeFormValue("~_.-*/"), QByteArray("%7E%5F%2E%2D%2A%2F"));
}

// Codes are trimmed and read as 64-bit numbers. Any positive value counts as success and becomes
// 0. A negative code with no known message gives empty text.
TEST(SmsBodyTest, CodesAndMessages)
{
    struct Case {
        const char* text;
        bool ok;
        qint64 code;
        const char* message;
    } cases[] = {
        {"0", true, 0, "调用成功"},
        {" 500 ", true, 0, "调用成功"},
        {"20250601123045001", true, 0, "调用成功"},  // beyond 32 bits: still a success
        {"-1", true, -1, "用户代码或密码为空"},
        {"-13", true, -13, "不能连续提交相同内容相同手机号的短信"},
        {"-14", true, -14, ""},
        {"abc", false, 0, ""},
        {"", false, 0, ""},
        {"1.5", false, 0, ""},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const qint64 code = codeFromText(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.text;
            EXPECT_EQ(codeMessage(code), QString::fromUtf8(c.message)) << c.text;
        }
    }
}

// Each test gets its own loopback server. The internet check reports the "online" field, so a test
// can go offline without touching the network.
class SmsGatewayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // The lambda captures this. TearDown clears the check again so that it never outlives the
        // fixture.
        SetInternetCheck([this] { return online; });
    }
    void TearDown() override
    {
        SetInternetCheck({});
        server.stop();
    }
    // Every call builds a fresh client with a 300 ms deadline.
    SmsGatewayClient client() const { return SmsGatewayClient(server.baseUrl(), kGuid, 300); }

    FakeSmsGateway server;
    bool online = true;
    SmsGatewayAccount account{QStringLiteral("u1"), QStringLiteral("p w"), QStringLiteral("01")};
};

TEST_F(SmsGatewayTest, SendExPostsTheFormToItsPath)
{
    server.script(kSend, {FakeReply::xml(SendReplyXml("0"))});
    const auto r = client().SendEx(account, QStringLiteral("你好"), QStringLiteral("13800138000"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.reply.resultText, QStringLiteral("0"));
    EXPECT_EQ(r.reply.message, QStringLiteral("调用成功"));
    const QList<RecordedRequest> reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].method, QByteArray("POST"));
    // The path is followed by an empty query string, and the form travels in the POST body.
    EXPECT_EQ(reqs[0].target, QByteArray("/SmsService/SmsService.asmx/SendEx?"));
    EXPECT_EQ(reqs[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(reqs[0].body, client().sendBody(account, QStringLiteral("你好"), QStringLiteral("13800138000")));
}

TEST_F(SmsGatewayTest, RepliesOfEachCall)
{
    struct BalanceCase {
        QByteArray body;
        bool ok;
        const char* balance;
        const char* message;
    } balances[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><int>500</int>", true, "500", "调用成功"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><int>-1</int>", true, "-1", "用户代码或密码为空"},
        {"<int>abc</int>", false, "abc", ""},  // shown, then the call fails
        {"<int><![CDATA[ 42 ]]></int>", true, "42", "调用成功"},
        {"<int>&#53;0&#48;</int>", true, "500", "调用成功"},
        // An element's text is all the text within it, at the deepest nesting read.
        {Nested(kMaxXmlDepth, "9"), true, "9", "调用成功"},
        {Nested(kMaxXmlDepth + 1, "9"), false, "", ""},
    };
    for (const BalanceCase& c : balances) {
        server.script(kBalance, {FakeReply::xml(c.body)});
        const auto r = client().GetBalance(account);
        EXPECT_EQ(r.ok(), c.ok) << c.body.constData();
        EXPECT_EQ(r.reply.balanceText, QString::fromUtf8(c.balance));
        if (c.ok)
            EXPECT_EQ(r.reply.message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(server.requests().last().target, QByteArray("/smsservice/smsservice.asmx/GetBalance?"));

    struct SendCase {
        QByteArray body;
        bool ok;
        const char* result;
        qint64 code;
    } sends[] = {
        {"<r>\n  <a/>\n  <b/>\n  <c/>\n  <d/>\n  <e/>\n  <code> 0 </code>\n</r>", true, "0", 0},  // pretty-printed
        {SendReplyXml("-14"), true, "-14", -14},
        {SendReplyXml("20250601123045001"), true, "20250601123045001", 0},
        {"<r><a/><b/><c/><d/><e/></r>", false, "", 0},  // no sixth child
        {"<r><!-- note --><b/><c/><d/><e/><code>-4</code></r>", true, "-4", -4},  // a comment counts as a node
    };
    for (const SendCase& c : sends) {
        server.script(kSend, {FakeReply::xml(c.body)});
        const auto r = client().SendEx(account, QStringLiteral("x"), QStringLiteral("1"));
        EXPECT_EQ(r.ok(), c.ok) << c.body.constData();
        if (c.ok) {
            EXPECT_EQ(r.reply.resultText, QString::fromUtf8(c.result));
            EXPECT_EQ(r.reply.code, c.code);
        }
    }

    server.script(kQuery, {FakeReply::xml(QueryReplyXml("2", 2))});
    auto q = client().QuerySmsEx(account, QStringLiteral("1"));
    ASSERT_TRUE(q.ok());
    EXPECT_EQ(q.reply.message, QStringLiteral("调用成功"));
    EXPECT_EQ(q.reply.countText, QStringLiteral("2"));
    ASSERT_EQ(q.reply.messages.size(), 2);
    EXPECT_EQ(q.reply.messages[0].number, QStringLiteral("13800000001"));
    EXPECT_EQ(q.reply.messages[0].time, QStringLiteral("2025-06-01 10:00:01"));
    EXPECT_EQ(q.reply.messages[0].text, QStringLiteral("你好1"));
    EXPECT_EQ(q.reply.messages[1].number, QStringLiteral("13800000002"));

    server.script(kQuery, {FakeReply::xml(QueryReplyXml("0", 0))});
    q = client().QuerySmsEx(account, QStringLiteral("0"));
    EXPECT_TRUE(q.ok());
    EXPECT_TRUE(q.reply.messages.isEmpty());
    // The IsSaveCopy value given to the call is the last field of the body.
    EXPECT_TRUE(server.requests().last().body.endsWith("&IsSaveCopy=0&"));

    // A count beyond the list: the message is read, then the call fails with nothing listed.
    server.script(kQuery, {FakeReply::xml(QueryReplyXml("3", 2))});
    q = client().QuerySmsEx(account, QStringLiteral("1"));
    EXPECT_FALSE(q.ok());
    EXPECT_TRUE(q.reply.hasMessage);
    EXPECT_EQ(q.reply.message, QStringLiteral("调用成功"));
    EXPECT_TRUE(q.reply.messages.isEmpty());
}

TEST_F(SmsGatewayTest, NetworkFailures)
{
    // This reply sets a cookie that the client must not send back.
    FakeReply cookie = FakeReply::xml(SendReplyXml("0"));
    cookie.setCookie = "session=abc; Path=/";
    struct Case {
        const char* what;
        FakeReply reply;
    } cases[] = {
        {"error status with an XML body", FakeReply::xml(SendReplyXml("0"), 500)},
        {"not XML", FakeReply::xml("garbage <<<")},
        {"reply cut short", [] {
             FakeReply r = FakeReply::xml(SendReplyXml("0"));
             r.kind = FakeReply::CutShort;
             return r;
         }()},
        {"connection dropped", FakeReply::of(FakeReply::Drop)},
        {"no answer within the time-out", FakeReply::of(FakeReply::Hang)},
    };
    // An error status, text that is not XML, a reply cut short, a dropped connection and a missing
    // answer all end in the same network failure.
    for (const Case& c : cases) {
        server.script(kSend, {c.reply});
        const auto r = client().SendEx(account, QStringLiteral("x"), QStringLiteral("1"));
        EXPECT_EQ(r.failure, SmsFailure::Network) << c.what;
    }
    EXPECT_EQ(SmsFailureText(SmsFailure::Network), QStringLiteral("超时或者是网络不通"));

    // Offline: the message, and no request at all.
    const int before = server.requestCount();
    online = false;
    EXPECT_EQ(client().GetBalance(account).failure, SmsFailure::Offline);
    EXPECT_EQ(SmsFailureText(SmsFailure::Offline), QStringLiteral("请确认是否连上网络"));
    EXPECT_EQ(server.requestCount(), before);
    online = true;

    // A cookie from one call is not sent back by the next.
    server.script(kSend, {cookie, FakeReply::xml(SendReplyXml("0"))});
    EXPECT_TRUE(client().SendEx(account, QStringLiteral("x"), QStringLiteral("1")).ok());
    EXPECT_TRUE(client().SendEx(account, QStringLiteral("x"), QStringLiteral("1")).ok());
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

// Whatever a server answers, a call ends within its deadline with the network
// failure, reading no more than the reply limit and nesting no deeper than the
// depth limit; long lists are read in linear time.
TEST_F(SmsGatewayTest, HostileRepliesEndInTheNetworkFailure)
{
#if defined(__SANITIZE_ADDRESS__)
    const int slow = 4;  // a sanitizer build runs several times slower
#else
    const int slow = 1;
#endif
    QElapsedTimer clock;
    // Depths far beyond kMaxXmlDepth must fail quickly instead of being walked to the bottom.
    for (int depth : {80000, 160000}) {
        server.script(kBalance, {FakeReply::xml(Nested(depth, "500"))});
        clock.start();
        EXPECT_EQ(client().GetBalance(account).failure, SmsFailure::Network) << depth;
        EXPECT_LT(clock.elapsed(), 2000 * slow) << depth;
    }

    // A byte every 60 ms would take about 3 s; the call's deadline is 300 ms.
    server.script(kSend, {FakeReply::trickle(SendReplyXml("0"), 60)});
    clock.start();
    EXPECT_EQ(client().SendEx(account, QStringLiteral("x"), QStringLiteral("1")).failure, SmsFailure::Network);
    EXPECT_LT(clock.elapsed(), 1500 * slow);

    // The reply limit, to the byte; the default limit holds without a test's setting.
    const QByteArray head = "<int>500</int><!--";
    const QByteArray fits = head + QByteArray(4096 - head.size() - 3, 'x') + "-->";
    ASSERT_EQ(fits.size(), 4096);
    const QByteArray over = head + QByteArray(4097 - head.size() - 3, 'x') + "-->";
    server.script(kBalance, {FakeReply::xml(fits), FakeReply::xml(over)});
    // The fourth argument is the reply limit in bytes. The first scripted reply fits it exactly
    // and the second exceeds it by one byte.
    const SmsGatewayClient limited(server.baseUrl(), kGuid, 2000, 4096);
    EXPECT_TRUE(limited.GetBalance(account).ok());
    EXPECT_EQ(limited.GetBalance(account).failure, SmsFailure::Network);
    // With no limit given, a reply larger than kMaxSmsReplyBytes still fails.
    server.script(kBalance, {FakeReply::xml(head + QByteArray(kMaxSmsReplyBytes, 'x') + "-->")});
    EXPECT_EQ(SmsGatewayClient(server.baseUrl(), kGuid, 5000).GetBalance(account).failure, SmsFailure::Network);

    // 32,000 received messages in one reply: read whole, in order, quickly.
    server.script(kQuery, {FakeReply::xml(QueryReplyXml("32000", 32000))});
    clock.start();
    const auto q = SmsGatewayClient(server.baseUrl(), kGuid, 20000).QuerySmsEx(account, QStringLiteral("1"));
    ASSERT_TRUE(q.ok());
    EXPECT_LT(clock.elapsed(), 5000 * slow);
    ASSERT_EQ(q.reply.messages.size(), 32000);
    EXPECT_EQ(q.reply.messages.last().text, QStringLiteral("你好32000"));
}

TEST_F(SmsGatewayTest, RedirectsOnlyToTheSameHost)
{
    const QByteArray other = "/moved/GetBalance";
    // The redirect keeps the same scheme, host and port, so it is followed and the balance comes
    // from the new path.
    server.script(kBalance, {FakeReply::redirect(302, server.baseUrl().toUtf8() + other)});
    server.script(other, {FakeReply::xml("<int>7</int>")});
    const auto r = client().GetBalance(account);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.reply.balanceText, QStringLiteral("7"));
    EXPECT_EQ(server.requestCount(other), 1);

    // The password goes again only to the gateway's scheme, host and port.
    FakeSmsGateway otherPort;
    ASSERT_TRUE(otherPort.start());
    const QByteArray elsewhere = "/elsewhere/SendEx";
    const QByteArray port = QByteArray::number(server.port());
    const struct {
        const char* what;
        QByteArray location;
    } cases[] = {
        {"another host name", "http://localhost:" + port + elsewhere},
        {"another port", otherPort.baseUrl().toUtf8() + elsewhere},
        {"another scheme", "https://127.0.0.1:" + port + elsewhere},
    };
    for (const auto& c : cases) {
        server.script(kSend, {FakeReply::redirect(307, c.location)});
        server.script(elsewhere, {FakeReply::xml(SendReplyXml("0"))});
        otherPort.script(elsewhere, {FakeReply::xml(SendReplyXml("0"))});
        EXPECT_EQ(client().SendEx(account, QStringLiteral("x"), QStringLiteral("1")).failure, SmsFailure::Network)
            << c.what;
        // The sum over both servers proves that no request reached the redirect target on either
        // one.
        EXPECT_EQ(server.requestCount(elsewhere) + otherPort.requestCount(), 0) << c.what;
    }
}
