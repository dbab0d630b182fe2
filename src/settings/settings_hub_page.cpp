#include "settings/settings_hub_page.h"

TFrmXTSZ::TFrmXTSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmXTSZ"));
}
