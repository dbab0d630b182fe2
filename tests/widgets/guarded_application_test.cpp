// The last guard at the event loop: an exception a handler did not catch is
// shown and the program goes on (the tests run under the program's own
// application object).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <stdexcept>

#include "data/formats.h"
#include "scripted_prompt.h"
#include "widgets/guarded_application.h"

TEST(GuardedApplication, AnEscapedExceptionIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    // A slot run from the event loop, as a timer's or a queued signal's is. (A
    // click would do as well, but unwinding through Qt's mouse handling leaves
    // a little of Qt's memory behind, which the leak checker reports.)
    QObject receiver;
    int calls = 0;
    std::function<void()> fault;
    const auto runSlot = [&] {
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                ++calls;
                if (fault)
                    fault();
            },
            Qt::QueuedConnection);
        QCoreApplication::processEvents();
    };
    struct Case {
        const char* what;
        std::function<void()> fault;
        QString shown;
    } const cases[] = {
        {"a value out of the money range", [] { (void)(Money::max() + Money::fromUnits(1)); }, MoneyRangeText()},
        {"any other error", [] { throw std::runtime_error("磁盘已满"); }, QStringLiteral("操作失败：磁盘已满")},
        {"something that is no std::exception", [] { throw 42; }, QStringLiteral("操作失败：未知错误")},
    };
    for (const Case& c : cases) {
        prompt.clear();
        fault = c.fault;
        runSlot();
        ASSERT_EQ(prompt.shown.size(), 1) << c.what;
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误")) << c.what;
        EXPECT_EQ(prompt.shown[0].text, c.shown) << c.what;
    }
    // Still running: the next call is handled as usual.
    prompt.clear();
    fault = nullptr;
    runSlot();
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(prompt.shown.isEmpty());
    SetPrompts(nullptr);
}
