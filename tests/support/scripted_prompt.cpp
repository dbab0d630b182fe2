/*
 * Records every box and answers it from a queue. The box is recorded first, whileShown runs next,
 * and only then is an answer taken from the queue.
 */
#include "scripted_prompt.h"

#include <QStringList>

PromptAnswer ScriptedPrompt::ask(QWidget* parent, const QString& title, const QString& text, PromptIcon icon,
                                 PromptButtons buttons, PromptAnswer defaultAnswer)
{
    // The plain question goes through askWithDetails with empty details, so both kinds of box are
    // recorded in the same way.
    return askWithDetails(parent, title, text, QString(), icon, buttons, defaultAnswer);
}

PromptAnswer ScriptedPrompt::askWithDetails(QWidget*, const QString& title, const QString& text,
                                            const QString& details, PromptIcon icon, PromptButtons buttons,
                                            PromptAnswer defaultAnswer)
{
    shown.append({title, text, icon, buttons, details, defaultAnswer});
    if (whileShown)
        whileShown(shown.back());
    // When the queue is empty the box gets its own default answer, so a test that queues nothing
    // gets whatever Enter would give.
    if (answers.empty())
        return defaultAnswer;
    const PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const ShownBox& b : shown)
        out << b.text;
    return out;
}
