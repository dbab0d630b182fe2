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
void ShowPrintFailure(QWidget* parent, const QString& details);
