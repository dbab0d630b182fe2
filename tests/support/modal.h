#pragma once
// Works a modal dialog that the code under test is about to open: a zero-delay
// timer waits for the active modal widget and hands it to fn, which fills it
// and closes it. Call before the statement that opens the dialog.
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
