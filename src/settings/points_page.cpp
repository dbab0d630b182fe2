#include "settings/points_page.h"

TFrmJFSZ::TFrmJFSZ(QWidget* owner, QWidget* host) : Tmain(owner, host)
{
    setObjectName(QStringLiteral("TFrmJFSZ"));
    setWindowTitle(QStringLiteral("积分设置"));
}
