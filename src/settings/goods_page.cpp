#include "settings/goods_page.h"

TFrmSPSZ::TFrmSPSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmSPSZ"));
    setWindowTitle(QStringLiteral("商品设置"));
}
