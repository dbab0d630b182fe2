// The SMS outbox form against a loopback gateway started by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/network_presence.h"
#include "data/data_module.h"
#include "db_fixture.h"
#include "fake_sms_gateway.h"
#include "screenshot.h"
#include "reminders/sms_outbox_dialog.h"

namespace {
// Request path of the send call. The fake gateway queues scripted replies and counts requests per
// path, so tests script and count sends through this key.
const QByteArray kSend = "/SmsService/SmsService.asmx/SendEx";
// Request path of the balance call, matched by the fake gateway exactly as written here.
const QByteArray kBalance = "/smsservice/smsservice.asmx/GetBalance";
// Request path of the received-message query. Only ReceivedMessagesAndBalance scripts it.
const QByteArray kQuery = "/SmsService/SmsService.asmx/QuerySmsEx";

// Builds a send reply whose code element follows five empty siblings. Tests read that code back
// from strle: "0" stores 0 with errmsg 调用成功, "-4" stores -4 with its refusal text, and
// "20250601123045001" stores that whole 64-bit value.
FakeReply SendAnswer(const QByteArray& code)
{
    return FakeReply::xml("<r><a/><b/><c/><d/><e/><code>" + code + "</code></r>");
}
}  // namespace

// Each test gets a fresh database from DbTest, a listening fake gateway, and a shown outbox form
// whose client factory points at that gateway.
class SmsOutboxTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the database exists before the form reads the outbox in
        // FormShow.
        DbTest::SetUp();
        // The account globals are cleared so none carries over from an earlier test. The balance
        // check later expects empty UserId, Password and BizType in its request body when no
        // sms_pz row exists.
        SmsUserId.clear();
        SmsPassword.clear();
        SmsBizType.clear();
        // The server must be listening before baseUrl is read for the client factory.
        ASSERT_TRUE(server.start());
        // The presence check reads online on every call, so a test can go offline and back between
        // presses without rebuilding the form.
        SetInternetCheck([this] { return online; });
        form = std::make_unique<TFrmSendSMS>();
        const QString base = server.baseUrl();
        // The form builds its gateway client through this factory, so tests that need a different
        // third argument replace makeClient after setup. The lambda holds its own copy of base.
        form->makeClient = [base] {
            return SmsGatewayClient(base, QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), 300);
        };
        // FormShow reads the outbox and the account. Tests that insert an sms_pz row afterwards
        // call it again to load that account.
        form->FormShow();
    }
    void TearDown() override
    {
        // The form is destroyed first, while the database and the gateway it used still exist.
        // Then the presence check is cleared, because its lambda captures this fixture.
        form.reset();
        SetInternetCheck({});
        server.stop();
        DbTest::TearDown();
    }
    // Inserts one outbox message with empty member id, name and errmsg. It is ticked (ifsend 1)
    // unless told otherwise, and strle defaults to 99, the value tests expect a row to keep when
    // no gateway answer was recorded.
    qint64 row(const QString& phone, const QString& text, bool ticked = true, qint64 strle = 99)
    {
        exec(QStringLiteral("INSERT INTO sms_temp (ifsend, hyid, hyname, hyphone, smsnr, errmsg, strle) "
                            "VALUES (?, '', '', ?, ?, '', ?)"),
             {ticked ? 1 : 0, phone, text, strle});
        // MAX(id) is the new row only because the fixture inserts one row at a time and no other
        // writer is active here.
        return scalar(QStringLiteral("SELECT MAX(id) FROM sms_temp")).toLongLong();
    }
    // Reads the stored value straight from the database, not the grid. The column name is spliced
    // into the SQL text, so callers pass only fixed column names.
    QVariant cell(qint64 id, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM sms_temp WHERE id = ?").arg(QLatin1String(column)), {id});
    }
    // The grid row showing message id.
    int gridRow(qint64 id)
    {
        // Linear scan of the model's rows. It returns -1 when the id is not shown, which tests use
        // to assert that a row has left the outbox.
        const auto& rows = form->Outbox()->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].id == id)
                return i;
        return -1;
    }
    // Reads what the grid shows for a row, by model column and role, as opposed to cell, which
    // reads what is stored.
    QVariant shown(qint64 id, int column, int role)
    {
        return form->Outbox()->index(gridRow(id), column).data(role);
    }

    // One gateway per test, so request counts and scripts start empty for each test.
    FakeSmsGateway server;
    // Read by the presence-check lambda at each send press.
    bool online = true;
    // Held by pointer so TearDown can destroy the form before the server and the database.
    std::unique_ptr<TFrmSendSMS> form;
};

