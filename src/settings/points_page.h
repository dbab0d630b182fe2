#pragma once
#include "widgets/tmain_page.h"

class TFrmJFSZ : public Tmain {
    Q_OBJECT
public:
    TFrmJFSZ(QWidget* owner, QWidget* host);
};
