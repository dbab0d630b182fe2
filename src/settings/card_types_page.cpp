#include "settings/card_types_page.h"

TFrmHYKSZ::TFrmHYKSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmHYKSZ"));
    setWindowTitle(QStringLiteral("会员卡设置"));
}