TEST_F(SmsOutboxTest, AddModifyDeleteAndTheirRefusals)
{
    // The number is padded with spaces; the stored hyphone checked below is trimmed.
    form->bsSkinEdit1->setText(QStringLiteral(" 13800138000 "));
    form->MemNote->setPlainText(QStringLiteral("你好"));
    // "添加" inserts a ticked row with empty member fields and strle 99. It clears the number editor
    // but keeps the text, so several numbers can take the same message.
    form->bsSkinXFormButton7Click();
    ASSERT_EQ(count(QStringLiteral("sms_temp")), 1);
    const qint64 id = scalar(QStringLiteral("SELECT id FROM sms_temp")).toLongLong();
    EXPECT_EQ(cell(id, "hyid"), QVariant(QStringLiteral("")));
    EXPECT_EQ(cell(id, "hyname"), QVariant(QStringLiteral("")));
    EXPECT_EQ(cell(id, "hyphone").toString(), QStringLiteral("13800138000"));
    EXPECT_EQ(cell(id, "smsnr").toString(), QStringLiteral("你好"));
    EXPECT_EQ(cell(id, "ifsend").toInt(), 1);
    EXPECT_EQ(cell(id, "strle").toInt(), 99);
    EXPECT_TRUE(form->bsSkinEdit1->text().isEmpty());
    EXPECT_EQ(form->MemNote->toPlainText(), QStringLiteral("你好"));
    // The footer shows the outbox row count after the add reopens the list.
    EXPECT_EQ(form->lblFooter->text(), QStringLiteral("当前记录数：1"));
    EXPECT_EQ(shown(id, OutboxModel::Tick, Qt::CheckStateRole).toInt(), Qt::Checked);

    // Two members for the picker: card 0012 with an empty phone, used for the refusal, and card 12
    // whose phone field holds two numbers padded with spaces.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, yddh) VALUES ('0012', '王五', ''), "
                        "('12', '赵六', ' 13900000000 0571-1234567 ')"));
    // Each refusal sets the number and text editors, presses a button, and must produce exactly
    // one prompt titled 错误 without adding a row.
    struct Refusal {
        const char* what;
        const char* number;
        const char* memo;
        std::function<void()> press;
        const char* message;
    } refusals[] = {
        {"add without number", "", "x", [&] { form->bsSkinXFormButton7Click(); }, "发送手机号不能为空！"},
        {"add without text", "1", " ", [&] { form->bsSkinXFormButton7Click(); }, "发送内容不能为空！"},
        {"modify without number", " ", "x", [&] { form->bsSkinXFormButton2Click(); }, "发送手机号不能为空！"},
        {"pick without text", "", "", [&] { form->bsSkinXFormButton1Click(); }, "选择会员前请先编辑短信内容！"},
        {"member without phone", "", "hi", [&] {
             // Opens the picker with text present, searches card 0012 and confirms. Its empty yddh
             // is refused with the message to maintain the member's phone.
             form->bsSkinXFormButton1Click();
             form->bsSkinEdit3->setText(QStringLiteral("0012"));
             form->bsSkinXFormButton13Click();
             form->bsSkinXFormButton11Click();
         }, "请先维护会员联系电话！"},
    };
    for (const Refusal& r : refusals) {
        // Cleared per case so each case counts only its own prompt.
        prompt.clear();
        form->bsSkinEdit1->setText(QString::fromUtf8(r.number));
        form->MemNote->setPlainText(QString::fromUtf8(r.memo));
        r.press();
        // Asserted before shown[0] is read, so a missing prompt stops the test rather than
        // indexing an empty list.
        ASSERT_EQ(prompt.shown.size(), 1) << r.what;
        EXPECT_EQ(prompt.shown[0].text, QString::fromUtf8(r.message)) << r.what;
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误")) << r.what;
        // Still only the row added at the start of the test.
        EXPECT_EQ(count(QStringLiteral("sms_temp")), 1) << r.what;
    }

    // The picker: an exact card search ("12", not "0012"); the whole phone field.
    form->bsSkinEdit3->setText(QStringLiteral(" "));
    // The blank search leaves the picker's grid as the 0012 search left it, one row.
    form->bsSkinXFormButton13Click();  // empty: nothing happens
    EXPECT_EQ(form->DBGridEh2->model()->rowCount(), 1);
    form->bsSkinEdit3->setText(QStringLiteral("12"));
    form->bsSkinXFormButton13Click();
    ASSERT_EQ(form->DBGridEh2->model()->rowCount(), 1);
    // Confirming adds a row with the member's card and name, the phone field trimmed at its ends
    // but keeping both numbers, and the text still in the editor ("hi" from the last refusal
    // case).
    form->bsSkinXFormButton11Click();
    // The picked member's row is the newest one.
    const qint64 picked = scalar(QStringLiteral("SELECT MAX(id) FROM sms_temp")).toLongLong();
    EXPECT_EQ(cell(picked, "hyid").toString(), QStringLiteral("12"));
    EXPECT_EQ(cell(picked, "hyname").toString(), QStringLiteral("赵六"));
    EXPECT_EQ(cell(picked, "hyphone").toString(), QStringLiteral("13900000000 0571-1234567"));
    EXPECT_EQ(cell(picked, "smsnr").toString(), QStringLiteral("hi"));
    EXPECT_FALSE(form->bsSkinPanel1->isHidden());  // stays open for the next member

    // Modify changes only the number and the text of the current row.
    exec(QStringLiteral("UPDATE sms_temp SET strle=-4, errmsg='e', ifsend=0 WHERE id=?"), {id});
    // "查询" rereads the outbox so the grid holds the values just written.
    form->bsSkinXFormButton9Click();
    // Modify acts on the grid's current row, so the row is selected before the editors are filled.
    form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(id), OutboxModel::Hyphone));
    form->bsSkinEdit1->setText(QStringLiteral("13700000000"));
    form->MemNote->setPlainText(QStringLiteral("改了"));
    form->bsSkinXFormButton2Click();
    EXPECT_EQ(cell(id, "hyphone").toString(), QStringLiteral("13700000000"));
    EXPECT_EQ(cell(id, "smsnr").toString(), QStringLiteral("改了"));
    EXPECT_EQ(cell(id, "strle").toInt(), -4);
    EXPECT_EQ(cell(id, "ifsend").toInt(), 0);

    // Delete asks; Cancel keeps, OK removes only the current row.
    form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(picked), OutboxModel::Hyid));
    prompt.clear();
    // Prompt answers are consumed in order by confirmation dialogs; Cancel here must leave both
    // rows.
    prompt.answers = {PromptAnswer::Cancel};
    form->bsSkinXFormButton3Click();
    EXPECT_EQ(count(QStringLiteral("sms_temp")), 2);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("您确认删除选中的信息吗？"));
    prompt.answers = {PromptAnswer::Ok};
    form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(picked), OutboxModel::Hyid));
    form->bsSkinXFormButton3Click();
    EXPECT_EQ(count(QStringLiteral("sms_temp")), 1);
    EXPECT_EQ(count(QStringLiteral("sms_temp"), QStringLiteral("id = ?"), {id}), 1);
    EXPECT_EQ(prompt.shown.last().text, QStringLiteral("删除成功！"));
    EXPECT_EQ(prompt.shown.last().title, QStringLiteral("错误"));
}

