// What the print system says about a job and its queue, in the shop's words
// first and then in its own.
#include <gtest/gtest.h>

#include "app/print_system.h"
#include "fake_print_system.h"
#include "qt_print.h"

namespace {

// PrintQueueTrouble returns empty when the job was taken and the queue is idle or printing, or
// cannot be asked. Otherwise it returns a shop-worded reason followed by the print system's own
// text in full-width brackets.
TEST(PrintQueueTrouble, SaysWhyTheJobDoesNotComeOut)
{
    const QString notAccepting = QStringLiteral("Destination \"receipt58\" is not accepting jobs.");
    const QString missing = QStringLiteral("The printer or class does not exist.");
    // stopped builds a report for a queue in state 5 that still accepts jobs, with the given
    // reasons. printing builds one with no reasons, in state 3 or 4.
    const auto stopped = [](const char* reasons) {
        return FakePrintSystem::Known({{QStringLiteral("printer-state"), QStringLiteral("5")},
                                       {QStringLiteral("printer-state-reasons"), QString::fromLatin1(reasons)},
                                       {QStringLiteral("printer-is-accepting-jobs"), QStringLiteral("true")}});
    };
    const auto printing = [](const char* state) {
        return FakePrintSystem::Known({{QStringLiteral("printer-state"), QString::fromLatin1(state)},
                                       {QStringLiteral("printer-state-reasons"), QStringLiteral("none")},
                                       {QStringLiteral("printer-is-accepting-jobs"), QStringLiteral("true")}});
    };
    // A held job gets this base text. Each recognised reason adds a clause after a full-width
    // semicolon (media-empty-error gives out of paper, offline-report gives not connected). The
    // bracket always repeats the raw state and reasons; paused alone adds no clause.
    const QString held = QStringLiteral("打印机已暂停，打印内容在打印队列中等待");
    struct Case {
        const char* name;
        PrintSystemAnswer job;
        PrintQueueReport queue;
        QString reason;
    };
    // An answer with a status code is explained from that code. For -1, whose message comes from
    // lp, the reason comes from the queue's report instead. With no report either, a general
    // refusal reason wraps lp's text. An empty answer means the job was taken.
    const Case cases[] = {
        // Refused, the status says why.
        {"not accepting jobs", {0x0506, notAccepting}, {},
         QStringLiteral("打印机不接受打印任务（") + notAccepting + QStringLiteral("）")},
        {"no such printer", {0x0406, missing}, {}, QStringLiteral("找不到打印机（") + missing + QStringLiteral("）")},
        {"no print service", {0x0502, QStringLiteral("Connection refused")}, {},
         QStringLiteral("无法连接打印服务（Connection refused）")},
        {"not allowed", {0x0401, QStringLiteral("Forbidden")}, {}, QStringLiteral("没有使用打印机的权限（Forbidden）")},
        // Refused by lp: the queue's report says why.
        {"lp, queue not accepting", {-1, QStringLiteral("lp: ") + notAccepting},
         FakePrintSystem::Known({{QStringLiteral("printer-state"), QStringLiteral("3")},
                                 {QStringLiteral("printer-is-accepting-jobs"), QStringLiteral("false")}}),
         QStringLiteral("打印机不接受打印任务（lp: ") + notAccepting + QStringLiteral("）")},
        {"lp, queue not there", {-1, QStringLiteral("lp: ") + missing}, FakePrintSystem::Answered(0x0406, missing),
         QStringLiteral("找不到打印机（lp: ") + missing + QStringLiteral("）")},
        {"lp, nobody to ask", {-1, QStringLiteral("lp退出码1")}, {},
         QStringLiteral("打印系统没有接受打印任务（lp退出码1）")},
        // Taken and held in a stopped queue.
        {"paused by hand", {}, stopped("paused"), held + QStringLiteral("（printer-state=5; printer-state-reasons=paused）")},
        {"out of paper", {}, stopped("paused,media-empty-error"),
         held + QStringLiteral("；打印机缺纸（printer-state=5; printer-state-reasons=paused,media-empty-error）")},
        {"unplugged", {}, stopped("paused,offline-report"),
         held + QStringLiteral("；打印机没有连接或没有开机（printer-state=5; printer-state-reasons=paused,offline-report）")},
        // Taken and printing.
        {"idle", {}, printing("3"), {}},
        {"processing", {}, printing("4"), {}},
        {"taken, nobody to ask", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is built inside the loop, so each case sees only its own queue report under
        // receipt58.
        FakePrintSystem ps;
        ps.queues.insert(QStringLiteral("receipt58"), c.queue);
        EXPECT_EQ(PrintQueueTrouble(QStringLiteral("receipt58"), c.job), c.reason);
    }
}

}  // namespace
