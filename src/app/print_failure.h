#pragma once
// The printer message, shown wherever a print or a receipt did not go out:
// "打印出错，请确认是否正确安装打印机！" in a plain box titled with the
// application's name, with where it was sent and why it failed as details.
#include <QString>

class QWidget;

// "<where>：<name>" and "原因：<reason>" on two lines; when setIn is given, a
// third line "设置位置：<setIn>" says where the operator changes the device.
QString PrintFailureDetails(const QString& where, const QString& name, const QString& reason,
                            const QString& setIn = QString());
// A reason in the shop's words, then the system's own text in brackets when
// it gave one: "打印机不接受打印任务（Destination … is not accepting jobs.）".
QString PrintFailureReason(const QString& words, const QString& systemText);
// The line under a failed receipt's details once the consumption is stored,
// so that nobody rings the sale up again.
QString ConsumptionSavedNote();
// details, then note on a line of its own (nothing added for an empty note).
QString WithNote(const QString& details, const QString& note);
void ShowPrintFailure(QWidget* parent, const QString& details);