// Account values travel in the request body, so the account row is inserted and loaded before the
// run.
TEST_F(SmsOutboxTest, SendingRunRecordsEachRowOnItsOwn)
{
    exec(QStringLiteral("INSERT INTO sms_pz (username, userpas, ywdm) VALUES ('u1', 'p', '01')"));
    const qint64 a = row(QStringLiteral("13800000001"), QStringLiteral("甲"));
    const qint64 b = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
    // Unticked, so the run skips it and no reply is scripted for it.
    const qint64 c = row(QStringLiteral("13800000003"), QStringLiteral("丙"), false);
    const qint64 d = row(QStringLiteral("13800000004"), QStringLiteral("丁"));
    form->FormShow();  // loads the account
    // Three replies for the three ticked rows a, b and d, in that order: success, refusal code -4,
    // and an HTTP 500 failure.
    server.script(kSend, {SendAnswer("0"), SendAnswer("-4"), FakeReply::xml("<r/>", 500)});
    prompt.clear();
    form->bsSkinXFormButton4Click();

    EXPECT_EQ(server.requestCount(kSend), 3);
    // The first body starts with the loaded account and the UTF-8 percent-encoded text of row a,
    // so a was sent first with that account.
    EXPECT_TRUE(server.requests().first().body.startsWith("UserId=u1&&Password=p&&MsgContent=%E7%94%B2&&"));
    EXPECT_EQ(cell(a, "strle").toLongLong(), 0);
    EXPECT_EQ(cell(a, "errmsg").toString(), QStringLiteral("调用成功"));
    // A success and a refusal both untick their row, so neither is sent again unless ticked.
    EXPECT_EQ(cell(a, "ifsend").toInt(), 0);
    EXPECT_EQ(cell(b, "strle").toLongLong(), -4);
    EXPECT_EQ(cell(b, "errmsg").toString(),
              QStringLiteral("目标号码DestNumber无效,比如:该业务不支持的手机号,手机号不合格,手机号在黑名单中"));
    EXPECT_EQ(cell(b, "ifsend").toInt(), 0);
    EXPECT_EQ(cell(c, "strle").toLongLong(), 99);
    EXPECT_EQ(cell(c, "ifsend").toInt(), 0);
    // The failed call leaves its row waiting and ticked.
    EXPECT_EQ(cell(d, "strle").toLongLong(), 99);
    EXPECT_EQ(cell(d, "ifsend").toInt(), 1);
    EXPECT_EQ(shown(d, OutboxModel::Tick, Qt::CheckStateRole).toInt(), Qt::Checked);
    // Traced through this run, the foreground colour follows strle: 0 (a) has none, a negative
    // code (b) is red, and 99 (c and d, never answered) is green.
    EXPECT_EQ(shown(d, OutboxModel::Smsnr, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    // One prompt for d's failed call during the run, then the completion message at its end.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("超时或者是网络不通"));
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::None);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("发送完成！"));
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("提示"));
    // Colours and ticks as shown afterwards.
    EXPECT_FALSE(shown(a, OutboxModel::Hyphone, Qt::ForegroundRole).isValid());
    EXPECT_EQ(shown(b, OutboxModel::Hyphone, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(shown(c, OutboxModel::Hyphone, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_EQ(shown(b, OutboxModel::Tick, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // After the run the send button is enabled again and the progress gauge hidden.
    EXPECT_TRUE(form->bsSkinXFormButton4->isEnabled());
    EXPECT_TRUE(form->bsSkinGauge1->isHidden());

    // Ticks set in the grid are stored before the run; the view limits what is
    // sent: under "发送失败" only the refused row goes out.
    form->Outbox()->setData(form->Outbox()->index(gridRow(a), OutboxModel::Tick), Qt::Checked, Qt::CheckStateRole);
    form->Outbox()->setData(form->Outbox()->index(gridRow(b), OutboxModel::Tick), Qt::Checked, Qt::CheckStateRole);
    form->bsSkinXFormButton8Click();  // stores the current row only
    // This radio selects the view of refused rows, so after the reload only b, with strle -4, is
    // listed and sent.
    form->bsSkinCheckRadioBox3->setChecked(true);
    form->bsSkinXFormButton9Click();  // stores the rest, then shows the refused rows
    EXPECT_EQ(cell(a, "ifsend").toInt(), 1);
    ASSERT_EQ(form->Outbox()->rowCount(), 1);
    // The code exceeds 32 bits; strle must keep it exactly, as checked below.
    server.script(kSend, {SendAnswer("20250601123045001")});
    form->bsSkinXFormButton4Click();
    EXPECT_EQ(server.requestCount(kSend), 4);
    EXPECT_EQ(cell(b, "strle").toLongLong(), 20250601123045001LL);  // a success, read in 64 bits
    EXPECT_EQ(cell(b, "ifsend").toInt(), 0);
    EXPECT_EQ(cell(a, "ifsend").toInt(), 1);
    EXPECT_TRUE(form->bsSkinCheckRadioBox3->isChecked());
    EXPECT_EQ(form->Outbox()->rowCount(), 4);  // reopened with all rows

    // Sized and shown so the grab renders the grid with its colours. qWait lets the window paint
    // first.
    form->resize(860, 560);
    form->show();
    QTest::qWait(20);
    // Screenshots go beside the build tree, derived from the test data directory macro. mkpath
    // creates the directory when it is missing.
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(dir);
    form->grab().save(dir + QStringLiteral("/sms_outbox.png"));
}

TEST_F(SmsOutboxTest, OfflineAndUnreachableGateway)
{
    // Offline: the message even with an empty outbox, and no request.
    online = false;
    // With online false, the press prompts and stops before reading the outbox, so no request
    // reaches the gateway.
    form->bsSkinXFormButton4Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("请确认是否连上网络"));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::None);
    online = true;
    prompt.clear();
    // Online with no rows, the press shows no prompt at all, not even the completion message.
    form->bsSkinXFormButton4Click();  // empty outbox: stops silently
    EXPECT_TRUE(prompt.shown.isEmpty());

    const qint64 a = row(QStringLiteral("1"), QStringLiteral("x"));
    const qint64 b = row(QStringLiteral("2"), QStringLiteral("y"));
    // Loads the two new rows into the grid, since the run sends what the outbox lists.
    form->bsSkinXFormButton9Click();
    // With the server stopped, every call fails. Each row gets its own failure prompt, then the
    // completion message, and both rows keep strle 99 and their tick.
    server.stop();
    form->bsSkinXFormButton4Click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("超时或者是网络不通"), QStringLiteral("超时或者是网络不通"),
                                           QStringLiteral("发送完成！")}));
    for (qint64 id : {a, b}) {
        EXPECT_EQ(cell(id, "strle").toInt(), 99);
        EXPECT_EQ(cell(id, "ifsend").toInt(), 1);
    }
}

