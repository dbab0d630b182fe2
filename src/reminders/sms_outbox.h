#pragma once
// The SMS outbox (sms_temp): its rows, the views of the outbox, and the
// statements of the outbox form. Each write stands alone and is committed at
// once; a sending run records every row's result as soon as it is known.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "reminders/sms_gateway.h"

class TDataModule5;

struct OutboxRow {
    qint64 id = 0;
    bool ifsend = false;
    QString hyid;
    QString hyname;
    QString hyphone;
    QString smsnr;
    QString errmsg;
    qint64 strle = 0;
};

// "所有短信", "发送成功", "发送失败", "等待发送".
enum class OutboxView { All, Sent, Failed, Waiting };

// The rows of a view in display order (by id). *ok false when the read failed
// (then the list is empty).
QList<OutboxRow> LoadOutbox(OutboxView view, bool* ok = nullptr, TDataModule5* dm = nullptr);
// One row read fresh; false when it is gone or the read failed.
bool ReadOutboxRow(qint64 id, OutboxRow* row, TDataModule5* dm = nullptr);

// The state of a new row: ticked, waiting.
inline constexpr qint64 kOutboxWaiting = 99;

// The functions below return the error text, empty on success.
QString AddOutboxRow(const QString& hyid, const QString& hyname, const QString& phone, const QString& text,
                     TDataModule5* dm = nullptr);
// "修改": the number and the text typed for a row as this counter read it
// (loaded). Only what differs from loaded is written; a field that another
// counter changed meanwhile is refused, and a row gone meanwhile fails.
QString UpdateOutboxText(const OutboxRow& loaded, const QString& phone, const QString& text);
// Stores the cells edited in the grid (the tick, card, name, number, text):
// those where edited differs from loaded, under the same rule.
QString StoreOutboxEdits(const OutboxRow& loaded, const OutboxRow& edited);
// Deletes one message; the error text, "该短信已不存在" when another counter
// deleted it meanwhile.
QString DeleteOutboxRow(qint64 id, TDataModule5* dm = nullptr);
// A message the gateway answered for: its state, message and no tick. The
// message is paid for, so another counter's long write is waited out as a
// write after a payment is (LockWait::AfterPayment). A row deleted meanwhile
// fails ("该短信已不存在", *gone set): the answer is then recorded nowhere.
QString RecordSendResult(qint64 id, qint64 strle, const QString& errmsg, TDataModule5* dm = nullptr,
                         bool* gone = nullptr);

// --- the sending run ---------------------------------------------------------------

// A row taken for sending by one run: unticked, its errmsg holding this
// claim's marker, so that no other run (at this counter or another) sends it
// too. A run that ends without an answer (a crash) leaves the row unticked
// with the marker: it is not sent again until the operator ticks it.
struct OutboxClaim {
    qint64 id = 0;
    QString marker;       // written into errmsg by the claim, unique to it
    QVariant errmsgBefore;  // errmsg as it was, put back when the call fails
    QString hyphone;      // the number and text as they were claimed
    QString smsnr;
};
// The errmsg of a claimed row starts with this text.
QString OutboxClaimText();
// Reads row id fresh and, when it is ticked, claims it, in one transaction.
// *claimed false when the row is gone or not ticked (another run has it).
// Returns the error text, empty on success.
QString ClaimOutboxRow(qint64 id, OutboxClaim* claim, bool* claimed, TDataModule5* dm = nullptr);
// After a failed call: the row ticked again with its earlier errmsg, unless
// the claim is no longer this one's.
QString ReleaseOutboxClaim(const OutboxClaim& claim, TDataModule5* dm = nullptr);

// What a run tells its form as it goes.
struct OutboxRunHooks {
    std::function<void()> beforeRow;            // before each row is read
    std::function<void(int done)> afterRow;     // rows done so far, counting unticked ones
    std::function<void(SmsFailure)> callFailed; // a call failed: the row is ticked again
    std::function<void(const QString&)> storeFailed;  // a statement failed
};
// A message the gateway accepted whose answer could not be recorded: its row
// still holds the claim, unticked, and must not be sent again; or another
// counter deleted the row during the call, and nothing records the message.
struct UnrecordedAnswer {
    OutboxClaim claim;
    qint64 strle = 0;
    QString errmsg;  // the answer's message
    QString error;   // why it was not recorded
    bool gone = false;  // the row was deleted meanwhile
};
// What the operator is told about it.
QString UnrecordedAnswerText(const UnrecordedAnswer& u);

// Sends the ticked rows among ids, in their order: each row is claimed, sent,
// and its answer recorded and committed before the next. An answer that
// cannot be recorded stops the run: it is returned, and no later row is sent.
std::optional<UnrecordedAnswer> SendOutboxRows(const QList<qint64>& ids, const SmsGatewayClient& client,
                                               const SmsGatewayAccount& account, const OutboxRunHooks& hooks,
                                               TDataModule5* dm = nullptr);

// sms_pz into SmsUserId, SmsPassword, SmsBizType; an absent row keeps them.
void LoadSmsAccount(TDataModule5* dm = nullptr);
