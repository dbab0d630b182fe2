/*
 * Checks the reminder rules against fixed dates. A table drives IsDueToday through every timing
 * mode, and the code and text builders and the number and blank helpers are checked on their own.
 * The DueTodayService tests work on the database that DbTest provides: reminders and members are
 * inserted, recompute marks the richtime column of tx for one day, and openDueList and
 * ComputeDueToday read back the marked rows that join to a member. Steps inside a test depend on
 * each other, because each recompute clears the flags left by the run before it.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "app/clock.h"
#include "db_fixture.h"
#include "reminders/due_today.h"
#include "reminders/reminder_model.h"

namespace {

// Dates are read only in the exact yyyy-MM-dd form. Every "today" in the table below is written
// that way, so none of them comes back invalid.
QDate D(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

// The three fields are, in order, "present", "on" and leadDays. On(3) therefore stands for a
// stored setting that is switched on and asks for 3 days of warning.
BirthdaySetting On(int lead) { return BirthdaySetting{true, true, lead}; }

// One row of the table holds the mode number, the stored timing code as text, the day checked, the
// birthday setting and the expected answer. Every row passes a setting, whatever its mode.
struct DueCase {
    int mode;
    const char* code;
    const char* today;
    BirthdaySetting setting;
    bool due;
};

}  // namespace

TEST(ReminderDue, TableOfDatedCases)
{
    // "off" is a stored row whose switch is off. "none" is value-initialised, which the table uses
    // for "no setting row at all".
    const BirthdaySetting off{true, false, 0};
    const BirthdaySetting none{};
    // Birthday rows add the lead days to today and compare month and day. For code "0301" with 1
    // lead day, 2025-02-28 plus 1 day is 03-01, so it is due. In 2024, 02-28 plus 1 day is 02-29,
    // so it is not. Monthly day 31 or 29 has no fallback to the month's last day, so a shorter
    // month simply skips it.
    const DueCase cases[] = {
        // weekly flags, Monday first: 2025-06-15 is a Sunday, 06-16 a Monday
        {2, "0000001", "2025-06-15", none, true},
        {2, "0000001", "2025-06-16", none, false},
        {2, "1000000", "2025-06-15", none, false},
        {2, "1000000", "2025-06-16", none, true},
        {2, " 0010000 ", "2025-06-18", none, true},   // Wednesday, blanks trimmed
        {2, "0000000", "2025-06-18", none, false},    // no day ticked: never due
        {2, "001000", "2025-06-18", none, false},     // not seven flags: unreadable
        {2, "00100000", "2025-06-18", none, false},
        // monthly: day 31 and 29 at month ends
        {3, "31", "2025-04-30", none, false},
        {3, "31", "2025-05-31", none, true},
        {3, "31", "2025-02-28", none, false},
        {3, "31", "2024-02-29", none, false},
        {3, "29", "2025-02-28", none, false},
        {3, "29", "2024-02-29", none, true},
        {3, "29", "2025-05-31", none, false},
        {3, "09", "2025-05-09", none, true},          // base 10, never octal
        {3, "x9", "2025-05-09", none, false},
        // yearly, 29 February only in leap years
        {4, "0229", "2024-02-29", none, true},
        {4, "0229", "2025-02-28", none, false},
        {4, "0229", "2025-03-01", none, false},
        {4, "0305", "2025-03-05", none, true},
        {4, "0305", "2025-03-01", none, false},
        {4, "0829", "2025-08-29", none, true},        // "08" would fail as octal
        {4, " 1231 ", "2025-12-31", none, true},
        // once: exact yyyy-MM-dd after trimming
        {1, "2025-06-16", "2025-06-16", none, true},
        {1, " 2025-06-16 ", "2025-06-16", none, true},
        {1, "2025-06-15", "2025-06-16", none, false},
        {1, "2025-6-16", "2025-06-16", none, false},
        // birthday with lead days across a month end and a year end
        {5, "0301", "2025-02-28", On(1), true},
        {5, "0301", "2024-02-28", On(1), false},     // target is 2024-02-29
        {5, "0301", "2024-02-29", On(1), true},
        {5, "0301", "2027-02-26", On(3), true},
        {5, "0301", "2028-02-27", On(3), true},      // leap year
        {5, "0301", "2028-02-26", On(3), false},
        {5, "0103", "2025-12-29", On(5), true},
        {5, "0103", "2025-12-30", On(5), false},
        {5, "0102", "2025-12-30", On(3), true},
        {5, "0229", "2024-02-29", On(0), true},
        {5, "0229", "2025-02-28", On(0), false},
        {5, "0229", "2025-03-01", On(0), false},
        {5, "0519", "2025-01-01", On(10000), true},    // 2025-01-01 + 10000 days = 2052-05-19
        {5, "0519", "2024-12-31", On(10000), false},
        // "0000", switch off, no setting row, unreadable code
        {5, "0000", "2025-01-01", On(0), false},
        {5, "0000", "2025-12-31", On(1), false},
        {5, "0614", "2025-06-14", off, false},
        {5, "0614", "2025-06-14", none, false},
        {5, "0614", "2025-06-14", On(0), true},
        {5, "2025-03-05", "2025-03-05", On(0), false},
        // unknown mode
        {0, "2025-06-16", "2025-06-16", none, false},
        {6, "1", "2025-06-01", none, false},
    };
    // The failure message repeats every field, so a single wrong row can be found among the many.
    for (const DueCase& c : cases) {
        EXPECT_EQ(IsDueToday(c.mode, QString::fromUtf8(c.code), D(c.today), c.setting), c.due)
            << "mode " << c.mode << " code '" << c.code << "' on " << c.today << " lead "
            << c.setting.leadDays;
    }
}

// Weekly codes are always seven flags, Monday first. Yearly and birthday codes are MMdd with
// leading zeros. A monthly code is the bare number with no padding, so day 9 is stored as "9".
TEST(ReminderCodes, CodesAndTexts)
{
    EXPECT_EQ(OnceTimingCode(D("2025-03-05")), QStringLiteral("2025-03-05"));
    EXPECT_EQ(OnceTimingText(D("2025-03-05")), QStringLiteral("2025-03-05"));

    // Flag 0 is Monday and flag 6 is Sunday, as the code "1000001" shows.
    const WeekFlags monSun{true, false, false, false, false, false, true};
    EXPECT_EQ(WeeklyTimingCode(monSun), QStringLiteral("1000001"));
    EXPECT_EQ(WeeklyTimingText(monSun), QStringLiteral("一七"));
    const WeekFlags monWedSun{true, false, true, false, false, false, true};
    EXPECT_EQ(WeeklyTimingText(monWedSun), QStringLiteral("一三七"));
    EXPECT_EQ(WeeklyTimingCode(WeekFlags{}), QStringLiteral("0000000"));
    // With no day ticked, the text is empty but the code is still seven zeros.
    EXPECT_EQ(WeeklyTimingText(WeekFlags{}), QString());
    WeekFlags back{};
    // Parsing a code gives back the same flags. A code of the wrong length is refused with false.
    ASSERT_TRUE(ParseWeeklyTimingCode(QStringLiteral("0010000"), &back));
    EXPECT_EQ(back, (WeekFlags{false, false, true, false, false, false, false}));
    EXPECT_FALSE(ParseWeeklyTimingCode(QStringLiteral("1"), &back));

    EXPECT_EQ(MonthlyTimingCode(9), QStringLiteral("9"));
    EXPECT_EQ(MonthlyTimingText(15), QStringLiteral("15号"));
    EXPECT_EQ(YearlyTimingCode(3, 5), QStringLiteral("0305"));
    EXPECT_EQ(YearlyTimingText(3, 5), QStringLiteral("3月5号"));
    EXPECT_EQ(YearlyTimingCode(12, 31), QStringLiteral("1231"));

    EXPECT_EQ(BirthdayTimingCode(D("1990-05-07")), QStringLiteral("0507"));
    // A missing birth date becomes "0000", which the due table treats as never due.
    EXPECT_EQ(BirthdayTimingCode(QDate()), QStringLiteral("0000"));
    EXPECT_EQ(BirthdayTimingText(3), QStringLiteral("生日前3天"));
    EXPECT_EQ(BirthdayTimingText(0), QStringLiteral("生日前0天"));
    // The lead days appear in the text only when the setting is both present and on. A setting
    // that is off or absent shows 0 days.
    EXPECT_EQ(NewMemberBirthdayTimingText(On(3)), QStringLiteral("生日前3天"));
    EXPECT_EQ(NewMemberBirthdayTimingText(On(0)), QStringLiteral("生日前0天"));
    EXPECT_EQ(NewMemberBirthdayTimingText(BirthdaySetting{true, false, 3}), QStringLiteral("生日前0天"));
    EXPECT_EQ(NewMemberBirthdayTimingText(BirthdaySetting{}), QStringLiteral("生日前0天"));

    EXPECT_EQ(TimingModeName(1), QStringLiteral("一次性"));
    EXPECT_EQ(TimingModeName(2), QStringLiteral("每周"));
    EXPECT_EQ(TimingModeName(3), QStringLiteral("每月"));
    EXPECT_EQ(TimingModeName(4), QStringLiteral("每年"));
    EXPECT_EQ(TimingModeName(5), QStringLiteral("生日提醒"));
    EXPECT_EQ(ReminderTypeName(QStringLiteral("0")), QStringLiteral("生日提醒"));
    EXPECT_EQ(ReminderTypeName(QStringLiteral("1")), QStringLiteral("其他提醒"));
    EXPECT_EQ(ContactStateName(0), QStringLiteral("未联系"));
    EXPECT_EQ(ContactStateName(1), QStringLiteral("已联系"));
}

// ParseWholeNumber trims blanks, then reads an optional minus sign and decimal digits into 64
// bits. Leading zeros stay decimal, so "0829" is 829. Anything else gives ok false and the value
// 0.
TEST(ReminderCodes, WholeNumbersAndTrim)
{
    struct {
        const char* text;
        bool ok;
        qint64 value;
    } cases[] = {
        {"0315", true, 315},  {"0829", true, 829}, {"0000", true, 0},  {" 12\t", true, 12},
        {"20250601123045001", true, 20250601123045001LL}, {"-4", true, -4}, {"", false, 0},
        {"  ", false, 0},     {"1.5", false, 0},   {"12a", false, 0},  {"0x1F", false, 0},
        {"1 2", false, 0},    {"-", false, 0},
    };
    for (const auto& c : cases) {
        // ok starts as true so that each failing case proves the parser actually clears it.
        bool ok = true;
        const qint64 v = ParseWholeNumber(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // Only blanks up to U+0020 are trimmed; an ideographic space stays.
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t\r\nab c\n")), QStringLiteral("ab c"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u3000ab\u00a0")), QStringLiteral("\u3000ab\u00a0"));
}

// The helpers write and read through the database that DbTest opens.
class DueTodayTest : public DbTest {
protected:
    // The reminder type follows the mode: mode 5 gets the birthday type and every other mode gets
    // the other type. The timing text is set to the code itself. The new row's id is returned.
    qint64 addReminder(const QString& card, int mode, const QString& code)
    {
        ReminderRow r;
        r.hykh = card;
        r.txlx = mode == 5 ? kBirthdayReminderType : kOtherReminderType;
        r.txlxmc = ReminderTypeName(r.txlx);
        r.txfs = mode;
        r.txfsmc = TimingModeName(mode);
        r.txsj = code;
        r.txsjmc = code;
        r.txnr = QStringLiteral("提醒");
        r.ztmc = ContactStateName(0);
        r.lrrq = QStringLiteral("2025-01-01");
        return InsertReminder(r);
    }
    // Every member gets member id 77 and a fixed note. The listing check can then tell those
    // columns apart from the reminder's own id, which the list exposes as txid.
    void addMember(const QString& card, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, id, bz) VALUES (?, ?, 77, 'member note')"),
             {card, name});
    }
    // richtime holds 1 for a reminder marked due by the last run and 0 otherwise.
    int flag(qint64 id) { return scalar(QStringLiteral("SELECT richtime FROM tx WHERE id=?"), {id}).toInt(); }
    // Ids come back in the order openDueList gives them. The list is empty both when nothing is
    // due and when the list cannot be opened.
    QList<qint64> listed(DueTodayService& s)
    {
        QList<qint64> ids;
        QSqlQuery q;
        if (s.openDueList(q))
            while (q.next())
                ids << q.value(QStringLiteral("txid")).toLongLong();
        return ids;
    }
};

TEST_F(DueTodayTest, MarksEachModeAndListsOnlyMembers)
{
    // The switch value ' 1 ' is padded with blanks, so it is read after trimming. With 3 lead
    // days, birthday "0619" is due on 06-16 and birthday "0616" is not.
    exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES (' 1 ', 3)"));
    addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    addMember(QStringLiteral("B2"), QStringLiteral("李四"));
    // 2025-06-16 is a Monday; 3 days later is 06-19.
    const qint64 once = addReminder(QStringLiteral("A1"), 1, QStringLiteral(" 2025-06-16 "));
    const qint64 onceOld = addReminder(QStringLiteral("A1"), 1, QStringLiteral("2025-06-15"));
    // The card is given in lower case, yet this reminder is listed later, so the member join
    // ignores case.
    const qint64 weekly = addReminder(QStringLiteral("a1"), 2, QStringLiteral("1000000"));
    const qint64 sunday = addReminder(QStringLiteral("A1"), 2, QStringLiteral("0000001"));
    const qint64 monthly = addReminder(QStringLiteral("B2"), 3, QStringLiteral("16"));
    const qint64 yearly = addReminder(QStringLiteral("B2"), 4, QStringLiteral("0616"));
    const qint64 birthday = addReminder(QStringLiteral("B2"), 5, QStringLiteral("0619"));
    const qint64 birthdayToday = addReminder(QStringLiteral("B2"), 5, QStringLiteral("0616"));
    // A birthday code of "0000", or one written as a full date, is never marked.
    const qint64 none = addReminder(QStringLiteral("B2"), 5, QStringLiteral("0000"));
    const qint64 bad = addReminder(QStringLiteral("B2"), 5, QStringLiteral("2025-03-05"));
    // The card "ZZ" has no member, so this reminder is marked due but never listed.
    const qint64 orphan = addReminder(QStringLiteral("ZZ"), 3, QStringLiteral("16"));
    // The code must survive as text, leading zeros included.
    EXPECT_EQ(scalar(QStringLiteral("SELECT txsj FROM tx WHERE id=?"), {sunday}).toString(),
              QStringLiteral("0000001"));

    DueTodayService s;
    ASSERT_TRUE(s.recompute(D("2025-06-16")));
    const QList<qint64> due{once, weekly, monthly, yearly, birthday, orphan};
    for (qint64 id : {once, onceOld, weekly, sunday, monthly, yearly, birthday, birthdayToday, none, bad, orphan})
        EXPECT_EQ(flag(id), due.contains(id) ? 1 : 0) << "reminder " << id;
    // dueIds is compared with the ids in ascending order.
    QList<qint64> sortedDue = due;
    std::sort(sortedDue.begin(), sortedDue.end());
    EXPECT_EQ(s.dueIds(), sortedDue);

    // The orphan is marked but not listed; the member's own id and note keep their names.
    EXPECT_EQ(listed(s), (QList<qint64>{once, weekly, monthly, yearly, birthday}));
    // The first listed row belongs to the "once" reminder. Its columns show the member's fields
    // and the reminder's fields side by side.
    QSqlQuery q;
    ASSERT_TRUE(s.openDueList(q));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("hyxm")).toString(), QStringLiteral("张三"));
    EXPECT_EQ(q.value(QStringLiteral("id")).toInt(), 77);
    EXPECT_EQ(q.value(QStringLiteral("bz")).toString(), QStringLiteral("member note"));
    EXPECT_EQ(q.value(QStringLiteral("txid")).toLongLong(), once);
    // The stored code comes back untrimmed, blanks included.
    EXPECT_EQ(q.value(QStringLiteral("txsj")).toString(), QStringLiteral(" 2025-06-16 "));

    // Running twice on the same day gives the same flags.
    ASSERT_TRUE(s.recompute(D("2025-06-16")));
    EXPECT_EQ(s.dueIds(), sortedDue);

    // The next day clears the flags of the day before.
    ASSERT_TRUE(s.recompute(D("2025-06-17")));
    // No row keeps a flag from 06-16, because nothing is due on 06-17.
    EXPECT_EQ(count(QStringLiteral("tx"), QStringLiteral("richtime=1")), 0);
    EXPECT_TRUE(listed(s).isEmpty());
    ASSERT_TRUE(s.recompute(D("2025-06-22")));  // Sunday
    // On 06-22 only the Sunday weekly matches. The once date has passed and the monthly day 16
    // does not fit.
    EXPECT_EQ(s.dueIds(), QList<qint64>{sunday});
}

TEST_F(DueTodayTest, BirthdaySwitchedOffOrAbsentLeavesOtherModes)
{
    addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    const qint64 birthday = addReminder(QStringLiteral("A1"), 5, QStringLiteral("0616"));
    const qint64 monthly = addReminder(QStringLiteral("A1"), 3, QStringLiteral("16"));
    DueTodayService s;

    // No srtx row.
    exec(QStringLiteral("UPDATE tx SET richtime=1"));
    ASSERT_TRUE(s.recompute(D("2025-06-16")));
    EXPECT_EQ(flag(birthday), 0);  // the reset covers birthday rows too
    EXPECT_EQ(flag(monthly), 1);

    // Switched off (the settings page writes "0").
    exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES ('0', 0)"));
    ASSERT_TRUE(s.recompute(D("2025-06-16")));
    EXPECT_EQ(s.dueIds(), QList<qint64>{monthly});

    // On with 0 lead days: due on the birthday itself.
    exec(QStringLiteral("UPDATE srtx SET zt='1'"));
    ASSERT_TRUE(s.recompute(D("2025-06-16")));
    EXPECT_EQ(s.dueIds(), (QList<qint64>{birthday, monthly}));
    EXPECT_TRUE(ReadBirthdaySetting().on);
    EXPECT_EQ(ReadBirthdaySetting().leadDays, 0);
}

// A run that cannot write changes nothing; the flags stored by the last run
// are listed, so what was due on an earlier day counts as due again rather
// than nothing being due.
TEST_F(DueTodayTest, FailedResetOrMarkListsTheStoredFlags)
{
    addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    const qint64 monthly = addReminder(QStringLiteral("A1"), 3, QStringLiteral("15"));
    const qint64 monthly16 = addReminder(QStringLiteral("A1"), 3, QStringLiteral("16"));
    DueTodayService s;
    // The run on 06-15 stores a flag for the day-15 reminder only.
    ASSERT_TRUE(s.recompute(D("2025-06-15")));
    EXPECT_EQ(s.dueIds(), QList<qint64>{monthly});

    // ComputeDueToday takes no date, so the fixed clock puts its day on 06-16.
    SetFixedNow(QDateTime(D("2025-06-16"), QTime(9, 0)));
    const struct {
        const char* what;
        const char* trigger;
    } cases[] = {
        {"the reset fails", "CREATE TRIGGER fail BEFORE UPDATE OF richtime ON tx "
                            "WHEN NEW.richtime = 0 BEGIN SELECT RAISE(ABORT, 'reset refused'); END"},
        // A failing mark rolls the reset back too.
        {"a mark fails", "CREATE TRIGGER fail BEFORE UPDATE OF richtime ON tx "
                         "WHEN NEW.richtime = 1 BEGIN SELECT RAISE(ABORT, 'mark refused'); END"},
    };
    for (const auto& c : cases) {
        exec(QString::fromUtf8(c.trigger));
        // The reset and the marks succeed or fail together. After a failure both stored flags are
        // unchanged, and dueIds is empty although the list still shows the old row.
        EXPECT_FALSE(s.recompute(D("2025-06-16"))) << c.what;
        EXPECT_FALSE(s.succeeded()) << c.what;
        EXPECT_TRUE(s.dueIds().isEmpty()) << c.what;
        EXPECT_EQ(flag(monthly), 1) << c.what;
        EXPECT_EQ(flag(monthly16), 0) << c.what;
        EXPECT_EQ(listed(s), QList<qint64>{monthly}) << c.what;

        // The main window's check lists the same.
        QSqlQuery list;
        // ComputeDueToday hits the same failure on 06-16, yet returns true for the stored row and
        // shows no prompt.
        ASSERT_TRUE(ComputeDueToday(list)) << c.what;
        ASSERT_TRUE(list.next()) << c.what;
        EXPECT_EQ(list.value(QStringLiteral("txid")).toLongLong(), monthly) << c.what;
        EXPECT_FALSE(list.next()) << c.what;
        EXPECT_TRUE(prompt.shown.isEmpty()) << c.what;
        // The trigger is dropped so that the next case can create its own trigger under the same
        // name.
        exec(QStringLiteral("DROP TRIGGER fail"));
    }

    // With no trigger left, the run succeeds and moves the flag to the day-16 reminder.
    ASSERT_TRUE(s.recompute(D("2025-06-16")));
    EXPECT_EQ(s.dueIds(), QList<qint64>{monthly16});

    // A list that cannot be read is said to have failed, not to be empty.
    exec(QStringLiteral("ALTER TABLE hyxx RENAME TO hyxx_away"));
    // This overload reports an unreadable list through listFailed and returns false. A list that
    // merely holds no rows leaves listFailed false.
    bool listFailed = false;
    EXPECT_FALSE(ComputeDueToday(&listFailed));
    EXPECT_TRUE(listFailed);
    exec(QStringLiteral("ALTER TABLE hyxx_away RENAME TO hyxx"));
    EXPECT_TRUE(ComputeDueToday(&listFailed));
    EXPECT_FALSE(listFailed);
}

// The function returns true only when at least one marked reminder joins to a member.
TEST_F(DueTodayTest, ComputeDueTodayIsTrueOnlyForAListedRow)
{
    SetFixedNow(QDateTime(D("2025-06-16"), QTime(9, 0)));
    EXPECT_FALSE(ComputeDueToday());  // no reminders at all

    addReminder(QStringLiteral("ZZ"), 3, QStringLiteral("16"));  // due, but no such member
    EXPECT_FALSE(ComputeDueToday());
    // The orphan is still marked even though the result is false.
    EXPECT_EQ(count(QStringLiteral("tx"), QStringLiteral("richtime=1")), 1);

    addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    const qint64 due = addReminder(QStringLiteral("A1"), 1, QStringLiteral("2025-06-16"));
    QSqlQuery list;
    ASSERT_TRUE(ComputeDueToday(list));
    ASSERT_TRUE(list.next());  // positioned before the first row
    EXPECT_EQ(list.value(QStringLiteral("txid")).toLongLong(), due);
    EXPECT_FALSE(list.next());
}

TEST_F(DueTodayTest, NewMemberBirthdayReminderRow)
{
    exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES ('1', 3)"));
    const BirthdaySetting setting = ReadBirthdaySetting();
    EXPECT_TRUE(setting.present);
    EXPECT_TRUE(setting.on);
    EXPECT_EQ(setting.leadDays, 3);

    // The new row is built from the card, the birth date, the birthday setting and the entry date,
    // then inserted.
    const qint64 id = InsertReminder(
        NewMemberBirthdayReminder(QStringLiteral("A1"), D("1990-05-07"), setting, D("2026-12-14")));
    QSqlQuery q(dm->Connection());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT hykh, txlx, txlxmc, txfs, txfsmc, txsj, txsjmc, txnr, lxzt, "
                                         "ztmc, lxjg, lrrq, richtime FROM tx WHERE id=?")));
    q.addBindValue(id);
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    // The expected values follow the SELECT column order. The code is the MMdd of the birth date,
    // the timing text follows the setting, the contact state is 0, the result is empty, and the
    // entry date is the one passed in.
    const QStringList expected{"A1", "0", "生日提醒", "5", "生日提醒", "0507", "生日前3天",
                               "生日提醒", "0", "未联系", "", "2026-12-14", "0"};
    // Every column is compared as text, and a failure names its field.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected[i]) << q.record().fieldName(i).toStdString();

    // With no birth date and no setting, the row still gets the "0000" code and 0 lead days.
    const ReminderRow none =
        NewMemberBirthdayReminder(QStringLiteral("B2"), QDate(), BirthdaySetting{}, D("2026-12-14"));
    EXPECT_EQ(none.txsj, QStringLiteral("0000"));
    EXPECT_EQ(none.txsjmc, QStringLiteral("生日前0天"));
}