TEST_F(SmsOutboxTest, ARunIsNotRestartedOrClosedMidway)
{
    row(QStringLiteral("1"), QStringLiteral("x"));
    row(QStringLiteral("2"), QStringLiteral("y"));
    // Loads both rows so the run has two to send.
    form->bsSkinXFormButton9Click();
    // One reply is scripted; the test checks only that both rows are requested once.
    server.script(kSend, {SendAnswer("0")});
    form->show();
    bool lockedDuringRun = false;
    // A zero-delay timer fires only when events are processed. It runs during the send run, which
    // processes events while waiting for the gateway, so the lambda observes the form mid-run.
    QTimer::singleShot(0, form.get(), [&] {
        lockedDuringRun = form->Running() && !form->bsSkinXFormButton4->isEnabled() &&
                          !form->bsSkinXFormButton7->isEnabled();
        // Pressed again during the run; the request count below shows it sent nothing more.
        form->bsSkinXFormButton4Click();  // a second run starts nothing
        form->close();                    // remembered until the run ends
        EXPECT_TRUE(form->isVisible());
    });
    form->bsSkinXFormButton4Click();
    EXPECT_TRUE(lockedDuringRun);
    // Two requests for two rows: the nested press added none.
    EXPECT_EQ(server.requestCount(kSend), 2);
    EXPECT_EQ(prompt.texts().count(QStringLiteral("发送完成！")), 1);
    // The close requested mid-run takes effect once the run ends.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SmsOutboxTest, ReceivedMessagesAndBalance)
{
    // Code 0, a count of 2, and two messages. Each message puts from, text and time among empty
    // siblings, and the grid reads them by element position.
    const QByteArray two =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\n <code>0</code>\n <x/>\n <count>2</count>\n <list>\n"
        "  <m><a/><from>13800000001</from><b/><c/><text>你好</text><time>2025-06-01 10:00:00</time></m>\n"
        "  <m><a/><from>13800000002</from><b/><c/><text>再见</text><time>2025-06-01 11:00:00</time></m>\n"
        " </list>\n</r>";
    // Same list with count 3. Pressed second, its count beyond the list is reported as a failure
    // and the grid keeps its rows.
    QByteArray three = two;
    three.replace("<count>2</count>", "<count>3</count>");
    server.script(kQuery, {FakeReply::xml(two), FakeReply::xml(three),
                           FakeReply::xml("<r><code>0</code><x/><count>0</count><list/></r>")});
    // With this radio checked, the query body ends with IsSaveCopy=0.
    form->bsSkinCheckRadioBox5->setChecked(true);
    form->bsSkinXFormButton14Click();
    EXPECT_TRUE(server.requests().last().body.endsWith("&IsSaveCopy=0&"));
    // Grid columns, as checked: 0 holds the sender, 1 the time, 2 the text.
    ASSERT_EQ(form->bsSkinStringGrid1->rowCount(), 2);
    EXPECT_EQ(form->bsSkinStringGrid1->item(0, 0)->text(), QStringLiteral("13800000001"));
    EXPECT_EQ(form->bsSkinStringGrid1->item(0, 1)->text(), QStringLiteral("2025-06-01 10:00:00"));
    EXPECT_EQ(form->bsSkinStringGrid1->item(1, 2)->text(), QStringLiteral("再见"));
    EXPECT_EQ(form->bsSkinStringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("手机号"));
    EXPECT_EQ(form->lblReceiveMessage->text(), QStringLiteral("调用成功"));
    // The count edit shows the reply's count value.
    EXPECT_EQ(form->bsSkinEdit4->text(), QStringLiteral("2"));

    form->resize(700, 360);
    form->show();
    form->bsSkinPageControl1->setCurrentIndex(1);
    QTest::qWait(20);
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(dir);
    form->grab().save(dir + QStringLiteral("/sms_received.png"));

    form->bsSkinXFormButton14Click();  // count beyond the list: the grid keeps its rows
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("超时或者是网络不通"));
    EXPECT_EQ(form->bsSkinStringGrid1->rowCount(), 2);
    // The third reply's empty list with count 0 clears the grid.
    form->bsSkinXFormButton14Click();
    EXPECT_EQ(form->bsSkinStringGrid1->rowCount(), 0);

    // No account row: empty values; the gateway's -1 shows its message.
    server.script(kBalance, {FakeReply::xml("<int>-1</int>"), FakeReply::xml("<int>abc</int>")});
    prompt.clear();
    form->bsSkinXFormButton5Click();
    // SetUp cleared the account globals and no sms_pz row was inserted, so the body carries empty
    // values.
    EXPECT_EQ(server.requests().last().body, QByteArray("UserId=&&Password=&&BizType=&"));
    EXPECT_EQ(form->bsSkinEdit5->text(), QStringLiteral("-1"));
    EXPECT_EQ(form->lblBalanceMessage->text(), QStringLiteral("用户代码或密码为空"));
    form->bsSkinXFormButton5Click();
    EXPECT_EQ(form->bsSkinEdit5->text(), QStringLiteral("abc"));
    // Across both balance presses only the non-numeric reply prompted.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("超时或者是网络不通")});
    form->bsSkinPageControl1->setCurrentIndex(2);
    QTest::qWait(20);
    form->grab().save(dir + QStringLiteral("/sms_balance.png"));
}

