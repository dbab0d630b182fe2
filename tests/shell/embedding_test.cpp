// Embedded pages: one per host, replaced pages are destroyed with their sub-pages,
// and a page sees keys typed into its controls first.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/tmain_page.h"

namespace {
// KeyPage is a test page holding one line edit and one empty sub-host widget. Its PreviewKey hook
// records every key it sees, so the tests can check the order of keys and which ones were
// swallowed.
class KeyPage : public Tmain {
public:
    KeyPage(QWidget* owner, QWidget* host) : Tmain(owner, host)
    {
        edit = new QLineEdit(this);
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(edit);
        // subHost is a place inside the page where a nested page can be embedded. The first test
        // uses it to show that replacing the outer page also destroys the page nested in it.
        subHost = new QWidget(this);
        lay->addWidget(subHost);
    }
    QLineEdit* edit;
    QWidget* subHost;
    QList<int> seen;

protected:
    bool PreviewKey(QKeyEvent* e) override
    {
        seen << e->key();
        // Returning true for F2 keeps that key out of the edit, which is why the second test
        // expects the edit's text to stay "ab".
        return e->key() == Qt::Key_F2;  // swallowed by the page
    }
};
}  // namespace

TEST(Embedding, ReplacingAPageDestroysItAndItsSubPages)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    Tmain* first = ShowEmbeddedPage<KeyPage>(&host);
    ASSERT_TRUE(first->IsEmbedded());
    EXPECT_EQ(first->parentWidget(), &host);
    EXPECT_TRUE(first->isVisible());
    // QPointer resets to null when its object is destroyed, so the test can detect that both pages
    // were deleted without touching freed memory.
    QPointer<Tmain> sub = ShowEmbeddedPage<KeyPage>(static_cast<KeyPage*>(first)->subHost);
    QPointer<Tmain> firstGuard = first;

    Tmain* second = ShowEmbeddedPage<KeyPage>(&host);
    EXPECT_TRUE(firstGuard.isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(CurrentPage(&host), second);
    // Searching only direct children proves that the old page was deleted, not merely hidden
    // beside the new one.
    EXPECT_EQ(host.findChildren<Tmain*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(Embedding, PageSeesKeysOfItsControlsFirst)
{
    QWidget host;
    host.show();
    auto* page = static_cast<KeyPage*>(ShowEmbeddedPage<KeyPage>(&host));
    page->edit->setFocus();
    // The keys go to the edit, yet the page's seen list gets them too, and the page sees each key
    // before the edit handles it.
    QTest::keyClicks(page->edit, QStringLiteral("ab"));
    QTest::keyClick(page->edit, Qt::Key_F2);
    EXPECT_EQ(page->seen, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_F2}));
    EXPECT_EQ(page->edit->text(), QStringLiteral("ab"));
}
