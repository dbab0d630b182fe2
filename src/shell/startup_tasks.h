#pragma once
// What the main window's start-up timer does besides the caption.
#include <QDate>

// Marks stored-value/count and discount cards with an expiry date before today unusable.
void MarkExpiredCards(const QDate& today);
// True when the daily reminder pop-up is switched on (mrtx row reads 1).
bool DailyPopupEnabled();
