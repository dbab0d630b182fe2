#pragma once
#include "widgets/tmain_page.h"

// Settings hub: hosts the settings pages.
class TFrmXTSZ : public Tmain {
    Q_OBJECT
public:
    TFrmXTSZ(QWidget* owner, QWidget* host);
};