// Two counters press "发送" at once: the other counter's run starts while this
// counter waits for the gateway's answer to its first message. Each message
// reaches the gateway once.
TEST_F(SmsOutboxTest, TwoCountersSendEachMessageOnce)
{
    // Four ticked messages that both counters will try to send.
    QList<qint64> ids;
    for (int i = 1; i <= 4; ++i)
        ids << row(QStringLiteral("1380000000%1").arg(i), QStringLiteral("消息%1").arg(i));
    const QString base = server.baseUrl();
    // Both forms share this factory, with a larger third argument than SetUp's 300, for calls
    // whose answers the script delays.
    const auto makeClient = [base] {
        return SmsGatewayClient(base, QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), 10000);
    };
    form->makeClient = makeClient;
    form->bsSkinXFormButton9Click();

    // The other counter: its own connection to the file and its own form.
    TDataModule5 other;
    ASSERT_TRUE(other.Connect(dm->DatabasePath()));
    // Swaps the global DataModule5 for the call and restores this counter's module afterwards, so
    // the other form's construction, presses and destruction all use the other connection.
    const auto asOther = [&](const std::function<void()>& f) {
        DataModule5 = &other;
        f();
        DataModule5 = dm.get();
    };
    std::unique_ptr<TFrmSendSMS> otherForm;
    asOther([&] {
        otherForm = std::make_unique<TFrmSendSMS>();
        otherForm->makeClient = makeClient;
        otherForm->FormShow();
    });
    // The other form lists the same four rows before either run starts.
    ASSERT_EQ(otherForm->Outbox()->rowCount(), 4);

    // This counter's first message is answered after 600 ms; the other counter
    // presses "发送" as soon as that message has reached the gateway.
    server.script(kSend, {SendAnswer("0").after(600), SendAnswer("0")});
    QTimer watch;
    bool otherRan = false;
    // Polled while this run waits; once the first send has reached the gateway it starts the other
    // counter's run, nested inside this run's wait. otherRan keeps that to a single run.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (server.requestCount(kSend) == 0 || otherRan)
            return;
        otherRan = true;
        asOther([&] { otherForm->bsSkinXFormButton4Click(); });
    });
    watch.start(5);
    form->bsSkinXFormButton4Click();
    watch.stop();
    ASSERT_TRUE(otherRan);

    // Four requests for four rows across both runs, so no row was sent by both counters.
    EXPECT_EQ(server.requestCount(kSend), 4);
    QStringList sentTo;
    for (const RecordedRequest& r : server.requests())
        sentTo << QString::fromUtf8(r.body).section(QStringLiteral("DestNumber="), 1).section(QLatin1Char('&'), 0, 0);
    sentTo.sort();
    EXPECT_EQ(sentTo, (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000002"),
                                   QStringLiteral("13800000003"), QStringLiteral("13800000004")}));
    for (qint64 id : ids) {
        EXPECT_EQ(cell(id, "strle").toLongLong(), 0) << id;
        EXPECT_EQ(cell(id, "ifsend").toInt(), 0) << id;
        EXPECT_EQ(cell(id, "errmsg").toString(), QStringLiteral("调用成功")) << id;
    }
    // Each run ends with its own completion message.
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("发送完成！"), QStringLiteral("发送完成！")}));
    // The other form is destroyed while its own connection is still the global one.
    asOther([&] { otherForm.reset(); });
}

// A failed call leaves its row ticked with its earlier message; a row that a
// counter claimed and never answered for (the program ended mid-call) is not
// sent again until the operator ticks it.
TEST_F(SmsOutboxTest, FailedCallsAndAbandonedClaims)
{
    // A ticked row already refused with -5 and carrying an earlier error message.
    const qint64 refused = row(QStringLiteral("13800000001"), QStringLiteral("甲"), true, -5);
    exec(QStringLiteral("UPDATE sms_temp SET errmsg='余额不足' WHERE id=?"), {refused});
    const qint64 abandoned = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
    {
        // A separate connection claims the row and is then destroyed without recording an answer,
        // leaving the claim as a counter that stopped mid-call would.
        TDataModule5 crashed;
        ASSERT_TRUE(crashed.Connect(dm->DatabasePath()));
        OutboxClaim claim;
        bool claimed = false;
        // An empty returned string means the claim call succeeded; claimed tells whether this call
        // won the row.
        ASSERT_TRUE(ClaimOutboxRow(abandoned, &claim, &claimed, &crashed).isEmpty());
        ASSERT_TRUE(claimed);
        // A second claim, at any counter, does not win it.
        OutboxClaim again;
        // Made without a data module argument, this second claim also succeeds as a call but does
        // not win the row.
        ASSERT_TRUE(ClaimOutboxRow(abandoned, &again, &claimed).isEmpty());
        EXPECT_FALSE(claimed);
    }
    form->bsSkinXFormButton9Click();
    // One failing reply, enough for the single row the run sends.
    server.script(kSend, {FakeReply::xml("<r/>", 500)});
    form->bsSkinXFormButton4Click();

    // Only the refused row is sent; the claimed row is no longer ticked.
    EXPECT_EQ(server.requestCount(kSend), 1);
    EXPECT_TRUE(server.requests().last().body.contains("DestNumber=13800000001&"));
    EXPECT_EQ(cell(refused, "ifsend").toInt(), 1);
    EXPECT_EQ(cell(refused, "errmsg").toString(), QStringLiteral("余额不足"));
    EXPECT_EQ(cell(refused, "strle").toLongLong(), -5);
    EXPECT_EQ(cell(abandoned, "ifsend").toInt(), 0);
    EXPECT_EQ(cell(abandoned, "strle").toLongLong(), 99);
    // The grid's errmsg for the claimed row starts with the claim marker text.
    EXPECT_TRUE(shown(abandoned, OutboxModel::Errmsg, Qt::DisplayRole).toString().startsWith(OutboxClaimText()));
    form->resize(860, 560);
    form->show();
    Shoot(form.get(), QStringLiteral("sms_outbox_abandoned_claim"));

    // Ticked again by the operator, it goes out and its answer replaces the marker.
    form->Outbox()->setData(form->Outbox()->index(gridRow(abandoned), OutboxModel::Tick), Qt::Checked,
                            Qt::CheckStateRole);
    form->Outbox()->setData(form->Outbox()->index(gridRow(refused), OutboxModel::Tick), Qt::Unchecked,
                            Qt::CheckStateRole);
    server.script(kSend, {SendAnswer("0")});
    form->bsSkinXFormButton4Click();
    EXPECT_EQ(server.requestCount(kSend), 2);
    EXPECT_TRUE(server.requests().last().body.contains("DestNumber=13800000002&"));
    EXPECT_EQ(cell(abandoned, "strle").toLongLong(), 0);
    EXPECT_EQ(cell(abandoned, "errmsg").toString(), QStringLiteral("调用成功"));
}

// The other counter corrects, sends or deletes rows after this counter read
// the outbox; this counter's grid edits write only the cells edited.
// A message another counter deleted after the outbox showed it: the delete says
// so instead of "删除成功！", and the outbox is read again without it.
TEST_F(SmsOutboxTest, DeletingAMessageDeletedAtAnotherCounterSaysItIsGone)
{
    const qint64 kept = row(QStringLiteral("13800000001"), QStringLiteral("甲"));
    const qint64 gone = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
    // The grid lists both rows, and gone is made current before the other counter deletes it.
    form->bsSkinXFormButton9Click();
    form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(gone), OutboxModel::Hyid));
    // Deleted through another connection, so this form's grid still shows the row.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM sms_temp WHERE id=%1").arg(gone)));
    prompt.answers = {PromptAnswer::Ok};
    // After confirming, the delete reports the row missing and the outbox is read again.
    form->bsSkinXFormButton3Click();
    EXPECT_EQ(prompt.texts(), (QStringList{"您确认删除选中的信息吗？", "操作失败，数据未保存：该短信已不存在"}));
    EXPECT_EQ(gridRow(gone), -1);
    EXPECT_NE(gridRow(kept), -1);
}

