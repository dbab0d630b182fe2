#pragma once
// The SMS outbox (sms_temp): its rows, the views of the outbox, and the
// statements of the outbox form. Each write stands alone and is committed at
// once; a sending run records every row's result as soon as it is known.
#include <QList>
#include <QString>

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
QString DeleteOutboxRow(qint64 id, TDataModule5* dm = nullptr);
// A message the gateway answered for: its state, message and no tick.
QString RecordSendResult(qint64 id, qint64 strle, const QString& errmsg, TDataModule5* dm = nullptr);

// sms_pz into SmsUserId, SmsPassword, SmsBizType; an absent row keeps them.
void LoadSmsAccount(TDataModule5* dm = nullptr);
