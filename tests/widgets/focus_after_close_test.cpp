// The real message box and the modal forms hand the keyboard back: after a
// box or a dialog closes, the window it belonged to is active again, with the
// focus where it was. (Some window managers give the focus to no window when
// a dialog closes right behind its own box.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/prompt.h"
#include "widgets/form_placement.h"
#include "widgets/message_box_ui.h"

namespace {

// The real boxes, for one test; the silent prompt again afterwards.
class RealPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPrompts(nullptr);
        InstallRealPrompts();
        main.resize(400, 300);
        mainField = new QLineEdit(&main);
        new QLineEdit(&main);  // a second field, so the focus has somewhere else to go
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        mainField->setFocus();
    }
    void TearDown() override { SetRealPrompt(nullptr); }

    // Runs answer on the next message box, once it is up.
    static void WhenBoxUp(std::function<void(QMessageBox*)> answer)
    {
        QTimer::singleShot(0, [answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                answer(box);
            else
                WhenBoxUp(answer);
        });
    }
    static void WaitForActive(QWidget* w) { QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 1000); }

    QWidget main;
    QLineEdit* mainField = nullptr;
};

TEST_F(RealPromptTest, TheOwnerHasTheKeyboardAfterABoxOrADialogCloses)
{
    struct Case {
        const char* what;
        bool box;          // the dialog shows a box
        bool closeAfter;   // and closes right behind it
    } const cases[] = {
        {"a box over the dialog", true, false},
        {"the dialog closes behind its box", true, true},
        {"the dialog closes without a box", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog(&main);
        PrepareModalForm(&dialog);
        auto* dialogField = new QLineEdit(&dialog);
        new QLineEdit(&dialog);
        bool activeAfterBox = false;
        QWidget* focusAfterBox = nullptr;
        QTimer::singleShot(0, &dialog, [&] {
            WaitForActive(&dialog);
            dialogField->setFocus();
            if (c.box) {
                WhenBoxUp([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
                ShowMessage(&dialog, QStringLiteral("提示"), QStringLiteral("保存成功！"));
                if (!c.closeAfter) {
                    WaitForActive(&dialog);
                    activeAfterBox = QApplication::activeWindow() == &dialog;
                    focusAfterBox = QApplication::focusWidget();
                }
            }
            dialog.accept();
        });
        dialog.exec();
        if (c.box && !c.closeAfter) {
            EXPECT_TRUE(activeAfterBox);
            EXPECT_EQ(focusAfterBox, dialogField);
        }
        WaitForActive(&main);
        EXPECT_EQ(QApplication::activeWindow(), &main);
        EXPECT_EQ(QApplication::focusWidget(), mainField);
    }
}

// A question whose default answer is 取消 opens with 取消 focused: Enter on it
// answers 取消.
TEST_F(RealPromptTest, EnterOnAQuestionGivesItsDefaultAnswer)
{
    for (const PromptAnswer def : {PromptAnswer::Ok, PromptAnswer::Cancel}) {
        QAbstractButton* focused = nullptr;
        QAbstractButton* expected = nullptr;
        WhenBoxUp([&](QMessageBox* box) {
            focused = qobject_cast<QAbstractButton*>(box->focusWidget());
            expected = box->button(def == PromptAnswer::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
        const PromptAnswer answer =
            Prompts().ask(&main, QStringLiteral("提示"), QStringLiteral("是否要删除记录？"), PromptIcon::Information,
                          PromptButtons::OkCancel, def);
        EXPECT_EQ(answer, def);
        EXPECT_NE(focused, nullptr);
        EXPECT_EQ(focused, expected);
    }
}

}  // namespace
