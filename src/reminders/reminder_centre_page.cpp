#include "reminders/reminder_centre_page.h"

TFrmSJTX::TFrmSJTX(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmSJTX"));
}
