#pragma once
#include "widgets/tmain_page.h"

// Reminder centre.
class TFrmSJTX : public Tmain {
    Q_OBJECT
public:
    TFrmSJTX(QWidget* owner, QWidget* host);
};
