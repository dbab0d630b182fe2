#include "settings/other_settings.h"

#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include "data/catalogue_save.h"
#include "data/data_module.h"
#include "data/formats.h"

namespace {

// srtx, mrtx, Njfsz and sms_pz hold one row. A save updates the row there is
// (all rows, should a file hold more, so whichever is read first agrees) or
// adds the row when the table is empty.
bool HasRow(const QString& table)
{
    return DataModule5->Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong() > 0;
}

// The database's error, or "" when the writes were committed.
QString InTransaction(const std::function<void()>& writes)
{
    const SaveResult r = SaveInTransaction([&] {
        writes();
        return QString();
    });
    return r.ok() ? QString() : (r.message.isEmpty() ? QStringLiteral("未知错误") : r.message);
}

bool IsOne(const QVariant& v) { return v.toString().trimmed() == QLatin1String("1"); }

}  // namespace

namespace OtherSettings {

ReminderSettings LoadReminders()
{
    ReminderSettings s;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT zt, srtx FROM srtx"), {}, q);
    s.birthdayOn = q.isActive() && q.next() && IsOne(q.value(0));
    if (s.birthdayOn)
        s.leadDays = q.value(1).toString().trimmed().toInt();
    QSqlQuery m;
    DataModule5->OpenSql(QStringLiteral("SELECT mrtx FROM mrtx"), {}, m);
    s.dailyWindow = m.isActive() && m.next() && IsOne(m.value(0));
    return s;
}

CheckoutSwitches LoadSwitches()
{
    CheckoutSwitches s;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT xssfct, lijf, sfyxxs, yxxgxfje FROM Njfsz"), {}, q);
    if (q.isActive() && q.next()) {
        s.found = true;
        s.xssfct = q.value(0).toInt() != 0;
        s.lijf = q.value(1).toInt() != 0;
        s.sfyxxs = q.value(2).toInt() != 0;
        s.yxxgxfje = q.value(3).toInt() != 0;
    }
    return s;
}

SmsAccount LoadSmsAccount()
{
    SmsAccount a;
    QSqlQuery q;
    DataModule5->OpenSql(QStringLiteral("SELECT username, userpas, ywdm FROM sms_pz"), {}, q);
    if (q.isActive() && q.next()) {
        a.found = true;
        a.username = q.value(0).toString().trimmed();
        a.userpas = q.value(1).toString().trimmed();
        a.ywdm = q.value(2).toString().trimmed();
    }
    return a;
}

QString BirthdayTimeText(int leadDays)
{
    return leadDays == 0 ? QStringLiteral("生日当天") : QStringLiteral("生日前") + QString::number(leadDays) + QStringLiteral("天");
}

QString SaveReminders(const ReminderSettings& s)
{
    return InTransaction([&] {
        const QString zt = s.birthdayOn ? QStringLiteral("1") : QStringLiteral("0");
        const int lead = s.birthdayOn ? s.leadDays : 0;
        if (HasRow(QStringLiteral("srtx")))
            DataModule5->Exec(QStringLiteral("UPDATE srtx SET zt = ?, srtx = ?"), {zt, lead});
        else
            DataModule5->Exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES (?, ?)"), {zt, lead});
        // Switched off, the birthday reminders keep their texts.
        if (s.birthdayOn)
            DataModule5->Exec(QStringLiteral("UPDATE tx SET txsjmc = ? WHERE txfs = 5"), {BirthdayTimeText(lead)});
        const int daily = s.dailyWindow ? 1 : 0;
        if (HasRow(QStringLiteral("mrtx")))
            DataModule5->Exec(QStringLiteral("UPDATE mrtx SET mrtx = ?"), {daily});
        else
            DataModule5->Exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (?)"), {daily});
    });
}

QString SaveSwitches(const CheckoutSwitches& s)
{
    return InTransaction([&] {
        const QVariantList v{s.xssfct ? 1 : 0, s.lijf ? 1 : 0, s.sfyxxs ? 1 : 0, s.yxxgxfje ? 1 : 0};
        if (HasRow(QStringLiteral("Njfsz")))
            DataModule5->Exec(QStringLiteral("UPDATE Njfsz SET xssfct = ?, lijf = ?, sfyxxs = ?, yxxgxfje = ?"), v);
        else  // id 1 is the row the points settings read
            DataModule5->Exec(
                QStringLiteral("INSERT INTO Njfsz (id, xssfct, lijf, sfyxxs, yxxgxfje) VALUES (1, ?, ?, ?, ?)"), v);
    });
}

QString SaveSmsAccount(const SmsAccount& a)
{
    return InTransaction([&] {
        const QVariantList v{a.username.trimmed(), a.userpas.trimmed(), a.ywdm.trimmed()};
        if (HasRow(QStringLiteral("sms_pz")))
            DataModule5->Exec(QStringLiteral("UPDATE sms_pz SET username = ?, userpas = ?, ywdm = ?"), v);
        else
            DataModule5->Exec(QStringLiteral("INSERT INTO sms_pz (username, userpas, ywdm) VALUES (?, ?, ?)"), v);
    });
}

QString ClearData(const ClearChoice& c)
{
    // The program's longest write: a year of a large shop is a third of a million
    // consumptions with a million goods lines, and every other counter's write
    // waits for its end. Deleting them with the connection's small page cache
    // writes the same index pages out and reads them back again and again; a
    // larger cache for this transaction more than halves the time it holds the
    // write lock.
    const QVariant cache = DataModule5->Scalar(QStringLiteral("PRAGMA cache_size"));
    DataModule5->ExecSql(QStringLiteral("PRAGMA cache_size = -65536"));  // 64 MiB
    struct RestoreCache {
        QVariant size;
        ~RestoreCache()
        {
            if (size.isValid())
                DataModule5->ExecSql(QStringLiteral("PRAGMA cache_size = %1").arg(size.toLongLong()));
        }
    } restoreCache{cache};
    // Dates are bound as yyyy-MM-dd: a stamp "yyyy-MM-dd HH:mm:ss" of the day
    // after the end sorts at or after that text, so it stays.
    return InTransaction([&] {
        if (c.goods)
            DataModule5->Exec(QStringLiteral("DELETE FROM sp"));
        if (c.exchangeGoods)
            DataModule5->Exec(QStringLiteral("DELETE FROM dhsp"));
        if (c.points) {
            DataModule5->Exec(QStringLiteral("UPDATE hyxx SET hyjf = 0, hyje = 0"));
            DataModule5->Exec(QStringLiteral("UPDATE hyzkk SET jf = 0, ljje = 0"));
            DataModule5->Exec(QStringLiteral("UPDATE hyczk SET ljje = 0"));
        }
        if (c.consumptions) {
            const QVariantList range{DateText(c.consumptionFrom), DayAfterText(c.consumptionTo)};
            DataModule5->Exec(QStringLiteral("DELETE FROM xfsp WHERE xfid IN "
                                             "(SELECT TRIM(id) FROM xfxx WHERE xfrq >= ? AND xfrq < ?)"),
                              range);
            DataModule5->Exec(QStringLiteral("DELETE FROM xfxx WHERE xfrq >= ? AND xfrq < ?"), range);
        }
        if (c.exchangeRecords)
            DataModule5->Exec(QStringLiteral("DELETE FROM dhspjl WHERE dhrq >= ? AND dhrq < ?"),
                              {DateText(c.exchangeFrom), DayAfterText(c.exchangeTo)});
    });
}

}  // namespace OtherSettings