TEST_F(SmsOutboxTest, GridEditsStoreOnlyTheEditedCells)
{
    const qint64 corrected = row(QStringLiteral("13800000001"), QStringLiteral("甲"), false);
    const qint64 sent = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
    const qint64 crossed = row(QStringLiteral("13800000003"), QStringLiteral("丙"));
    const qint64 deleted = row(QStringLiteral("13800000004"), QStringLiteral("丁"));
    const qint64 modified = row(QStringLiteral("13800000005"), QStringLiteral("戊"));
    form->bsSkinXFormButton9Click();
    // The click fills the editors from the stored row. The number editor keeps 13800000005 for the
    // modify at the end of this test.
    form->DBGridEh1CellClick(form->Outbox()->index(gridRow(modified), OutboxModel::Hyphone));

    const auto other = [&](const QString& sql, qint64 id) {
        ASSERT_TRUE(execAsAnotherCounter(sql.arg(id)));
    };
    // Each change is made by another counter after this form read the outbox, so the grid still
    // holds the old values.
    other(QStringLiteral("UPDATE sms_temp SET hyphone='13900000001', smsnr='甲改' WHERE id=%1"), corrected);
    other(QStringLiteral("UPDATE sms_temp SET ifsend=0, strle=0, errmsg='调用成功' WHERE id=%1"), sent);
    other(QStringLiteral("UPDATE sms_temp SET smsnr='丙改' WHERE id=%1"), crossed);
    other(QStringLiteral("DELETE FROM sms_temp WHERE id=%1"), deleted);
    other(QStringLiteral("UPDATE sms_temp SET hyphone='13900000005' WHERE id=%1"), modified);

    // Each edit stores one cell. A tick or text change is accepted unless the other counter
    // changed that same field or deleted the row.
    const struct {
        qint64 id;
        int column;
        QVariant value;
        const char* refusal;  // after "操作失败，数据未保存："
    } edits[] = {
        {corrected, OutboxModel::Tick, Qt::Checked, nullptr},
        {sent, OutboxModel::Smsnr, QStringLiteral("乙二"), nullptr},
        {crossed, OutboxModel::Smsnr, QStringLiteral("丙二"), "发送内容已被其他操作员修改，请关闭后重新打开再修改！"},
        {deleted, OutboxModel::Tick, Qt::Unchecked, "该短信已不存在"},
    };
    for (const auto& e : edits) {
        prompt.clear();
        const QModelIndex at = form->Outbox()->index(gridRow(e.id), e.column);
        form->DBGridEh1->setCurrentIndex(at);
        // Ticks go through the check-state role, text through the edit role.
        form->Outbox()->setData(at, e.value, e.column == OutboxModel::Tick ? int(Qt::CheckStateRole) : int(Qt::EditRole));
        // "修改单" stores the current row's edited cell.
        form->bsSkinXFormButton8Click();
        if (e.refusal)
            EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：") + QString::fromUtf8(e.refusal)})
                << e.id;
        else
            EXPECT_TRUE(prompt.shown.isEmpty()) << e.id;
    }
    EXPECT_EQ(cell(corrected, "ifsend").toInt(), 1);
    EXPECT_EQ(cell(corrected, "hyphone").toString(), QStringLiteral("13900000001"));
    EXPECT_EQ(cell(corrected, "smsnr").toString(), QStringLiteral("甲改"));
    EXPECT_EQ(cell(sent, "smsnr").toString(), QStringLiteral("乙二"));
    EXPECT_EQ(cell(sent, "ifsend").toInt(), 0);  // sent already: not ticked again
    EXPECT_EQ(cell(crossed, "smsnr").toString(), QStringLiteral("丙改"));
    // The refused row shows what the database holds.
    EXPECT_EQ(shown(crossed, OutboxModel::Smsnr, Qt::DisplayRole).toString(), QStringLiteral("丙改"));

    // "修改" with the editors filled before the other counter's correction:
    // only the text typed here is written.
    form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(modified), OutboxModel::Hyphone));
    // Only the text editor changes here; the number editor still holds the value from the earlier
    // click.
    form->MemNote->setPlainText(QStringLiteral("戊二"));
    prompt.clear();
    form->bsSkinXFormButton2Click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(cell(modified, "hyphone").toString(), QStringLiteral("13900000005"));
    EXPECT_EQ(cell(modified, "smsnr").toString(), QStringLiteral("戊二"));
}

