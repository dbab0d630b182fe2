#pragma once
#include "widgets/tmain_page.h"

class TFrmHYKSZ : public Tmain {
    Q_OBJECT
public:
    TFrmHYKSZ(QWidget* owner, QWidget* host);
};
