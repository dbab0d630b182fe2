/*
 * Keeps the SMS outbox in the sms_temp table and runs the sending of its rows. Every write goes
 * through Dm(dm), which falls back to the program's DataModule5 when no connection is given, and
 * most go through Attempt, which turns a thrown std::exception into the returned error text. A
 * sending run claims a row by unticking it and writing a unique marker into errmsg, calls the
 * gateway, then either records the answer or, when the call fails, releases the claim. Each claim
 * and each recorded answer is committed in its own transaction before the next row is touched.
 */
#include "reminders/sms_outbox.h"

#include <QAtomicInteger>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVariant>
#include <exception>

#include "data/catalogue_save.h"
#include "data/data_module.h"
#include "data/row_write.h"
#include "reminders/reminder_model.h"

namespace {
TDataModule5* Dm(TDataModule5* dm) { return dm ? dm : DataModule5; }

// The column order here is the order FromQuery reads by position, so the two must change together.
const char* const kColumns = "SELECT id, ifsend, hyid, hyname, hyphone, smsnr, errmsg, strle FROM sms_temp";

OutboxRow FromQuery(const QSqlQuery& q)
{
    OutboxRow r;
    r.id = q.value(0).toLongLong();
    // Any non-zero ifsend counts as ticked, the same rule the grid uses.
    r.ifsend = q.value(1).toLongLong() != 0;
    r.hyid = q.value(2).toString();
    r.hyname = q.value(3).toString();
    r.hyphone = q.value(4).toString();
    r.smsnr = q.value(5).toString();
    r.errmsg = q.value(6).toString();
    r.strle = q.value(7).toLongLong();
    return r;
}

// Runs f and returns an empty string on success, or the what() text of a std::exception thrown
// inside it; that is how every "error text, empty on success" function below gets its result.
template <class F>
QString Attempt(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
}  // namespace

QList<OutboxRow> LoadOutbox(OutboxView view, bool* ok, TDataModule5* dm)
{
    QString sql = QLatin1String(kColumns);
    // strle holds the state: 0 is sent, any negative code is failed, and 99 (kOutboxWaiting) is
    // waiting; All adds no WHERE clause.
    switch (view) {
    case OutboxView::All: break;
    case OutboxView::Sent: sql += QStringLiteral(" WHERE strle = 0"); break;
    case OutboxView::Failed: sql += QStringLiteral(" WHERE strle < 0"); break;
    case OutboxView::Waiting: sql += QStringLiteral(" WHERE strle = 99"); break;
    }
    sql += QStringLiteral(" ORDER BY id");
    QList<OutboxRow> rows;
    QSqlQuery q;
    // With no connection the query never runs, stays inactive, and the call reports *ok false with
    // an empty list.
    if (Dm(dm))
        Dm(dm)->OpenSql(sql, {}, q);
    if (ok)
        *ok = q.isActive();
    while (q.isActive() && q.next())
        rows.append(FromQuery(q));
    return rows;
}

bool ReadOutboxRow(qint64 id, OutboxRow* row, TDataModule5* dm)
{
    QSqlQuery q;
    // Unlike LoadOutbox, this call goes straight to Dm(dm) with no null check.
    Dm(dm)->OpenSql(QLatin1String(kColumns) + QStringLiteral(" WHERE id = ?"), {id}, q);
    if (!q.isActive() || !q.next())
        return false;
    *row = FromQuery(q);
    return true;
}

QString AddOutboxRow(const QString& hyid, const QString& hyname, const QString& phone, const QString& text,
                     TDataModule5* dm)
{
    // Never NULL: a typed number has an empty card and name.
    return Attempt([&] {
        // A new row starts ticked (ifsend 1), with an empty errmsg and strle kOutboxWaiting (99),
        // so it shows under the Waiting view.
        Dm(dm)->Exec(QStringLiteral("INSERT INTO sms_temp (ifsend, hyid, hyname, hyphone, smsnr, errmsg, strle) "
                                    "VALUES (1, ?, ?, ?, ?, '', ?)"),
                     {hyid.isNull() ? QStringLiteral("") : hyid, hyname.isNull() ? QStringLiteral("") : hyname,
                      phone, text, kOutboxWaiting});
    });
}

namespace {
QString OutboxGoneText() { return GoneText(QStringLiteral("该短信")); }

// Each FieldEdit carries the column, its label, the loaded value, the new value and whether it
// changed; the whole update runs in one transaction, and the message of the SaveResult is
// returned.
QString SaveOutboxFields(qint64 id, const QList<FieldEdit>& edits)
{
    const SaveResult r =
        SaveInTransaction([&] {
            UpdateChangedFields("sms_temp", "id", id, edits, OutboxGoneText());
            return QString();
        });
    return r.message;
}
}  // namespace

QString UpdateOutboxText(const OutboxRow& loaded, const QString& phone, const QString& text)
{
    return SaveOutboxFields(loaded.id, {{"hyphone", QStringLiteral("会员手机"), loaded.hyphone, phone, phone != loaded.hyphone},
                                        {"smsnr", QStringLiteral("发送内容"), loaded.smsnr, text, text != loaded.smsnr}});
}

QString StoreOutboxEdits(const OutboxRow& loaded, const OutboxRow& edited)
{
    return SaveOutboxFields(
        loaded.id,
        // The tick as the grid reads it: anything but 0 (NULL is 0) is ticked.
        {{"ifsend", QStringLiteral("选择"), loaded.ifsend ? 1 : 0, edited.ifsend ? 1 : 0, edited.ifsend != loaded.ifsend,
          StoredKind::Flag},
         {"hyid", QStringLiteral("会员编号"), loaded.hyid, edited.hyid, edited.hyid != loaded.hyid},
         {"hyname", QStringLiteral("会员名称"), loaded.hyname, edited.hyname, edited.hyname != loaded.hyname},
         {"hyphone", QStringLiteral("会员手机"), loaded.hyphone, edited.hyphone, edited.hyphone != loaded.hyphone},
         {"smsnr", QStringLiteral("发送内容"), loaded.smsnr, edited.smsnr, edited.smsnr != loaded.smsnr}});
}

QString DeleteOutboxRow(qint64 id, TDataModule5* dm)
{
    return Attempt([&] {
        // On the given connection (ExecOnRow knows only the program's own): a row
        // another counter deleted meanwhile is a failure, not a success.
        if (Dm(dm)->Exec(QStringLiteral("DELETE FROM sms_temp WHERE id=?"), {id}) == 0)
            throw RowGone(OutboxGoneText().toStdString());
    });
}

QString RecordSendResult(qint64 id, qint64 strle, const QString& errmsg, TDataModule5* dm, bool* gone)
{
    if (gone)
        *gone = false;
    return Attempt([&] {
        Transaction t(Dm(dm), LockWait::AfterPayment);
        if (Dm(dm)->Exec(QStringLiteral("UPDATE sms_temp SET strle=?, errmsg=?, ifsend=0 WHERE id=?"),
                         {strle, errmsg, id}) == 0) {
            // Deleted at another counter during the call: the message went out
            // and is paid for, and now no row says so.
            if (gone)
                *gone = true;
            throw RowGone(OutboxGoneText().toStdString());
        }
        t.commit();
    });
}

void LoadSmsAccount(TDataModule5* dm)
{
    QSqlQuery q;
    if (!Dm(dm))
        return;
    Dm(dm)->OpenSql(QStringLiteral("SELECT username, userpas, ywdm FROM sms_pz"), {}, q);
    // Only the first sms_pz row is read; with no row, or a failed read, the three globals keep
    // their earlier values.
    if (!q.isActive() || !q.next())
        return;
    SmsUserId = q.value(0).toString();
    SmsPassword = q.value(1).toString();
    SmsBizType = q.value(2).toString();
}

QString OutboxClaimText() { return QStringLiteral("正在发送，未收到网关应答"); }

namespace {
// A marker no other claim has: a number drawn once for this program, and a
// count of its claims.
QString NewClaimMarker()
{
    static const quint32 program = QRandomGenerator::system()->generate();
    static QAtomicInteger<quint32> claims;
    // The program number is padded to 8 hex digits and the count goes up on each claim, from any
    // thread. For example, program 0x1f and the third claim give " #0000001f-3" after the claim
    // text.
    return OutboxClaimText() + QStringLiteral(" #%1-%2").arg(program, 8, 16, QLatin1Char('0')).arg(++claims);
}
}  // namespace

QString ClaimOutboxRow(qint64 id, OutboxClaim* claim, bool* claimed, TDataModule5* dm)
{
    *claimed = false;
    // An unticked row takes no write lock; a ticked one is read again under it.
    const QVariant tick = Dm(dm)->Scalar(QStringLiteral("SELECT ifsend FROM sms_temp WHERE id = ?"), {id});
    // An invalid tick, meaning the row is missing or the read failed, does not return here; it
    // falls through to the locked read, which settles it.
    if (tick.isValid() && tick.toLongLong() == 0)
        return {};
    return Attempt([&] {
        Transaction t(Dm(dm));
        bool ticked = false;
        OutboxClaim c;
        Dm(dm)->ForEachRow(QStringLiteral("SELECT ifsend, hyphone, smsnr, errmsg FROM sms_temp WHERE id = ?"), {id},
                           [&](const QSqlQuery& q) {
                               ticked = q.value(0).toLongLong() != 0;
                               c.hyphone = q.value(1).toString();
                               c.smsnr = q.value(2).toString();
                               c.errmsgBefore = q.value(3);
                           });
        if (!ticked)
            return;  // gone, or not ticked (any more)
        c.id = id;
        c.marker = NewClaimMarker();
        // The "ifsend<>0" condition makes the claim conditional: a run that ticked off the row
        // between the read and this write leaves 0 rows touched. The transaction is then left
        // without commit, and *claimed stays false.
        if (Dm(dm)->Exec(QStringLiteral("UPDATE sms_temp SET ifsend=0, errmsg=? WHERE id=? AND ifsend<>0"),
                         {c.marker, id}) != 1)
            return;
        t.commit();
        *claim = c;
        *claimed = true;
    });
}

QString ReleaseOutboxClaim(const OutboxClaim& claim, TDataModule5* dm)
{
    return Attempt([&] {
        // Matching on the marker means a row whose errmsg has since been replaced, by a recorded
        // answer or an edit, is left alone.
        Dm(dm)->Exec(QStringLiteral("UPDATE sms_temp SET ifsend=1, errmsg=? WHERE id=? AND errmsg=?"),
                     {claim.errmsgBefore, claim.id, claim.marker});
    });
}

QString UnrecordedAnswerText(const UnrecordedAnswer& u)
{
    const QString text = QStringLiteral("短信已由网关接收，但网关应答未能保存：") + u.error +
                         QStringLiteral("\n会员手机：") + u.claim.hyphone + QStringLiteral("\n发送内容：") +
                         u.claim.smsnr + QStringLiteral("\n网关应答：") + QString::number(u.strle) +
                         QLatin1Char(' ') + u.errmsg;
    // When the row was deleted, no errmsg shows the marker any more, so the text names the marker
    // as the only trace of the message.
    if (u.gone)
        return text + QStringLiteral("\n该短信（“") + u.claim.marker +
               QStringLiteral("”）已被删除，发件箱中不再有它的记录，但它已发送。发送已停止。");
    return text + QStringLiteral("\n该短信仍显示“") + u.claim.marker +
           QStringLiteral("”，它已发送，请勿再次勾选发送。发送已停止。");
}

std::optional<UnrecordedAnswer> SendOutboxRows(const QList<qint64>& ids, const SmsGatewayClient& client,
                                               const SmsGatewayAccount& account, const OutboxRunHooks& hooks,
                                               TDataModule5* dm)
{
    // An empty error means the statement succeeded, so only real failures reach the hook.
    const auto storeFailed = [&](const QString& error) {
        if (!error.isEmpty() && hooks.storeFailed)
            hooks.storeFailed(error);
    };
    int done = 0;
    for (qint64 id : ids) {
        if (hooks.beforeRow)
            hooks.beforeRow();
        OutboxClaim claim;
        bool claimed = false;
        const QString error = ClaimOutboxRow(id, &claim, &claimed, dm);
        storeFailed(error);
        // A claim error or an unclaimed row skips the gateway call, but the row still counts
        // toward done below.
        if (error.isEmpty() && claimed) {
            const auto r = client.SendEx(account, claim.smsnr, claim.hyphone);
            if (r.ok()) {
                // Committed at once: a delivered message must never be rolled back and re-sent.
                UnrecordedAnswer u{claim, ParseWholeNumber(r.reply.resultText), r.reply.message, {}};
                // RecordSendResult fills u.gone itself, so a deleted row and a failed write reach
                // the caller through the same UnrecordedAnswer.
                u.error = RecordSendResult(id, u.strle, u.errmsg, dm, &u.gone);
                if (!u.error.isEmpty())
                    return u;  // the message is recorded nowhere as sent: stop, so the operator hears of it now
            } else {
                // Ticked again before the message is shown: no write waits on the operator.
                const QString released = ReleaseOutboxClaim(claim, dm);
                if (hooks.callFailed)
                    hooks.callFailed(r.failure);
                // The release error is reported only after callFailed, so the form hears first
                // that the call failed.
                storeFailed(released);
            }
        }
        if (hooks.afterRow)
            hooks.afterRow(++done);
    }
    // Reached only when every answer that came back was recorded; failed calls and store errors
    // were already reported through the hooks.
    return std::nullopt;
}