// Another counter changes a message after this counter read the outbox: a
// click on its row fills the editors as it is stored; a change there to the
// field changed here refuses "修改" and the outbox is read again, and the row
// clicked again shows it and saves. A message deleted meanwhile: "修改" says
// it is gone and the outbox no longer shows it.
TEST_F(SmsOutboxTest, ModifyStartsFromTheMessageAsStored)
{
    const qint64 id = row(QStringLiteral("13800000001"), QStringLiteral("甲"));
    form->bsSkinXFormButton9Click();
    // Changes the row through another connection after this form read it.
    const auto other = [&](const char* sql) { ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(sql).arg(id))); };
    // A click on the row fills the editors from the database.
    const auto click = [&] { form->DBGridEh1CellClick(form->Outbox()->index(gridRow(id), OutboxModel::Smsnr)); };
    const auto modify = [&](const QString& text) {
        form->MemNote->setPlainText(text);
        prompt.clear();
        form->bsSkinXFormButton2Click();
    };

    // The stored text becomes 乙 while the grid still shows 甲; the click must fill 乙.
    other("UPDATE sms_temp SET smsnr='乙' WHERE id=%1");
    click();
    EXPECT_EQ(form->MemNote->toPlainText(), QStringLiteral("乙"));
    // The stored text changes again after the click, so the modify starting from 乙 conflicts.
    other("UPDATE sms_temp SET smsnr='丙' WHERE id=%1");
    modify(QStringLiteral("丁"));
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("操作失败，数据未保存：发送内容已被其他操作员修改，请关闭后重新打开再修改！")});
    // The refusal rereads the outbox, so the grid now shows 丙.
    EXPECT_EQ(shown(id, OutboxModel::Smsnr, Qt::DisplayRole).toString(), QStringLiteral("丙"));

    // Clicking again makes 丙 the starting point, so the same modify is accepted.
    click();
    EXPECT_EQ(form->MemNote->toPlainText(), QStringLiteral("丙"));
    modify(QStringLiteral("丁"));
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(id, "smsnr").toString(), QStringLiteral("丁"));

    click();
    // Deleted after the click, so the modify finds no row.
    other("DELETE FROM sms_temp WHERE id=%1");
    modify(QStringLiteral("戊"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：该短信已不存在")});
    EXPECT_EQ(gridRow(id), -1);
}

// A tick stored as NULL or -1 (a file another program wrote) is read as the
// grid shows it, unticked and ticked: changing it is stored, never refused.
TEST_F(SmsOutboxTest, TicksStoredAsNullOrMinusOneChangeLikeAnyOther)
{
    // Both rows start unticked before ifsend is overwritten with NULL and -1.
    const qint64 null = row(QStringLiteral("13800000001"), QStringLiteral("甲"), false);
    const qint64 minusOne = row(QStringLiteral("13800000002"), QStringLiteral("乙"), false);
    exec(QStringLiteral("UPDATE sms_temp SET ifsend = NULL WHERE id = ?"), {null});
    exec(QStringLiteral("UPDATE sms_temp SET ifsend = -1 WHERE id = ?"), {minusOne});
    form->bsSkinXFormButton9Click();
    const struct {
        qint64 id;
        Qt::CheckState shown, changedTo;
    } ticks[] = {{null, Qt::Unchecked, Qt::Checked}, {minusOne, Qt::Checked, Qt::Unchecked}};
    for (const auto& t : ticks) {
        EXPECT_EQ(shown(t.id, OutboxModel::Tick, Qt::CheckStateRole).toInt(), t.shown) << t.id;
        prompt.clear();
        const QModelIndex at = form->Outbox()->index(gridRow(t.id), OutboxModel::Tick);
        form->DBGridEh1->setCurrentIndex(at);
        form->Outbox()->setData(at, t.changedTo, Qt::CheckStateRole);
        form->bsSkinXFormButton8Click();
        EXPECT_TRUE(prompt.shown.isEmpty()) << t.id << ": " << prompt.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cell(t.id, "ifsend").toInt(), t.changedTo == Qt::Checked ? 1 : 0) << t.id;
    }
}

// A tick changed in the grid is stored before "修改", "添加", "删除" and the
// picker's "确定" write and reopen the outbox.
TEST_F(SmsOutboxTest, ATickChangedInTheGridIsStoredBeforeOtherWrites)
{
    // A member with a phone for the picker's "确定" case.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, yddh) VALUES ('0001', '张三', '13600000000')"));
    const qint64 a = row(QStringLiteral("13800000001"), QStringLiteral("甲"));
    // Deleted by the last press, so "删除" is kept last in the list.
    const qint64 spare = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
    const struct {
        const char* what;
        std::function<void()> press;
    } presses[] = {
        {"修改", [&] {
             form->bsSkinEdit1->setText(QStringLiteral("13800000001"));
             form->MemNote->setPlainText(QStringLiteral("甲"));
             form->bsSkinXFormButton2Click();
         }},
        {"添加", [&] {
             form->bsSkinEdit1->setText(QStringLiteral("13700000000"));
             form->MemNote->setPlainText(QStringLiteral("新"));
             form->bsSkinXFormButton7Click();
         }},
        {"确定", [&] {
             form->MemNote->setPlainText(QStringLiteral("新"));
             form->bsSkinXFormButton1Click();
             form->bsSkinXFormButton11Click();
         }},
        {"删除", [&] {
             form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(spare), OutboxModel::Hyid));
             prompt.answers = {PromptAnswer::Ok};
             form->bsSkinXFormButton3Click();
         }},
    };
    for (const auto& p : presses) {
        // Each round resets a to ticked and rereads the outbox. It then unticks a in the grid
        // only, without storing, so the press itself must store the tick before it writes and
        // reopens the outbox.
        exec(QStringLiteral("UPDATE sms_temp SET ifsend=1 WHERE id=?"), {a});
        form->bsSkinXFormButton9Click();
        form->DBGridEh1->setCurrentIndex(form->Outbox()->index(gridRow(a), OutboxModel::Hyid));
        form->Outbox()->setData(form->Outbox()->index(gridRow(a), OutboxModel::Tick), Qt::Unchecked,
                                Qt::CheckStateRole);
        p.press();
        EXPECT_EQ(cell(a, "ifsend").toInt(), 0) << p.what;
        EXPECT_EQ(shown(a, OutboxModel::Tick, Qt::CheckStateRole).toInt(), Qt::Unchecked) << p.what;
    }
}

