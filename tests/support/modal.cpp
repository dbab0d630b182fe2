/*
 * Waits for a new modal widget by polling every 10 ms and passes it once to the callback. If none
 * appears within the timeout, the test fails.
 */
#include "modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {
void poll(std::shared_ptr<std::function<void(QWidget*)>> fn, QPointer<QWidget> before, QElapsedTimer clock,
          int timeoutMs)
{
    QWidget* w = QApplication::activeModalWidget();
    // The dialog that was already modal at call time is not counted.
    if (w && w != before) {
        (*fn)(w);
        return;
    }
    if (clock.elapsed() > timeoutMs) {
        ADD_FAILURE() << "no modal dialog appeared";
        return;
    }
    QTimer::singleShot(10, [=] { poll(fn, before, clock, timeoutMs); });
}
}  // namespace

void WorkModal(std::function<void(QWidget*)> fn, int timeoutMs)
{
    // Each rescheduled timer copies only this pointer, so the callback itself is never duplicated.
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(fn));
    // A QPointer becomes null if that earlier dialog is destroyed, so the comparison never uses a
    // dangling pointer.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, [=] { poll(shared, before, clock, timeoutMs); });
}
