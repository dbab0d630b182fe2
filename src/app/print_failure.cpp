/*
 * Builds the texts of the printer failure message and shows it through the replaceable prompt. The
 * title is made from the SoftName and Ver entries of SoftInfo.
 */
#include "app/print_failure.h"

#include "app/prompt.h"
#include "app/shared_values.h"

QString PrintFailureDetails(const QString& where, const QString& name, const QString& reason, const QString& setIn)
{
    // For example, where 打印机, name A and reason B give "打印机：A", then "原因：B" on the next line.
    QString details = where + QStringLiteral("：") + name + QLatin1Char('\n') + QStringLiteral("原因：") + reason;
    if (!setIn.isEmpty())
        details += QLatin1Char('\n') + QStringLiteral("设置位置：") + setIn;
    return details;
}

QString PrintFailureReason(const QString& words, const QString& systemText)
{
    const QString own = systemText.trimmed();
    return own.isEmpty() ? words : words + QStringLiteral("（") + own + QStringLiteral("）");
}

QString ConsumptionSavedNote() { return QStringLiteral("本次消费已保存，请勿重复结账。"); }

QString WithNote(const QString& details, const QString& note)
{
    if (note.isEmpty())
        return details;
    // Empty details give the note alone, with no leading line break.
    return details.isEmpty() ? note : details + QLatin1Char('\n') + note;
}

void ShowPrintFailure(QWidget* parent, const QString& details)
{
    const QString title =
        ListValue(SoftInfo, QStringLiteral("SoftName")) + QStringLiteral("  ") + ListValue(SoftInfo, QStringLiteral("Ver"));
    Prompts().askWithDetails(parent, title, QStringLiteral("打印出错，请确认是否正确安装打印机！"), details,
                             PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok);
}
