/*
 * Implements Prompt with QMessageBox and FileDialogs with QFileDialog. Each call runs the modal
 * box or chooser, then calls ReturnKeyboard on the window it was shown over once the box or
 * chooser has closed. InstallRealPrompts registers function-local statics, so the installed
 * objects live until the program ends, and repeated calls install the same two instances.
 */
#include "widgets/message_box_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/file_dialogs.h"
#include "app/prompt.h"
#include "widgets/form_placement.h"

namespace {
class MessageBoxPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget* parent, const QString& title, const QString& text, PromptIcon icon,
                     PromptButtons buttons, PromptAnswer defaultAnswer) override
    {
        // An empty details string means exec adds no detail section.
        return askWithDetails(parent, title, text, QString(), icon, buttons, defaultAnswer);
    }
    PromptAnswer askWithDetails(QWidget* parent, const QString& title, const QString& text, const QString& details,
                                PromptIcon icon, PromptButtons buttons, PromptAnswer defaultAnswer) override
    {
        // Without a parent, the box is owned by the active window, and that window is also the one
        // that gets the keyboard back.
        QWidget* owner = parent ? parent : QApplication::activeWindow();
        const PromptAnswer answer = exec(owner, title, text, details, icon, buttons, defaultAnswer);
        // The keyboard goes back to the window the box was shown over.
        ReturnKeyboard(owner);
        return answer;
    }
    void beep() override { QApplication::beep(); }

private:
    static PromptAnswer exec(QWidget* owner, const QString& title, const QString& text, const QString& details,
                             PromptIcon icon, PromptButtons buttons, PromptAnswer defaultAnswer)
    {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        box.setText(text);
        // setDetailedText is called only for non-empty details, because any detailed text adds a
        // "Show Details" button.
        if (!details.isEmpty())
            box.setDetailedText(details);
        switch (icon) {
        case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
        case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
        }
        QMessageBox::StandardButtons sb;
        switch (buttons) {
        case PromptButtons::Ok: sb = QMessageBox::Ok; break;
        case PromptButtons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
        case PromptButtons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
        case PromptButtons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        // Each buttons value sets exactly one set of standard buttons, so the box never appears
        // without buttons.
        box.setStandardButtons(sb);
        box.setDefaultButton(toButton(defaultAnswer));
        switch (box.exec()) {
        case QMessageBox::Ok: return PromptAnswer::Ok;
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        default:
            // Escape or the close button returns a value that is not Ok, Yes or No. A Yes/No box
            // has no Cancel button, so that counts as No; for any other set it counts as Cancel,
            // even for an OK-only box.
            return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
        }
    }
    static QMessageBox::StandardButton toButton(PromptAnswer a)
    {
        switch (a) {
        case PromptAnswer::Ok: return QMessageBox::Ok;
        case PromptAnswer::Cancel: return QMessageBox::Cancel;
        case PromptAnswer::Yes: return QMessageBox::Yes;
        case PromptAnswer::No: return QMessageBox::No;
        }
        // Reached only for a value outside the four enumerators.
        return QMessageBox::Ok;
    }
};

class RealFileDialogs : public FileDialogs {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        // The dialog call is evaluated as an argument, so the keyboard is handed back after the
        // chooser has closed.
        return handBack(parent, QFileDialog::getOpenFileName(parent, caption, dir, filter));
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return handBack(parent, QFileDialog::getSaveFileName(parent, caption, dir, filter));
    }
    QString saveFileOwnQuestion(QWidget* parent, const QString& caption, const QString& proposed,
                                const QString& filter) override
    {
        // The proposed name is passed as the dir argument, so the chooser opens with that file
        // name filled in. DontConfirmOverwrite leaves the overwrite question to the caller.
        return handBack(parent, QFileDialog::getSaveFileName(parent, caption, proposed, filter, nullptr,
                                                             QFileDialog::DontConfirmOverwrite));
    }
    QString folder(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return handBack(parent, QFileDialog::getExistingDirectory(parent, caption, dir));
    }

private:
    // The keyboard goes back to the window the chooser was opened over.
    static QString handBack(QWidget* parent, const QString& chosen)
    {
        // Without a parent, whichever window is active after the chooser closed gets the keyboard
        // back.
        ReturnKeyboard(parent ? parent : QApplication::activeWindow());
        return chosen;
    }
};
}  // namespace

void InstallRealPrompts()
{
    // Function-local statics are built on the first call and live until the program ends, so the
    // pointers handed over stay valid.
    static MessageBoxPrompt prompt;
    static RealFileDialogs dialogs;
    SetRealPrompt(&prompt);
    SetRealDialogs(&dialogs);
}
