#pragma once
// Rows and key work the member tests share.
#include <memory>

#include <QString>
#include <Qt>

class QWidget;
class TFrmHYGL;

// The level "普通会员" (id 01, rate 0.95) besides the default level 0000.
void AddMemberLevel();
// Three tiers: T1 "存一百送十" kind 1 (yhl 1.1), T2 "消费返现" kind 2 (100 → 10),
// T3 "十次卡" count card (100 yuan → 10 uses).
void AddStoredValueTiers();

// Types text into the named line edit of form as the operator would: the old
// text selected and erased, then the new one key by key. Han characters
// arrive committed by an input method, not as key codes, so they are inserted.
void TypeInto(QWidget* form, const char* name, const QString& text);

// Works the payment dialog that is about to open: records its amount due in
// *due (when given), then presses key (F5 confirms the cash default, F4 cancels).
void AnswerPayment(Qt::Key key, QString* due = nullptr);

// Makes host a window of the main window's page area size, shows the member
// page embedded in it as the main window does, and returns the page; the page
// goes with host.
TFrmHYGL* ShowMemberPage(std::unique_ptr<QWidget>& host);
