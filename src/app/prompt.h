#pragma once
// Every message box and confirmation goes through here, so tests can script
// the answers and record what was shown.
#include <QString>

class QWidget;

enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer ask(QWidget* parent, const QString& title, const QString& text, PromptIcon icon,
                             PromptButtons buttons, PromptAnswer defaultAnswer) = 0;
    // The same box with details the operator can unfold below its text (where
    // a failure happened and the system's reason). A prompt that shows no
    // details asks without them.
    virtual PromptAnswer askWithDetails(QWidget* parent, const QString& title, const QString& text,
                                        const QString& details, PromptIcon icon, PromptButtons buttons,
                                        PromptAnswer defaultAnswer)
    {
        (void)details;
        return ask(parent, title, text, icon, buttons, defaultAnswer);
    }
    // A short beep for a dropped key; tests count them.
    virtual void beep() {}
};

// The prompt in use; the real one unless a test installed another.
Prompt& Prompts();
// Installs p (not owned); nullptr restores the real one.
void SetPrompts(Prompt* p);

// Shorthands for the usual boxes.
void ShowMessage(QWidget* parent, const QString& title, const QString& text,
                 PromptIcon icon = PromptIcon::Information);
bool ConfirmOkCancel(QWidget* parent, const QString& title, const QString& text,
                     PromptIcon icon = PromptIcon::Information);
bool ConfirmYesNo(QWidget* parent, const QString& title, const QString& text,
                  PromptIcon icon = PromptIcon::Question);
// The question before stored rows are deleted or cleared: OK/Cancel, opening
// with 取消 focused, so an Enter pressed by habit deletes nothing.
bool ConfirmRemoval(QWidget* parent, const QString& title, const QString& text,
                    PromptIcon icon = PromptIcon::Information);
void Beep();
void SetRealPrompt(Prompt* p);
