#pragma once
// A prompt for tests: records every box and answers from a queue (the box's
// default answer when the queue is empty).
#include <QList>
#include <QString>
#include <deque>
#include <functional>

#include "app/prompt.h"
#include "qt_print.h"

struct ShownBox {
    QString title;
    QString text;
    PromptIcon icon;
    PromptButtons buttons;
    QString details;  // the unfoldable details, when the box has any
    PromptAnswer defaultAnswer = PromptAnswer::Ok;  // what Enter on the box as it opens answers
};

class ScriptedPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget* parent, const QString& title, const QString& text, PromptIcon icon,
                     PromptButtons buttons, PromptAnswer defaultAnswer) override;
    PromptAnswer askWithDetails(QWidget* parent, const QString& title, const QString& text, const QString& details,
                                PromptIcon icon, PromptButtons buttons, PromptAnswer defaultAnswer) override;
    void beep() override { ++beeps; }

    // Texts of the boxes shown so far, in order.
    QStringList texts() const;
    bool saw(const QString& text) const { return texts().contains(text); }
    void clear() { shown.clear(); beeps = 0; }

    QList<ShownBox> shown;
    std::deque<PromptAnswer> answers;
    int beeps = 0;
    // Runs while a box is up (after it is recorded, before it is answered): what
    // another counter does while the operator reads the question.
    std::function<void(const ShownBox&)> whileShown;
};
