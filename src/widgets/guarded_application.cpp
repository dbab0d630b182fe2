#include "widgets/guarded_application.h"

#include <cstdio>
#include <exception>

#include "app/prompt.h"
#include "data/formats.h"

namespace {
// One box at a time: an exception raised again while the box is up (a paint
// of the same broken widget) is only logged.
bool g_showing = false;

void report(const QString& text)
{
    std::fprintf(stderr, "uncaught in an event handler: %s\n", text.toUtf8().constData());
    if (g_showing)
        return;
    g_showing = true;
    struct Reset {
        ~Reset() { g_showing = false; }
    } reset;
    try {
        ShowMessage(QApplication::activeWindow(), QStringLiteral("错误"), text, PromptIcon::Critical);
    } catch (...) {
        // the box itself failed: the log line above is all that can be said
    }
}
}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString GuardedApplication::EscapedText(const std::exception* e)
{
    if (dynamic_cast<const MoneyRangeError*>(e))
        return MoneyRangeText();
    const QString what = e ? QString::fromUtf8(e->what()) : QString();
    return QStringLiteral("操作失败：") + (what.isEmpty() ? QStringLiteral("未知错误") : what);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(EscapedText(&e));
    } catch (...) {
        report(EscapedText(nullptr));
    }
    return false;
}
