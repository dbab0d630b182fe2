#pragma once
// Base of every form that can be shown embedded in a host panel or as an
// ordinary window.
#include <QWidget>
#include <functional>

class Tmain : public QWidget {
    Q_OBJECT
public:
    // Ordinary (not embedded) window.
    explicit Tmain(QWidget* owner = nullptr);
    // Embedded page: frameless, parented to host and filling it. The caller shows it.
    Tmain(QWidget* owner, QWidget* host);
    ~Tmain() override;

    bool IsEmbedded() const { return m_embedded; }
    QWidget* Host() const { return m_host; }

protected:
    // Key preview: the page sees keys typed into its controls first. Return true
    // to swallow the key.
    virtual bool PreviewKey(QKeyEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watch(QObject* o);
    bool m_embedded = false;
    QWidget* m_host = nullptr;
};

using PageFactory = std::function<Tmain*(QWidget* host)>;

// Destroys the host's current page (with its sub-pages), creates the new one
// embedded in host, makes it current and shows it.
Tmain* ShowEmbeddedPage(QWidget* host, const PageFactory& factory);
// The page a host shows now, or nullptr.
Tmain* CurrentPage(QWidget* host);

template <class Page>
Tmain* ShowEmbeddedPage(QWidget* host)
{
    return ShowEmbeddedPage(host, [](QWidget* h) -> Tmain* { return new Page(nullptr, h); });
}
