// The receipt's exact text and bytes, and how the copies go out.
#include <cerrno>

#include <QDir>
#include <QFile>

#include "app/clock.h"
#include "app/ini_file.h"
#include "app/shared_values.h"
#include "consumption/receipt.h"
#include "db_fixture.h"
#include "fake_print_system.h"

namespace {
// Reads a reference file from the test data folder's consumption/golden directory and returns its
// bytes; a file that cannot be opened is a test failure naming it, and the caller then gets an
// empty array.
QByteArray Golden(const char* name)
{
    QFile f(QStringLiteral(HUIYUAN_TEST_DATA_DIR "/consumption/golden/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A paid receipt with two goods lines, a discount of 10, 150 tendered and 30 change, at a fixed
// time; the golden files are built from exactly these values, so changing any field changes the
// expected text and bytes.
ReceiptData SampleReceipt()
{
    ReceiptData d;
    d.consumptionId = QStringLiteral("2026121410001");
    d.cardNo = QStringLiteral("A001");
    d.memberName = QStringLiteral("张三");
    d.memberValue = QStringLiteral("50分");
    d.amountText = QStringLiteral("120");
    d.lines = {{QStringLiteral("可乐"), QStringLiteral("6901"), QStringLiteral("50"), QStringLiteral("45"),
                QStringLiteral("2"), QStringLiteral("90")},
               {QStringLiteral("礼品"), QStringLiteral("6903"), QStringLiteral("10"), QStringLiteral("10"),
                QStringLiteral("3"), QStringLiteral("30")}};
    d.discount = Money::parse("10");
    d.paid = true;
    d.tendered = QStringLiteral("150");
    d.change = QStringLiteral("30");
    d.operatorName = QStringLiteral("admin");
    d.printedAt = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
    return d;
}

// A stand-in for the print spooler's "lp" in the folder bin that keeps its
// arguments and input there and ends with exitCode.
void WriteFakeLp(const QString& bin, int exitCode)
{
    // The bin path must end with a slash, because the script, args and data paths are made by
    // appending names to it.
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile script(bin + QStringLiteral("lp"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script writes each argument on its own line to <bin>args, overwriting it on every call,
    // and appends its standard input to <bin>data, so after several jobs data holds every copy in
    // order; on a nonzero exit code it also prints an lp-style error line on standard error.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1args'\ncat >> '%1data'\n"
                                "[ %2 = 0 ] || echo 'lp: The printer or class does not exist.' >&2\nexit %2\n")
                     .arg(bin)
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    // Owner execute permission lets the shell run the file as a command found on PATH.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Receipt settings with an empty second title; mode and copies are strings so the tests can pass
// empty, negative or fractional counts exactly as stored.
ReceiptSettings SampleSettings(const QString& mode = QStringLiteral("0"), const QString& copies = QStringLiteral("1"))
{
    ReceiptSettings s;
    s.printByDefault = QStringLiteral("Y");
    s.mode = mode;
    s.title1 = QStringLiteral("欢迎光临");
    s.title2 = QString();
    s.footer1 = QStringLiteral("谢谢惠顾");
    s.footer2 = QStringLiteral("电话：12345");
    s.copies = copies;
    return s;
}
}  // namespace

class ReceiptTest : public DbTest {
protected:
    // Two receipt copies go to the raw print queue "receipt58" through a
    // stand-in lp in bin (first on PATH) that takes every job.
    void useRawQueue(const QString& bin)
    {
        WriteFakeLp(bin, 0);
        qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
        IniFile install(programDir() + QStringLiteral("huiyuan.ini"));
        install.setValue(QStringLiteral("receipt"), QStringLiteral("device"), QStringLiteral("receipt58"));
        ASSERT_TRUE(install.save());
        // Mode "0" with a count of "2" means each PrintReceipt call sends two jobs to the queue.
        ASSERT_TRUE(SampleSettings(QStringLiteral("0"), QStringLiteral("2")).save(programDir()));
    }
};

TEST_F(ReceiptTest, PortTextAndBytesMatchTheGoldenReceipt)
{
    const QStringList lines = ReceiptPortLines(SampleReceipt(), SampleSettings());
    // ReceiptPortLines carries no line ending after its last line, so one CR LF is added to match
    // the golden text file.
    EXPECT_EQ((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString(),
              Golden("receipt_port.txt").toStdString());
    const QByteArray bytes = ReceiptPortBytes(SampleReceipt(), SampleSettings());
    // The explicit length 9 is the byte count of the literal, so the prefix check covers all of
    // it.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B\x40\r\n\x1C\x21\x32\r\n", 9)));
    // Comparing hex strings makes a mismatch readable in the failure output.
    EXPECT_EQ(bytes.toHex().toStdString(), Golden("receipt_port.bin").toHex().toStdString());
}

TEST_F(ReceiptTest, MemoLinesAreExact)
{
    const QStringList expected = {
        QStringLiteral("欢迎光临"),  // the empty second title has no line
        QStringLiteral("出单时间：2026-12-14 10:30:00,操作员：admin "),
        QStringLiteral("流水单号：2026121410001,会员卡号：A001"),
        QStringLiteral("会员姓名：张三,会员积分：50分"),
        QStringLiteral("消费2项，合计：120元，优惠:10元"),
        QStringLiteral("实收金额:150元，找零金额:30元"),
        QStringLiteral("谢谢惠顾"),
        QStringLiteral("电话：12345"),
        QStringLiteral("        "), QStringLiteral("        "), QStringLiteral("        "), QStringLiteral("        "),
    };
    // Joining with '|' shows line boundaries in a failure, including the four trailing lines of
    // eight spaces.
    EXPECT_EQ(ReceiptMemoLines(SampleReceipt(), SampleSettings()).join(QLatin1Char('|')).toStdString(),
              expected.join(QLatin1Char('|')).toStdString());
    // The memo text is the same lines joined by CR LF with nothing after the last one.
    EXPECT_EQ(ReceiptMemoText(SampleReceipt(), SampleSettings()), expected.join(QStringLiteral("\r\n")));
}

TEST_F(ReceiptTest, UnpaidReceiptAndDiscountForms)
{
    ReceiptData d = SampleReceipt();
    d.paid = false;
    d.discount = Money::parse("3.5");
    d.amountText = QStringLiteral(" 120");  // the amount as shown, untrimmed
    d.memberValue = QStringLiteral("300");  // a stored-value card shows its balance
    ReceiptSettings s = SampleSettings();
    s.title1 = QStringLiteral("   ");  // blank: a line on the port, none in the memo
    // Unpaid with a 3.5 discount: the port shows the discount as a line of its own, the total
    // keeps the untrimmed " 120", the member line has no comma between name and value, and no
    // tendered or change lines appear.
    const QStringList port = ReceiptPortLines(d, s);
    EXPECT_EQ(port.first(), QStringLiteral("   "));
    EXPECT_TRUE(port.contains(QStringLiteral("优惠金额:3.5元")));
    EXPECT_TRUE(port.contains(QStringLiteral("消费2项，合计： 120元")));
    EXPECT_TRUE(port.contains(QStringLiteral("会员姓名：张三会员积分：300")));
    for (const QString& l : port)
        EXPECT_FALSE(l.startsWith(QStringLiteral("实收金额")) || l.startsWith(QStringLiteral("找零金额"))) << l.toStdString();
    const QStringList memo = ReceiptMemoLines(d, s);
    EXPECT_TRUE(memo.first().startsWith(QStringLiteral("出单时间：")));
    // In the memo the discount is folded into the total line instead of standing alone.
    EXPECT_TRUE(memo.contains(QStringLiteral("消费2项，合计： 120元，优惠:3.5元")));
    for (const QString& l : memo)
        EXPECT_FALSE(l.startsWith(QStringLiteral("实收金额"))) << l.toStdString();
    // three goods lines: the count and six port lines
    d.lines.append({QStringLiteral("毛巾"), QStringLiteral("6902"), QStringLiteral("12.5"), QStringLiteral("12.5"),
                    QStringLiteral("1"), QStringLiteral("12.5")});
    // Going from two goods lines to three adds two port lines, so each goods line takes two lines
    // on the port.
    EXPECT_EQ(ReceiptPortLines(d, s).size(), port.size() + 2);
    EXPECT_TRUE(ReceiptMemoLines(d, s).contains(QStringLiteral("消费3项，合计： 120元，优惠:3.5元")));
}

TEST_F(ReceiptTest, CopiesByModeAndCount)
{
    // These two values make the title of the printer error box, "会员管理系统  V1.0" with two spaces;
    // they are cleared at the end so later tests do not see them.
    SetListValue(SoftInfo, QStringLiteral("SoftName"), QStringLiteral("会员管理系统"));
    SetListValue(SoftInfo, QStringLiteral("Ver"), QStringLiteral("V1.0"));
    const QString zero = QStringLiteral("打印数量不能为0，请先设置数量！");
    const QString broken = QStringLiteral("打印出错，请确认是否正确安装打印机！");
    struct Case {
        const char* name;
        QString mode, copies;
        bool outputWorks;
        int portCalls, reportCalls;
        QStringList boxes;
    };
    // Count and mode rules as the cases show: a count of "0", an empty count in port mode, or
    // "1.5" in report mode brings up the zero message, even when the mode is empty; empty mode
    // with an empty count, mode "2", or a count of "-1" prints nothing and shows nothing.
    const Case cases[] = {
        {"two port copies", "0", "2", true, 2, 0, {}},
        {"one report copy", "1", "1", true, 0, 1, {}},
        {"zero copies", "0", "0", true, 0, 0, {zero}},
        {"zero is checked before the mode", "", "0", true, 0, 0, {zero}},
        {"count missing, port mode", "0", "", true, 0, 0, {zero}},
        {"count not whole, report mode", "1", "1.5", true, 0, 0, {zero}},
        {"nothing set", "", "", true, 0, 0, {}},
        {"unknown mode", "2", "1", true, 0, 0, {}},
        {"negative count", "0", "-1", true, 0, 0, {}},
        {"port fails each copy", "0", "2", false, 2, 0, {broken, broken}},
        {"report fails", "1", "1", false, 0, 1, {broken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        QList<QByteArray> sent;
        QStringList memos;
        ReceiptOutputs out;
        // Both outputs record what they get and report success or failure together through
        // outputWorks, so a failing case fails every copy it tries.
        out.port = [&](const QByteArray& b) { sent << b; return c.outputWorks; };
        out.report = [&](const QString& m) { memos << m; return c.outputWorks; };
        const ReceiptPrintOutcome o = PrintReceipt(SampleReceipt(), SampleSettings(c.mode, c.copies), out);
        EXPECT_EQ(sent.size(), c.portCalls);
        EXPECT_EQ(memos.size(), c.reportCalls);
        // Every copy matches content built from the default settings, so mode and count choose how
        // many copies go out but not what they contain.
        for (const QByteArray& b : sent)
            EXPECT_EQ(b, ReceiptPortBytes(SampleReceipt(), SampleSettings()));
        for (const QString& m : memos)
            EXPECT_EQ(m, ReceiptMemoText(SampleReceipt(), SampleSettings()));
        EXPECT_EQ(prompt.texts(), c.boxes);
        // Only the zero message carries the title "错误"; the printer message takes the software
        // name and version and has no icon.
        for (const ShownBox& b : prompt.shown) {
            if (b.text == zero) {
                EXPECT_EQ(b.title, QStringLiteral("错误"));
            } else {
                EXPECT_EQ(b.title, QStringLiteral("会员管理系统  V1.0"));
                EXPECT_EQ(b.icon, PromptIcon::None);
            }
        }
        // The outcome must agree with the boxes and calls: refusedZero exactly when the zero
        // message appears, and every attempted copy counted either as printed or as failed.
        EXPECT_EQ(o.refusedZero, c.boxes.contains(zero));
        EXPECT_EQ(o.copiesFailed, c.outputWorks ? 0 : c.portCalls + c.reportCalls);
        EXPECT_EQ(o.copiesPrinted, c.outputWorks ? c.portCalls + c.reportCalls : 0);
    }
    SoftInfo.clear();
}

TEST_F(ReceiptTest, DeviceFromTheInstallationSettingsAndPrinterIni)
{
    // A device path to a plain file in the program folder lets the port bytes be read back
    // afterwards.
    const QString device = programDir() + QStringLiteral("lp0");
    IniFile install(programDir() + QStringLiteral("huiyuan.ini"));
    install.setValue(QStringLiteral("receipt"), QStringLiteral("device"), device);
    ASSERT_TRUE(install.save());
    EXPECT_EQ(ReceiptDevicePath(), device);
    // PrintReceipt with no settings argument reads these saved settings, so two copies are sent.
    ASSERT_TRUE(SampleSettings(QStringLiteral("0"), QStringLiteral("2")).save(programDir()));

    ReceiptData d = SampleReceipt();
    // The bytes still match the golden file, which only works because the fixture's clock gives
    // the same time as the sample.
    d.printedAt = QDateTime();  // the clock gives the time: 2026-12-14 10:30:00
    const ReceiptPrintOutcome o = PrintReceipt(d);
    EXPECT_EQ(o.copiesPrinted, 2);
    EXPECT_TRUE(prompt.shown.isEmpty());
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray one = Golden("receipt_port.bin");
    // The file ends up holding the golden bytes twice, one run per copy.
    EXPECT_EQ(f.readAll().toHex().toStdString(), (one + one).toHex().toStdString());

    // A printer that is not there: the message, and the outcome says so.
    install.setValue(QStringLiteral("receipt"), QStringLiteral("device"), QStringLiteral("/dev/huiyuan-no-printer"));
    ASSERT_TRUE(install.save());
    EXPECT_FALSE(WriteToReceiptDevice(QStringLiteral("/dev/huiyuan-no-printer"), "x"));
    // With the saved count of 2, each failed copy shows its own box, so two identical messages
    // appear.
    const ReceiptPrintOutcome missing = PrintReceipt(SampleReceipt());
    EXPECT_EQ(missing.copiesFailed, 2);
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("打印出错，请确认是否正确安装打印机！"),
                                           QStringLiteral("打印出错，请确认是否正确安装打印机！")}));
    // The box's details say where it printed, what the system answered and
    // where the device is set.
    QString reason;
    // With a reason pointer, the failure text for the missing device is the system's text for
    // ENOENT, which also appears in the box details below.
    EXPECT_FALSE(WriteToReceiptDevice(QStringLiteral("/dev/huiyuan-no-printer"), "x", &reason));
    EXPECT_EQ(reason, qt_error_string(ENOENT));
    for (const ShownBox& b : prompt.shown)
        EXPECT_EQ(b.details, QStringLiteral("打印设备：/dev/huiyuan-no-printer\n原因：") + qt_error_string(ENOENT) +
                                 QStringLiteral("\n设置位置：") + programDir() +
                                 QStringLiteral("huiyuan.ini 的 [receipt] device\n本次消费已保存，请勿重复结账。"));
}

TEST_F(ReceiptTest, DeviceNameWithoutPathIsARawPrintQueue)
{
    const QString bin = programDir() + QStringLiteral("bin/");
    auto fakeLp = [&](int exitCode) { WriteFakeLp(bin, exitCode); };
    const QByteArray oldPath = qgetenv("PATH");
    // The helper uses ASSERT inside a void function, which only leaves the helper; wrapping it
    // stops the test too when setup fails.
    ASSERT_NO_FATAL_FAILURE(useRawQueue(bin));

    const ReceiptPrintOutcome o = PrintReceipt(SampleReceipt());
    EXPECT_EQ(o.copiesPrinted, 2);
    EXPECT_TRUE(prompt.shown.isEmpty());
    QFile args(bin + QStringLiteral("args"));
    EXPECT_TRUE(args.open(QIODevice::ReadOnly));
    // A device value without a path is sent as a raw job to the named queue with lp.
    EXPECT_EQ(args.readAll(), QByteArray("-d\nreceipt58\n-o\nraw\n"));
    QFile data(bin + QStringLiteral("data"));
    EXPECT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray one = Golden("receipt_port.bin");
    EXPECT_EQ(data.readAll().toHex().toStdString(), (one + one).toHex().toStdString());

    // A queue that refuses the job is a failed copy, not a printed one; the
    // print system's report on the queue says why in the shop's words.
    fakeLp(1);
    // Once lp fails, the print system's answer for the queue is turned into the shop's reason
    // text, with lp's standard error in parentheses.
    FakePrintSystem ps;
    ps.queues.insert(QStringLiteral("receipt58"),
                     FakePrintSystem::Answered(0x0406, QStringLiteral("The printer or class does not exist.")));
    const ReceiptPrintOutcome refused = PrintReceipt(SampleReceipt());
    // PATH is restored right after the call, so the next step starts from the original value.
    qputenv("PATH", oldPath);
    EXPECT_EQ(refused.copiesPrinted, 0);
    EXPECT_EQ(refused.copiesFailed, 2);
    EXPECT_EQ(prompt.texts().size(), 2);
    for (const ShownBox& b : prompt.shown)
        EXPECT_EQ(b.details, QStringLiteral("打印队列：receipt58\n原因：找不到打印机（lp: The printer or class does not exist.）\n"
                                            "设置位置：") +
                                 programDir() + QStringLiteral("huiyuan.ini 的 [receipt] device\n本次消费已保存，请勿重复结账。"));

    // No spooler at all: the queue and why lp could not run.
    prompt.clear();
    // PATH is replaced, not extended, with a folder that does not exist, so no lp can be found at
    // all.
    qputenv("PATH", bin.toLocal8Bit() + "missing");
    const ReceiptPrintOutcome noSpooler = PrintReceipt(SampleReceipt());
    qputenv("PATH", oldPath);
    EXPECT_EQ(noSpooler.copiesFailed, 2);
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_TRUE(prompt.shown[0].details.startsWith(QStringLiteral("打印队列：receipt58\n原因：无法运行打印命令lp（lp: ")))
        << prompt.shown[0].details.toStdString();
}

// A stopped queue (out of paper, unplugged) takes the job and holds it: each
// copy says that the printer is paused and the receipt waits in its queue.
TEST_F(ReceiptTest, StoppedQueueHoldsTheReceiptAndSaysSo)
{
    const QByteArray oldPath = qgetenv("PATH");
    ASSERT_NO_FATAL_FAILURE(useRawQueue(programDir() + QStringLiteral("bin/")));
    FakePrintSystem ps;
    // Out of paper, as the print system reports it.
    ps.queues.insert(QStringLiteral("receipt58"),
                     FakePrintSystem::Known({
                         {QStringLiteral("printer-state"), QStringLiteral("5")},
                         {QStringLiteral("printer-state-reasons"), QStringLiteral("paused,media-empty-error")},
                         {QStringLiteral("printer-is-accepting-jobs"), QStringLiteral("true")},
                     }));
    // Even though lp accepted both jobs, the paused state counts each copy as failed, and the
    // details give the reasons in words followed by the raw attributes.
    const ReceiptPrintOutcome o = PrintReceipt(SampleReceipt());
    qputenv("PATH", oldPath);
    EXPECT_EQ(o.copiesPrinted, 0);
    EXPECT_EQ(o.copiesFailed, 2);
    ASSERT_EQ(prompt.shown.size(), 2);
    for (const ShownBox& b : prompt.shown) {
        EXPECT_EQ(b.text, QStringLiteral("打印出错，请确认是否正确安装打印机！"));
        EXPECT_EQ(b.details,
                  QStringLiteral("打印队列：receipt58\n原因：打印机已暂停，打印内容在打印队列中等待；打印机缺纸"
                                 "（printer-state=5; printer-state-reasons=paused,media-empty-error）\n设置位置：") +
                      programDir() + QStringLiteral("huiyuan.ini 的 [receipt] device\n本次消费已保存，请勿重复结账。"));
    }
}

TEST_F(ReceiptTest, ReportCopiesGoToTheRegisteredPrinter)
{
    // Mode "1" sends the memo text to the report printer instead of the port.
    ASSERT_TRUE(SampleSettings(QStringLiteral("1"), QStringLiteral("1")).save(programDir()));
    QStringList printed;
    // The registered callback receives the memo text and returns true, so the copy counts as
    // printed.
    SetReceiptReportPrinter([&](const QString& memo) { printed << memo; return true; });
    EXPECT_EQ(PrintReceipt(SampleReceipt()).copiesPrinted, 1);
    // Clearing the callback leaves no report printer, which the next call must treat as a failure.
    SetReceiptReportPrinter(nullptr);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.first(), ReceiptMemoText(SampleReceipt(), SampleSettings()));
    // With no report printer registered the copy fails with the printer message.
    EXPECT_EQ(PrintReceipt(SampleReceipt()).copiesFailed, 1);
    EXPECT_EQ(prompt.texts().size(), 1);
    // With no device involved, the details contain only the reason and the stored note.
    EXPECT_EQ(prompt.shown.value(0).details, QStringLiteral("原因：没有可用的报表打印机\n本次消费已保存，请勿重复结账。"));
}
