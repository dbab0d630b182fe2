/*
 * Tmain is a page that is either its own window or embedded frameless in a host widget's vertical
 * layout. It installs itself as event filter on every widget below it, including those added
 * later, so that a subclass's PreviewKey sees key presses before the controls do. ShowEmbeddedPage
 * keeps one current page per host, deleting the previous page before the factory builds the next,
 * and records the main panel's page in CurrentEmbeddedForm, which the destructor clears.
 */
#include "widgets/tmain_page.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "app/shared_values.h"

Tmain::Tmain(QWidget* owner) : QWidget(owner, Qt::Window) {}

Tmain::Tmain(QWidget* /*owner*/, QWidget* host) : QWidget(host, Qt::Widget), m_embedded(true), m_host(host)
{
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    if (host) {
        auto* lay = qobject_cast<QVBoxLayout*>(host->layout());
        if (!lay) {
            lay = new QVBoxLayout(host);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(0);
        }
        lay->addWidget(this);
    }
}

Tmain::~Tmain()
{
    if (CurrentEmbeddedForm == this)
        CurrentEmbeddedForm = nullptr;
}

bool Tmain::PreviewKey(QKeyEvent*) { return false; }

void Tmain::watch(QObject* o)
{
    if (!o->isWidgetType())
        return;
    o->installEventFilter(this);
    // Children already present when a widget arrives are watched too; non-widget objects and
    // everything below them are skipped.
    for (QObject* c : o->children())
        watch(c);
}

void Tmain::childEvent(QChildEvent* event)
{
    if (event->added() && event->child())
        watch(event->child());
    QWidget::childEvent(event);
}

bool Tmain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        auto* ce = static_cast<QChildEvent*>(event);
        if (ce->child())
            watch(ce->child());
    } else if (event->type() == QEvent::KeyPress && watched != this) {
        // Only keys meant for this page's own controls (not a nested dialog's).
        auto* w = qobject_cast<QWidget*>(watched);
        // Returning true consumes the key, so the control never receives it.
        if (w && w->window() == window() && PreviewKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
QHash<QWidget*, QPointer<Tmain>>& currentPages()
{
    // QPointer turns an entry to null when its page is deleted elsewhere, so CurrentPage returns
    // nullptr rather than a dangling pointer.
    static QHash<QWidget*, QPointer<Tmain>> pages;
    return pages;
}
}  // namespace

Tmain* CurrentPage(QWidget* host) { return currentPages().value(host).data(); }

Tmain* ShowEmbeddedPage(QWidget* host, const PageFactory& factory)
{
    if (Tmain* old = CurrentPage(host)) {
        currentPages().remove(host);
        old->hide();
        delete old;  // takes its own sub-pages with it
    }
    Tmain* page = factory(host);
    currentPages().insert(host, page);
    // Only the main host panel's page is recorded in CurrentEmbeddedForm; pages of other hosts are
    // tracked only in the per-host table.
    if (host == MainHostPanel)
        CurrentEmbeddedForm = page;
    page->show();
    return page;
}
