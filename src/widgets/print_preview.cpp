#include "widgets/print_preview.h"

#include <QEvent>
#include <QGuiApplication>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "widgets/form_placement.h"

void ShowPageTop(QPrintPreviewWidget* preview)
{
    if (!preview)
        return;
    preview->setCurrentPage(1);
    auto* view = preview->findChild<QGraphicsView*>();
    if (!view)
        return;
    QScrollBar* v = view->verticalScrollBar();
    v->setValue(v->minimum());
    QScrollBar* h = view->horizontalScrollBar();
    h->setValue((h->minimum() + h->maximum()) / 2);
}

namespace {
// Sets the zoom once the dialog is on screen: the preview lays out its pages
// when shown, and the dialog picks its own zoom there.
class ReadableOnShow : public QObject {
public:
    explicit ReadableOnShow(QPrintPreviewDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show && !m_done) {
            m_done = true;
            QTimer::singleShot(0, m_dialog, [d = m_dialog] {
                auto* preview = d->findChild<QPrintPreviewWidget*>();
                if (!preview)
                    return;
                preview->setZoomFactor(1.0);
                auto* view = preview->findChild<QGraphicsView*>();
                if (view && view->horizontalScrollBar()->maximum() > 0)
                    preview->fitToWidth();
                ShowPageTop(preview);
            });
        }
        return false;
    }

private:
    QPrintPreviewDialog* m_dialog;
    bool m_done = false;
};
}  // namespace

void OpenReadable(QPrintPreviewDialog* dialog)
{
    // The screen's size first: without a window manager to maximise it, the
    // window would keep the small size it has before it is shown.
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        dialog->setGeometry(screen->availableGeometry());
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    new ReadableOnShow(dialog);
    HandBackKeyboardOnClose(dialog);
}
