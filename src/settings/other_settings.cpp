#include "settings/other_settings.h"

#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include "data/catalogue_save.h"
#include "data/data_module.h"
#include "data/formats.h"
#include "data/row_write.h"

namespace {

// The database's error or a refusal, or "" when the writes were committed.
QString SaveRows(const std::function<QString()>& writes)
{
    const SaveResult r = SaveInTransaction(writes);
    return r.ok() ? QString() : (r.message.isEmpty() ? QStringLiteral("未知错误") : r.message);
}

QString InTransaction(const std::function<void()>& writes)
{
    return SaveRows([&] {
        writes();
        return QString();
    });
}

bool IsOne(const QVariant& v) { return v.toString().trimmed() == QLatin1String("1"); }

int flag(bool on) { return on ? 1 : 0; }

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

QString SaveReminders(const ReminderSettings& shown, const ReminderSettings& s)
{
    // Switched off, the lead is stored as 0.
    const auto lead = [](const ReminderSettings& r) { return r.birthdayOn ? r.leadDays : 0; };
    return SaveRows([&]() -> QString {
        // The ticks as the page reads them: "1" is on, anything else (NULL too) off.
        UpdateSettingsRow(
            "srtx", {EditedField("zt", QStringLiteral("启动生日提前提醒"), shown.birthdayOn ? QStringLiteral("1") : QStringLiteral("0"),
                                 s.birthdayOn ? QStringLiteral("1") : QStringLiteral("0"), StoredKind::FlagOne),
                     EditedField("srtx", QStringLiteral("生日提前天数"), lead(shown), lead(s))});
        UpdateSettingsRow("mrtx", {EditedField("mrtx", QStringLiteral("系统运行时显示每日提醒窗口"), flag(shown.dailyWindow),
                                               flag(s.dailyWindow), StoredKind::FlagOne)});
        // The birthday reminders' time text follows the lead as now stored;
        // switched off, they keep their texts.
        const ReminderSettings stored = LoadReminders();
        if (stored.birthdayOn)
            DataModule5->Exec(QStringLiteral("UPDATE tx SET txsjmc = ? WHERE txfs = 5"), {BirthdayTimeText(stored.leadDays)});
        return {};
    });
}

QString SaveSwitches(const CheckoutSwitches& shown, const CheckoutSwitches& s)
{
    return SaveRows([&] {
        // id 1 is the row the points settings read.
        // The switches as the page reads them: anything but 0 (NULL is 0) is on.
        const auto tick = [](const char* column, const char* caption, bool shownOn, bool on) {
            return EditedField(column, QString::fromUtf8(caption), flag(shownOn), flag(on), StoredKind::Flag);
        };
        UpdateSettingsRow("Njfsz",
                                 {tick("xssfct", "收费确定时显示收费找零窗体", shown.xssfct, s.xssfct),
                                  tick("lijf", "消费时积分剩余金额累计到下次积分", shown.lijf, s.lijf),
                                  tick("sfyxxs", "商品库存为零时允许销售", shown.sfyxxs, s.sfyxxs),
                                  tick("yxxgxfje", "会员增加消费时允许修改消费金额", shown.yxxgxfje, s.yxxgxfje)},
                          {{"id", 1}});
        return QString();
    });
}

QString SaveSmsAccount(const SmsAccount& shown, const SmsAccount& a)
{
    return SaveRows([&] {
        UpdateSettingsRow("sms_pz",
                                 {EditedField("username", QStringLiteral("用户名"), shown.username.trimmed(), a.username.trimmed()),
                                  EditedField("userpas", QStringLiteral("密码"), shown.userpas.trimmed(), a.userpas.trimmed()),
                                  EditedField("ywdm", QStringLiteral("业务代码"), shown.ywdm.trimmed(), a.ywdm.trimmed())});
        return QString();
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