// Another counter takes the write lock while the gateway answers this
// counter's first message and keeps it past the busy timeout. The answer is
// paid for: it is recorded once the lock is free, or, when the lock outlasts
// the wait after a payment, the run stops and names the message.
TEST_F(SmsOutboxTest, AGatewaysAnswerIsNeverLost)
{
    const QString base = server.baseUrl();
    // A larger third argument than SetUp's 300, for the delayed answer below.
    form->makeClient = [base] {
        return SmsGatewayClient(base, QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), 10000);
    };
    // Saves the global wait and restores it when the test leaves, including through a failed
    // ASSERT.
    struct Restore {
        int wait = AfterPaymentWaitMs;
        ~Restore() { AfterPaymentWaitMs = wait; }
    } restore;
    // With a long wait, the lock held for 700 ms ends in time and the answer is recorded. With a
    // 200 ms wait, the lock held for 1000 ms outlasts it and the run stops.
    const struct {
        const char* what;
        int waitMs;  // AfterPaymentWaitMs
        int holdMs;  // the other counter's write
        bool recorded;
    } cases[] = {
        {"the write ends within the wait", 10000, 700, true},
        {"the write outlasts the wait", 200, 1000, false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty outbox with two fresh ticked rows.
        exec(QStringLiteral("DELETE FROM sms_temp"));
        const qint64 a = row(QStringLiteral("13800000001"), QStringLiteral("甲"));
        const qint64 b = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
        form->bsSkinXFormButton9Click();
        // Request counts accumulate on the server across cases, so each case measures against its
        // own start.
        const int requestsBefore = server.requestCount(kSend);
        // The 300 ms delay gives the lock holder time to start while the first answer is in
        // flight.
        server.script(kSend, {SendAnswer("0").after(300), SendAnswer("0")});
        AfterPaymentWaitMs = c.waitMs;
        // The busy timeout of 100 ms is shorter than both hold times, so the first write attempt
        // fails while the lock is held.
        shortenBusyTimeout(100);
        prompt.clear();

        std::optional<WriteLockHolder> other;
        QTimer watch;
        // Once the first send has reached the gateway, takes the database write lock through a
        // separate holder for holdMs. optional keeps it to one holder per case.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!other && server.requestCount(kSend) > requestsBefore)
                other.emplace(dm->DatabasePath(), c.holdMs);
        });
        watch.start(5);
        form->bsSkinXFormButton4Click();
        watch.stop();
        ASSERT_TRUE(other.has_value()) << c.what;

        if (c.recorded) {
            EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("发送完成！")}) << c.what;
            EXPECT_EQ(server.requestCount(kSend) - requestsBefore, 2) << c.what;
            for (qint64 id : {a, b}) {
                EXPECT_EQ(cell(id, "strle").toLongLong(), 0) << c.what;
                EXPECT_EQ(cell(id, "errmsg").toString(), QStringLiteral("调用成功")) << c.what;
                EXPECT_EQ(cell(id, "ifsend").toInt(), 0) << c.what;
            }
        } else {
            // Sent and not recorded: the row keeps its claim, so it is not sent
            // again unless ticked; the operator is told which message it is and
            // that it went out. The next row is left for a later run.
            EXPECT_EQ(server.requestCount(kSend) - requestsBefore, 1) << c.what;
            ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
            const QString text = prompt.shown[0].text;
            EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
            EXPECT_TRUE(text.startsWith(QStringLiteral("短信已由网关接收，但网关应答未能保存：database is locked")))
                << text.toStdString();
            // The prompt names the phone, the text, the gateway's answer and the row's claim
            // marker, and says the message went out and sending stopped.
            for (const QString& part : {QStringLiteral("会员手机：13800000001"), QStringLiteral("发送内容：甲"),
                                        QStringLiteral("网关应答：0 调用成功"), cell(a, "errmsg").toString(),
                                        QStringLiteral("请勿再次勾选发送"), QStringLiteral("发送已停止")})
                EXPECT_TRUE(text.contains(part)) << part.toStdString();
            // The answer was not stored: a keeps strle 99, is unticked, and keeps its claim
            // marker, so later runs skip it.
            EXPECT_EQ(cell(a, "strle").toLongLong(), 99);
            EXPECT_EQ(cell(a, "ifsend").toInt(), 0);
            EXPECT_TRUE(cell(a, "errmsg").toString().startsWith(OutboxClaimText()));
            EXPECT_EQ(cell(b, "strle").toLongLong(), 99);
            EXPECT_EQ(cell(b, "ifsend").toInt(), 1);
            EXPECT_FALSE(form->Running());
            EXPECT_TRUE(form->bsSkinXFormButton4->isEnabled());
            EXPECT_TRUE(form->bsSkinGauge1->isHidden());
        }
    }
}

// Another counter deletes a message while the gateway answers for it: the
// message went out and is paid for, and no row can record it. The run stops
// and names it, as when its answer cannot be written, not "发送完成！".
TEST_F(SmsOutboxTest, AMessageDeletedDuringItsCallIsNamed)
{
    const QString base = server.baseUrl();
    form->makeClient = [base] {
        return SmsGatewayClient(base, QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), 10000);
    };
    const qint64 a = row(QStringLiteral("13800000001"), QStringLiteral("甲"));
    const qint64 b = row(QStringLiteral("13800000002"), QStringLiteral("乙"));
    form->bsSkinXFormButton9Click();
    // The delayed first answer lets the delete land while the gateway holds the call.
    server.script(kSend, {SendAnswer("0").after(300), SendAnswer("0")});
    prompt.clear();
    bool deleted = false;
    QTimer watch;
    // Deletes a once its send has reached the gateway; deleted records whether the delete went
    // through.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!deleted && server.requestCount(kSend) > 0)
            deleted = execAsAnotherCounter(QStringLiteral("DELETE FROM sms_temp WHERE id=%1").arg(a));
    });
    watch.start(5);
    form->bsSkinXFormButton4Click();
    watch.stop();
    ASSERT_TRUE(deleted);

    // The run stopped after a, so b was never requested.
    EXPECT_EQ(server.requestCount(kSend), 1);
    ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    const QString text = prompt.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("短信已由网关接收，但网关应答未能保存：该短信已不存在")))
        << text.toStdString();
    for (const QString& part : {QStringLiteral("会员手机：13800000001"), QStringLiteral("发送内容：甲"),
                                QStringLiteral("网关应答：0 调用成功"), OutboxClaimText() + QStringLiteral(" #"),
                                QStringLiteral("它已发送"), QStringLiteral("发送已停止")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    // Only b remains, still ticked with strle 99 for a later run.
    EXPECT_EQ(count(QStringLiteral("sms_temp")), 1);
    EXPECT_EQ(cell(b, "strle").toLongLong(), 99);
    EXPECT_EQ(cell(b, "ifsend").toInt(), 1);
    EXPECT_FALSE(form->Running());
}

// A list that cannot be read says so rather than showing an empty outbox or
// an empty member picker.
TEST_F(SmsOutboxTest, AnUnreadableListIsSaid)
{
    // A row exists, so a failed read cannot be taken for an empty outbox.
    row(QStringLiteral("13800000001"), QStringLiteral("甲"));
    const struct {
        const char* what;
        const char* table;
        std::function<void()> press;
    } cases[] = {
        {"查询", "sms_temp", [&] { form->bsSkinXFormButton9Click(); }},
        {"添加会员", "hyxx", [&] {
             form->MemNote->setPlainText(QStringLiteral("你好"));
             form->bsSkinXFormButton1Click();
         }},
    };
    for (const auto& c : cases) {
        // Renaming the table makes the list's query fail. It is renamed back after the press so
        // the next case and TearDown find it.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO away").arg(QLatin1String(c.table)));
        prompt.clear();
        c.press();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败：列表未能读取。")}) << c.what;
        // Guarded so a missing prompt does not index an empty list.
        if (!prompt.shown.isEmpty())
            EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误")) << c.what;
        exec(QStringLiteral("ALTER TABLE away RENAME TO %1").arg(QLatin1String(c.table)));
    }
}
