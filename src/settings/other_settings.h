#pragma once
// The settings kept in the one-row tables srtx, mrtx, Njfsz and sms_pz, and the
// clearing of chosen data. Each save and the clearing are one transaction.
#include <QDate>
#include <QString>

struct ReminderSettings {
    bool birthdayOn = true;  // srtx.zt "1"
    int leadDays = 0;        // srtx.srtx; 0 = on the day (read only when birthdayOn)
    bool dailyWindow = true; // mrtx.mrtx 1
};

struct CheckoutSwitches {
    bool found = false;      // Njfsz has a row; without one the page keeps its defaults
    bool xssfct = true;
    bool lijf = true;
    bool sfyxxs = true;
    bool yxxgxfje = true;
};

struct SmsAccount {
    bool found = false;
    QString username;
    QString userpas;
    QString ywdm;
};

struct ClearChoice {
    bool goods = false;           // every sp row
    bool exchangeGoods = false;   // every dhsp row
    bool points = false;          // points and cumulative amounts to 0
    bool consumptions = false;    // xfxx with their xfsp lines, consumptionFrom..consumptionTo
    QDate consumptionFrom, consumptionTo;
    bool exchangeRecords = false; // dhspjl, exchangeFrom..exchangeTo
    QDate exchangeFrom, exchangeTo;
};

namespace OtherSettings {

ReminderSettings LoadReminders();
CheckoutSwitches LoadSwitches();
SmsAccount LoadSmsAccount();

// The display text of a birthday reminder's time for a lead of n days.
QString BirthdayTimeText(int leadDays);

// Each returns an empty text on success, else the database's error or a
// refusal; nothing is written then. shown is what the page showed when it
// opened: another counter may have saved these settings since, so only the
// values changed on the page are written, and a text changed at both is
// refused. A table without its row gets one with every value.
QString SaveReminders(const ReminderSettings& shown, const ReminderSettings& s);
QString SaveSwitches(const CheckoutSwitches& shown, const CheckoutSwitches& s);
QString SaveSmsAccount(const SmsAccount& shown, const SmsAccount& a);
// Runs the ticked steps in their fixed order, all or nothing. A date range covers
// whole days: from the first date's start to the start of the day after the last.
QString ClearData(const ClearChoice& c);

}  // namespace OtherSettings
