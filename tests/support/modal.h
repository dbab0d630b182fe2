#pragma once
// Works a modal dialog that the code under test is about to open: a zero-delay
// timer waits for the active modal widget and hands it to fn, which fills it
// and closes it. Call before the statement that opens the dialog.
#include <QString>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

void WorkModal(std::function<void(QWidget* dialog)> fn, int timeoutMs = 5000);

// Finds a child widget by objectName and type; fails the test when missing.
template <class W>
W* Child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no child " << name;
    return w;
}

// A modify dialog or box as a test works it: the field it shows, typing into
// it, and its save.
struct ModifyEditor {
    std::function<QString()> shown;
    std::function<void(const QString&)> type;
    std::function<void()> save;
};

// Presses open, works the modal dialog of type D that opens with work (given
// the dialog's editor), and closes it with close when the work left it open.
template <class D>
void WorkDialog(const std::function<void()>& open, const std::function<ModifyEditor(D*)>& editor,
                const std::function<void(const ModifyEditor&)>& work, const std::function<void(D*)>& close)
{
    bool opened = false;
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<D*>(w);
        ASSERT_NE(d, nullptr);
        opened = true;
        work(editor(d));
        if (d->isVisible())
            close(d);
    });
    open();
    EXPECT_TRUE(opened);
}
