#include "widgets/form_placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget* form, FormPlacement where) : QObject(form), m_where(where) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Our own show (not the window system's): place it before it is drawn.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent())
            CentreWindow(static_cast<QWidget*>(watched), m_where);
        return false;
    }

private:
    FormPlacement m_where;
};

class HandBackOnHide : public QObject {
public:
    explicit HandBackOnHide(QWidget* form) : QObject(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Our own hide (closed, accepted, rejected), not a minimise.
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched == parent()) {
            auto* form = static_cast<QWidget*>(watched);
            // Only when the form had the keyboard (or its box had it and is gone):
            // another window the operator went to keeps it.
            QWidget* active = QApplication::activeWindow();
            if (form->parentWidget() && (!active || active == form))
                ReturnKeyboard(form->parentWidget());
        }
        return false;
    }
};

}  // namespace

void ReturnKeyboard(QWidget* owner)
{
    QWidget* window = owner ? owner->window() : nullptr;
    if (!window)
        return;
    // Once the code that closed the box or form has run: it may close the
    // owner as well, or open the next form, which then keeps the keyboard.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible() || window->isMinimized())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window)
            return;
        // A window the operator went to meanwhile keeps the keyboard.
        QWidget* active = QApplication::activeWindow();
        if (active && active != window && active->isVisible())
            return;
        window->raise();
        window->activateWindow();
    });
}

void HandBackKeyboardOnClose(QWidget* form)
{
    if (form)
        form->installEventFilter(new HandBackOnHide(form));
}

void CentreWindow(QWidget* window, FormPlacement where)
{
    if (!window || !window->isWindow())
        return;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible())
        owner = nullptr;
    QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect around = (where == FormPlacement::OwnerCentre && owner) ? owner->frameGeometry() : area;

    // Before the window is first mapped its frame is unknown: use the size it will have.
    QSize size = window->frameGeometry().size();
    if (size.isEmpty())
        size = window->size();
    QPoint topLeft = around.center() - QRect(QPoint(), size).center();
    // Keep the title bar reachable.
    topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - size.width() + 1)));
    topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - size.height() + 1)));
    window->move(topLeft);
}

void PrepareModalForm(QWidget* form, FormPlacement where)
{
    if (!form)
        return;
    Qt::WindowFlags flags = form->windowFlags();
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint |
               Qt::WindowType_Mask);
    flags |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    const bool visible = form->isVisible();
    form->setWindowFlags(flags);
    if (visible)
        form->show();
    form->installEventFilter(new PlaceOnShow(form, where));
    HandBackKeyboardOnClose(form);
}
