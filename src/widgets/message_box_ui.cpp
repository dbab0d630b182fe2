#include "widgets/message_box_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/file_dialogs.h"
#include "app/prompt.h"

namespace {
class MessageBoxPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget* parent, const QString& title, const QString& text, PromptIcon icon,
                     PromptButtons buttons, PromptAnswer defaultAnswer) override
    {
        return askWithDetails(parent, title, text, QString(), icon, buttons, defaultAnswer);
    }
    PromptAnswer askWithDetails(QWidget* parent, const QString& title, const QString& text, const QString& details,
                                PromptIcon icon, PromptButtons buttons, PromptAnswer defaultAnswer) override
    {
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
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
        box.setStandardButtons(sb);
        box.setDefaultButton(toButton(defaultAnswer));
        switch (box.exec()) {
        case QMessageBox::Ok: return PromptAnswer::Ok;
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        default:
            return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
        }
    }
    void beep() override { QApplication::beep(); }

private:
    static QMessageBox::StandardButton toButton(PromptAnswer a)
    {
        switch (a) {
        case PromptAnswer::Ok: return QMessageBox::Ok;
        case PromptAnswer::Cancel: return QMessageBox::Cancel;
        case PromptAnswer::Yes: return QMessageBox::Yes;
        case PromptAnswer::No: return QMessageBox::No;
        }
        return QMessageBox::Ok;
    }
};

class RealFileDialogs : public FileDialogs {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString saveFileOwnQuestion(QWidget* parent, const QString& caption, const QString& proposed,
                                const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, proposed, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString folder(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};
}  // namespace

void InstallRealPrompts()
{
    static MessageBoxPrompt prompt;
    static RealFileDialogs dialogs;
    SetRealPrompt(&prompt);
    SetRealDialogs(&dialogs);
}
