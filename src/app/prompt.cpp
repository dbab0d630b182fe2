/*
 * Routes every message box through one Prompt chosen at call time: one installed with SetPrompts
 * wins, then the one registered with SetRealPrompt, then a silent prompt. The shorthands fix the
 * buttons and the default answer, and turn the reply into a bool.
 */
#include "app/prompt.h"

namespace {
Prompt* g_real = nullptr;
Prompt* g_current = nullptr;
}  // namespace

// The widget implementation registers itself at start-up (see shell); core code
// that runs without one (tools, some tests) falls back to a silent prompt.
class SilentPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget*, const QString&, const QString&, PromptIcon, PromptButtons,
                     PromptAnswer defaultAnswer) override
    {
        // Shows nothing, so each shorthand's default decides: ConfirmOkCancel yields true and
        // ConfirmYesNo yields true.
        return defaultAnswer;
    }
};

void SetRealPrompt(Prompt* p) { g_real = p; }

Prompt& Prompts()
{
    // Built on the first call and kept for the whole run, so the reference it returns never
    // dangles.
    static SilentPrompt silent;
    if (g_current)
        return *g_current;
    if (g_real)
        return *g_real;
    return silent;
}

void SetPrompts(Prompt* p) { g_current = p; }

void ShowMessage(QWidget* parent, const QString& title, const QString& text, PromptIcon icon)
{
    Prompts().ask(parent, title, text, icon, PromptButtons::Ok, PromptAnswer::Ok);
}

bool ConfirmOkCancel(QWidget* parent, const QString& title, const QString& text, PromptIcon icon)
{
    return Prompts().ask(parent, title, text, icon, PromptButtons::OkCancel, PromptAnswer::Ok) ==
           PromptAnswer::Ok;
}

bool ConfirmYesNo(QWidget* parent, const QString& title, const QString& text, PromptIcon icon)
{
    return Prompts().ask(parent, title, text, icon, PromptButtons::YesNo, PromptAnswer::Yes) ==
           PromptAnswer::Yes;
}

bool ConfirmRemoval(QWidget* parent, const QString& title, const QString& text, PromptIcon icon)
{
    // Cancel is the default, so a prompt that just returns the default, such as the silent one,
    // makes this false and nothing is removed.
    return Prompts().ask(parent, title, text, icon, PromptButtons::OkCancel, PromptAnswer::Cancel) ==
           PromptAnswer::Ok;
}

void Beep() { Prompts().beep(); }
