#pragma once
#include "widgets/tmain_page.h"

class TFrmSPSZ : public Tmain {
    Q_OBJECT
public:
    TFrmSPSZ(QWidget* owner, QWidget* host);
};
