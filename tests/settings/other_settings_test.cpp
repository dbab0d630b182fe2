// The other-settings page: each tab saves only itself, the one-row tables get
// their row on the first save, and clearing data is whole days, all or nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

#include "app/receipt_settings.h"
#include "consumption/receipt.h"
#include "db_fixture.h"
#include "modal.h"
#include "settings_helpers.h"
#include "settings/other_settings_page.h"

namespace {

class OtherSettingsTest : public DbTest {
protected:
    // Resets host before DbTest's own teardown, so the page widgets are destroyed before the base
    // fixture tears down its state.
    void TearDown() override
    {
        host.reset();
        DbTest::TearDown();
    }

    // A fresh page, loaded as the hub shows it.
    TFrmQTSZ* openPage()
    {
        // Assigning a new host destroys the previous one. The tests never touch a page again after
        // the next openPage call.
        host = std::make_unique<QWidget>();
        host->resize(900, 640);
        // The page is created on the heap with host.get() as its second argument. Nothing in this
        // fixture deletes it separately.
        auto* page = new TFrmQTSZ(nullptr, host.get());
        // The host is shown so that SaveShot captures a laid-out page and the widgets behave as
        // they do on screen.
        host->show();
        return page;
    }

    // Adds two txfs 5 rows and one txfs 4 row. The reminder tests expect only the txfs 5 texts to
    // follow the birthday lead, with the txfs 4 date text left as it is.
    void addBirthdayReminders()
    {
        exec(QStringLiteral("INSERT INTO tx (hykh, txfs, txsjmc) VALUES ('A1', 5, '生日前0天'), ('A2', 5, '生日前0天'), "
                            "('A3', 4, '3月5号')"));
    }

    // Owns the widget tree of the page opened most recently; TearDown or the next openPage call
    // frees it.
    std::unique_ptr<QWidget> host;
};

TEST_F(OtherSettingsTest, ReminderSaveWritesLeadTextsAndDailySwitchInOneGo)
{
    // One reminder-tab input and the rows it should leave behind. storedLead differs from lead
    // when the switch is off, because the lead is then stored as 0.
    struct Case {
        bool on;
        int lead;
        bool daily;
        const char* zt;
        int storedLead;
        const char* birthdayText;  // of the txfs 5 rows afterwards
    };
    // Traced cases: a lead of 0 rewrites the birthday rows as 生日当天 rather than 生日前0天. A lead of 3
    // with the switch on gives srtx 3 and 生日前3天. With the switch off, the typed 7 is stored as 0
    // and the rows keep 生日前0天.
    const Case cases[] = {
        {true, 0, true, "1", 0, "生日当天"},
        {true, 3, false, "1", 3, "生日前3天"},
        {false, 7, true, "0", 0, "生日前0天"},  // switched off: texts untouched
    };
    // Each case empties srtx, mrtx and tx first, so a count of 1 after two saves shows the second
    // save updated the row the first one inserted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        exec(QStringLiteral("DELETE FROM srtx"));
        exec(QStringLiteral("DELETE FROM mrtx"));
        exec(QStringLiteral("DELETE FROM tx"));
        addBirthdayReminders();
        // Cleared so the expected two prompts are this case's own.
        prompt.clear();
        TFrmQTSZ* page = openPage();
        page->bsSkinCheckRadioBox5->setChecked(c.on);
        page->bsSkinSpinEdit2->setValue(c.lead);
        page->bsSkinCheckRadioBox6->setChecked(c.daily);
        page->bsSkinXFormButton1->click();
        page->bsSkinXFormButton1->click();  // a second save updates the one row

        // One success prompt per click, with the 正确 title.
        EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("修改成功"), QStringLiteral("修改成功")}));
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("正确"));
        EXPECT_EQ(count(QStringLiteral("srtx")), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT zt FROM srtx")).toString(), QString::fromUtf8(c.zt));
        EXPECT_EQ(scalar(QStringLiteral("SELECT srtx FROM srtx")).toInt(), c.storedLead);
        EXPECT_EQ(count(QStringLiteral("mrtx")), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), c.daily ? 1 : 0);
        // Both txfs 5 rows must carry the text derived from the lead, not just one of them.
        EXPECT_EQ(count(QStringLiteral("tx"), QStringLiteral("txfs = 5 AND txsjmc = ?"), {QString::fromUtf8(c.birthdayText)}),
                  2);
        // The txfs 4 reminder is never rewritten by the reminder save.
        EXPECT_EQ(scalar(QStringLiteral("SELECT txsjmc FROM tx WHERE txfs = 4")).toString(), QStringLiteral("3月5号"));

        // The next page shows what was stored.
        TFrmQTSZ* again = openPage();
        EXPECT_EQ(again->bsSkinCheckRadioBox5->isChecked(), c.on);
        // The spin is compared only when the switch is on, since a switched-off save stores 0
        // rather than the typed lead.
        if (c.on)
            EXPECT_EQ(again->bsSkinSpinEdit2->value(), c.lead);
        EXPECT_EQ(again->bsSkinCheckRadioBox6->isChecked(), c.daily);
    }
}

// The trigger makes the mrtx insert abort after the page has already tried srtx and tx. Both must
// show no change: no srtx row, and the birthday texts still 生日前0天 instead of 生日前2天.
TEST_F(OtherSettingsTest, ReminderSaveFailingWritesNothing)
{
    addBirthdayReminders();
    // A TEMP trigger exists only on this test's connection and disappears with it.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_mrtx BEFORE INSERT ON mrtx BEGIN SELECT RAISE(ABORT, 'mrtx 写入失败'); END"));
    TFrmQTSZ* page = openPage();
    page->bsSkinSpinEdit2->setValue(2);
    page->bsSkinXFormButton1->click();
    // ASSERT rather than EXPECT, so the shown[0] reads below never index an empty list.
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    EXPECT_EQ(count(QStringLiteral("srtx")), 0);
    EXPECT_EQ(count(QStringLiteral("tx"), QStringLiteral("txsjmc = '生日前0天'")), 2);
}

TEST_F(OtherSettingsTest, SwitchesAndSmsAccountSaveOnlyTheirOwnTab)
{
    // From the checks below: xssfct maps to box 1, lijf to box 2, sfyxxs to box 3 and yxxgxfje to
    // box 4. cxjfsz belongs to another page and must survive the save.
    exec(QStringLiteral("UPDATE Njfsz SET xssfct = 1, lijf = 0, sfyxxs = 1, yxxgxfje = 0, cxjfsz = '1'"));
    TFrmQTSZ* page = openPage();
    EXPECT_TRUE(page->bsSkinCheckRadioBox1->isChecked());
    EXPECT_FALSE(page->bsSkinCheckRadioBox2->isChecked());
    EXPECT_TRUE(page->bsSkinCheckRadioBox3->isChecked());
    EXPECT_FALSE(page->bsSkinCheckRadioBox4->isChecked());
    // With no sms_pz row the account fields load empty.
    EXPECT_TRUE(page->Edit2->text().isEmpty());

    page->bsSkinCheckRadioBox1->setChecked(false);
    page->bsSkinCheckRadioBox4->setChecked(true);
    // The surrounding blanks are trimmed on save: the stored row has 'shop01' and 'secret'.
    page->Edit2->setText(QStringLiteral(" shop01 "));
    page->Edit6->setText(QStringLiteral(" secret "));
    page->Edit7->setText(QStringLiteral("9001"));
    // This button saves the switches tab only. The account fields filled above and the reminder
    // tab must not be written.
    page->bsSkinXFormButton5->click();
    EXPECT_EQ(count(QStringLiteral("Njfsz")), 1);
    EXPECT_EQ(count(QStringLiteral("Njfsz"), QStringLiteral("xssfct = 0 AND lijf = 0 AND sfyxxs = 1 AND yxxgxfje = 1 "
                                                            "AND cxjfsz = '1'")),
              1);
    EXPECT_EQ(count(QStringLiteral("sms_pz")), 0);
    EXPECT_EQ(count(QStringLiteral("srtx")), 0);

    // The first click inserts the single sms_pz row and the second updates it, so the count stays
    // 1 and ywdm ends as 9002.
    page->bsSkinXFormButton4->click();  // the empty table gets its row
    page->Edit7->setText(QStringLiteral("9002"));
    page->bsSkinXFormButton4->click();  // and then it is updated
    EXPECT_EQ(count(QStringLiteral("sms_pz")), 1);
    EXPECT_EQ(count(QStringLiteral("sms_pz"), QStringLiteral("username = 'shop01' AND userpas = 'secret' AND ywdm = '9002'")), 1);
    // One success prompt each: the switches save and the two account saves.
    EXPECT_EQ(prompt.texts(), QStringList(3, QStringLiteral("修改成功")));
    // The password field keeps its masked echo mode after a save.
    EXPECT_EQ(page->Edit6->echoMode(), QLineEdit::Password);

    TFrmQTSZ* again = openPage();
    // A reopened page shows the stored, already trimmed password.
    EXPECT_EQ(again->Edit6->text(), QStringLiteral("secret"));
    EXPECT_FALSE(again->bsSkinCheckRadioBox1->isChecked());

    // Without an Njfsz row the switches start ticked, and a save adds row 1.
    exec(QStringLiteral("DELETE FROM Njfsz"));
    TFrmQTSZ* fresh = openPage();
    EXPECT_TRUE(fresh->bsSkinCheckRadioBox1->isChecked() && fresh->bsSkinCheckRadioBox2->isChecked());
    fresh->bsSkinXFormButton5->click();
    EXPECT_EQ(count(QStringLiteral("Njfsz"), QStringLiteral("id = 1 AND xssfct = 1 AND lijf = 1")), 1);
}

// The page stays open while another counter saves the same settings: a save
// here writes what was changed here and keeps the rest as the other counter
// left it; a text changed at both is refused with nothing written.
TEST_F(OtherSettingsTest, SavesKeepWhatAnotherCounterSavedMeanwhile)
{
    // Baseline that the page loads before the other counter writes anything.
    exec(QStringLiteral("UPDATE Njfsz SET xssfct = 1, lijf = 0, sfyxxs = 0, yxxgxfje = 0"));
    exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES ('1', 2)"));
    exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO sms_pz (username, userpas, ywdm) VALUES ('shop01', 'secret', '9001')"));
    addBirthdayReminders();
    TFrmQTSZ* page = openPage();
    // These run after the page has loaded, so the page still shows sfyxxs 0, lead 2 and account
    // shop01/secret.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE Njfsz SET sfyxxs = 1")));
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE srtx SET srtx = 5")));
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("UPDATE sms_pz SET username = 'shop02', userpas = 'other'")));

    // Only lijf is changed here. Row traced: xssfct 1 as loaded, lijf 1 from this page, sfyxxs 1
    // from the other counter.
    page->bsSkinCheckRadioBox2->setChecked(true);
    page->bsSkinXFormButton5->click();
    EXPECT_EQ(count(QStringLiteral("Njfsz"), QStringLiteral("xssfct = 1 AND lijf = 1 AND sfyxxs = 1")), 1);

    // The lead spin was not touched, so the other counter's 5 stays. The birthday rows are
    // rewritten from that stored 5 (生日前5天), not from the 2 the page shows.
    page->bsSkinCheckRadioBox6->setChecked(false);
    page->bsSkinXFormButton1->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT srtx FROM srtx")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("tx"), QStringLiteral("txfs = 5 AND txsjmc = '生日前5天'")), 2);

    page->Edit7->setText(QStringLiteral("9002"));  // the code only: the other counter's account stays
    page->bsSkinXFormButton4->click();
    EXPECT_EQ(count(QStringLiteral("sms_pz"), QStringLiteral("username = 'shop02' AND userpas = 'other' AND ywdm = '9002'")), 1);
    // The three saves above each succeed without a conflict prompt.
    EXPECT_EQ(prompt.texts(), QStringList(3, QStringLiteral("修改成功")));

    prompt.clear();
    page->Edit2->setText(QStringLiteral("shop03"));  // the page still shows shop01, the file holds shop02
    page->Edit7->setText(QStringLiteral("9003"));
    page->bsSkinXFormButton4->click();
    // Here both sides changed the user name, so the whole save is refused with the conflict
    // message.
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("操作失败，数据未保存：用户名已被其他操作员修改，请关闭后重新打开再修改！")});
    // Nothing from the refused save is written: ywdm is still 9002, not 9003.
    EXPECT_EQ(count(QStringLiteral("sms_pz"), QStringLiteral("username = 'shop02' AND ywdm = '9002'")), 1);
}

// Switches stored as NULL (a file another program wrote) show unticked and are
// 0 to the save: ticking them is a change like any other, never a refusal.
TEST_F(OtherSettingsTest, SwitchesStoredAsNullAreOff)
{
    // NULL in every Njfsz switch column, and in srtx and mrtx, to show they load as unticked.
    exec(QStringLiteral("UPDATE Njfsz SET xssfct = NULL, lijf = NULL, sfyxxs = NULL, yxxgxfje = NULL"));
    exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES (NULL, NULL)"));
    exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (NULL)"));
    TFrmQTSZ* page = openPage();
    // Every one of the six boxes must load unticked; each is then ticked to make the change the
    // saves should write.
    for (QCheckBox* box : {page->bsSkinCheckRadioBox1, page->bsSkinCheckRadioBox2, page->bsSkinCheckRadioBox3,
                           page->bsSkinCheckRadioBox4, page->bsSkinCheckRadioBox5, page->bsSkinCheckRadioBox6}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        box->setChecked(true);
    }
    // With the reminder switch now on, a lead of 3 is stored.
    page->bsSkinSpinEdit2->setValue(3);
    page->bsSkinXFormButton5->click();
    page->bsSkinXFormButton1->click();
    EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("修改成功")));
    EXPECT_EQ(count(QStringLiteral("Njfsz"), QStringLiteral("xssfct = 1 AND lijf = 1 AND sfyxxs = 1 AND yxxgxfje = 1")), 1);
    // Concatenating zt and srtx checks both columns at once: '1' and 3 give "13".
    EXPECT_EQ(scalar(QStringLiteral("SELECT zt || srtx FROM srtx")).toString(), QStringLiteral("13"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 1);
}

// Seeds consumptions, goods lines, commissions, exchange records, stock and member balances, so
// each clearing box can be shown to touch only its own tables.
class ClearDataTest : public OtherSettingsTest {
protected:
    void SetUp() override
    {
        OtherSettingsTest::SetUp();
        // Consumptions around 2013-10-01 .. 2013-10-28, each with one goods line
        // (xfsp.xfid names the trimmed consumption number).
        const char* stamps[][2] = {{"X1", "2013-09-30 23:59:59"},
                                   {"X2", "2013-10-01 00:00:00"},
                                   {"X3", "2013-10-28 23:59:59"},
                                   {"X4", "2013-10-29 00:00:00"}};
        for (const auto& s : stamps) {
            // The consumption id is stored with a trailing blank while xfsp gets the bare id, so
            // matching goods lines to consumptions has to compare trimmed ids.
            exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfrq, xfje) VALUES (?, 'K1', ?, 10)"),
                 {QString::fromLatin1(s[0]) + QStringLiteral(" "), QString::fromLatin1(s[1])});
            exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, sl) VALUES (?, 'K1', 'G1', 1)"),
                 {QString::fromLatin1(s[0])});
            // One commission row per consumption, tied by xsid. The clearing test expects all four
            // to remain.
            exec(QStringLiteral("INSERT INTO ygtc (yg, tcje, rq, xsid) VALUES (1, 2, ?, ?)"),
                 {QString::fromLatin1(s[1]), QString::fromLatin1(s[0])});
        }
        // Two exchange records either side of the end of 2013-10-05. A one-day range of 10-05
        // removes the 10:00 record and keeps the one at midnight of 10-06.
        exec(QStringLiteral("INSERT INTO dhspjl (hykh, spbh, dhrq, sl, dhjf) VALUES "
                            "('K1', 'D1', '2013-10-05 10:00:00', 1, 100), ('K1', 'D1', '2013-10-06 00:00:00', 1, 100)"));
        exec(QStringLiteral("INSERT INTO sp (id, spmc, sl) VALUES ('G1', '可乐', 10), ('G2', '毛巾', 5)"));
        exec(QStringLiteral("INSERT INTO dhsp (id, spmc, sl, dhjf) VALUES ('D1', '杯子', 3, 100)"));
        // knje 300 is a balance the points clearing must keep, while hyjf and hyje are zeroed.
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, knje, hyjf, hyje) VALUES ('K1', '张三', '1', 300, 40, 900)"));
        exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, dqje, ljje) VALUES ('K1', 'T1', 300, 900)"));
        exec(QStringLiteral("INSERT INTO hyzkk (hykh, kid, jf, ljje) VALUES ('K2', '01', 40, 900)"));
        exec(QStringLiteral("INSERT INTO spjh (rq, spid, sl) VALUES ('2013-10-02', 'G1', 5)"));
    }

    // Ticks the chosen clearing boxes and sets fixed ranges: consumptions 10-01 to 10-28, exchange
    // records 10-05 to 10-05.
    TFrmQTSZ* pageWith(bool consumptions, bool exchanges, bool points, bool goods, bool exchangeGoods)
    {
        TFrmQTSZ* page = openPage();
        page->bsSkinCheckRadioBox8->setChecked(consumptions);
        page->bsSkinDateEdit3->setDate(QDate(2013, 10, 1));
        page->bsSkinDateEdit4->setDate(QDate(2013, 10, 28));
        page->bsSkinCheckRadioBox10->setChecked(exchanges);
        page->bsSkinDateEdit1->setDate(QDate(2013, 10, 5));
        page->bsSkinDateEdit2->setDate(QDate(2013, 10, 5));
        page->bsSkinCheckRadioBox11->setChecked(points);
        page->bsSkinCheckRadioBox9->setChecked(goods);
        page->bsSkinCheckRadioBox12->setChecked(exchangeGoods);
        return page;
    }

    // Reads the first column of each row, trimmed, so ids stored with padding compare equal to
    // bare ones. A failed query records a test failure and yields an empty list.
    QStringList remaining(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(dm->Connection());
        EXPECT_TRUE(q.exec(sql));
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }
};

TEST_F(ClearDataTest, WholeDaysWithTheirGoodsLinesAndNothingElse)
{
    // Read before the clearing so the test can show the page puts the previous cache size back
    // afterwards.
    const QVariant cacheBefore = scalar(QStringLiteral("PRAGMA cache_size"));
    // Every clearing box ticked, so each table's expected outcome is checked in one run.
    TFrmQTSZ* page = pageWith(true, true, true, true, true);
    EXPECT_TRUE(page->bsSkinDateEdit3->isEnabled());
    // Shows the clearing tab for the screenshot only.
    page->bsSkinPageControl1->setCurrentIndex(3);
    SaveShot(host.get(), "other_settings_clearing");
    // The confirmation question is answered Ok.
    prompt.answers = {PromptAnswer::Ok};
    page->bsSkinXFormButton3->click();

    ASSERT_EQ(prompt.shown.size(), 1);  // the question, then no message
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("是否确定要清除您选中的？"));
    EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::OkCancel);
    // Whole days: X2 at 10-01 00:00:00 and X3 at 10-28 23:59:59 are cleared. X1 one second before
    // the range and X4 at midnight after it remain.
    EXPECT_EQ(remaining(QStringLiteral("SELECT id FROM xfxx ORDER BY id")), QStringList({"X1", "X4"}));
    EXPECT_EQ(remaining(QStringLiteral("SELECT xfid FROM xfsp ORDER BY xfid")), QStringList({"X1", "X4"}));
    // Commissions are not part of any clearing box, so all four rows stay.
    EXPECT_EQ(count(QStringLiteral("ygtc")), 4);
    EXPECT_EQ(remaining(QStringLiteral("SELECT dhrq FROM dhspjl")), QStringList{"2013-10-06 00:00:00"});
    // Goods and exchange goods are cleared entirely, not by date.
    EXPECT_EQ(count(QStringLiteral("sp")), 0);
    EXPECT_EQ(count(QStringLiteral("dhsp")), 0);
    // Clearing points zeroes the points and totals (hyjf, hyje, ljje, jf) but leaves the stored
    // balances knje and dqje.
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hyjf = 0 AND hyje = 0 AND knje = 300")), 1);
    EXPECT_EQ(count(QStringLiteral("hyczk"), QStringLiteral("ljje = 0 AND dqje = 300")), 1);
    EXPECT_EQ(count(QStringLiteral("hyzkk"), QStringLiteral("jf = 0 AND ljje = 0")), 1);
    // Stock-in rows are left, although one falls inside the consumption range.
    EXPECT_EQ(count(QStringLiteral("spjh")), 1);
    // The boxes and dates stay as they were.
    EXPECT_TRUE(page->bsSkinCheckRadioBox8->isChecked());
    EXPECT_EQ(page->bsSkinDateEdit4->date(), QDate(2013, 10, 28));
    // The larger page cache was for the clearing only.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA cache_size")), cacheBefore);
}

// Cancelling the question, and pressing the button with nothing ticked, must both leave every
// table as seeded.
TEST_F(ClearDataTest, CancelOrNothingTickedClearsNothing)
{
    TFrmQTSZ* page = pageWith(true, false, false, true, false);
    prompt.answers = {PromptAnswer::Cancel};
    page->bsSkinXFormButton3->click();
    TFrmQTSZ* none = pageWith(false, false, false, false, false);
    // With the consumption box unticked, its date edits are disabled.
    EXPECT_FALSE(none->bsSkinDateEdit3->isEnabled());
    prompt.answers = {PromptAnswer::Ok};
    none->bsSkinXFormButton3->click();
    // The cancelled question plus one prompt from the empty-selection click.
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(count(QStringLiteral("xfxx")), 4);
    EXPECT_EQ(count(QStringLiteral("sp")), 2);
}

TEST_F(ClearDataTest, AFailingStepLeavesNoEarlierStepApplied)
{
    // Aborting the exchange-record delete shows the clearing runs as one unit.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_dhspjl BEFORE DELETE ON dhspjl "
                        "BEGIN SELECT RAISE(ABORT, '兑换记录删除失败'); END"));
    const QVariant cacheBefore = scalar(QStringLiteral("PRAGMA cache_size"));
    TFrmQTSZ* page = pageWith(true, true, true, true, true);
    prompt.answers = {PromptAnswer::Ok};
    page->bsSkinXFormButton3->click();
    // The cache size is put back on the failure path too.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA cache_size")), cacheBefore);
    // The confirmation question, then the error naming the trigger's message.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    EXPECT_TRUE(prompt.shown[1].text.contains(QStringLiteral("兑换记录删除失败")));
    // Every table a step could have touched is still as seeded, whichever steps ran before the
    // failing one.
    EXPECT_EQ(count(QStringLiteral("sp")), 2);
    EXPECT_EQ(count(QStringLiteral("dhsp")), 1);
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hyjf = 40 AND hyje = 900")), 1);
    EXPECT_EQ(count(QStringLiteral("xfxx")), 4);
    EXPECT_EQ(count(QStringLiteral("xfsp")), 4);
}

TEST_F(OtherSettingsTest, ReceiptSettingsRoundTripThroughThePage)
{
    // No file: unticked, the first printing mode, no titles, one copy.
    TFrmQTSZ* page = openPage();
    // Defaults shown when no receipt settings file exists.
    EXPECT_FALSE(page->bsSkinCheckRadioBox7->isChecked());
    EXPECT_EQ(page->cboPrintMode->currentIndex(), 0);
    EXPECT_EQ(page->spnCopies->value(), 1);
    SaveShot(host.get(), "other_settings");

    page->bsSkinCheckRadioBox7->setChecked(true);
    page->cboPrintMode->setCurrentIndex(1);
    page->edtTitle1->setText(QStringLiteral("欢迎光临本店"));
    page->edtFooter1->setText(QStringLiteral("谢谢惠顾"));
    page->spnCopies->setValue(3);
    page->bsSkinXFormButton7->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("修改成功")});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("正确"));

    // The page writes the file in the program directory, and these fields read it back.
    const ReceiptSettings s = ReceiptSettings::Load(programDir());
    EXPECT_EQ(s.printByDefault, QStringLiteral("Y"));
    EXPECT_EQ(s.mode, QStringLiteral("1"));
    EXPECT_EQ(s.title1, QStringLiteral("欢迎光临本店"));
    // An untouched title is stored empty.
    EXPECT_EQ(s.title2, QString());
    EXPECT_EQ(s.footer1, QStringLiteral("谢谢惠顾"));
    // Copies are stored as text, not as a number.
    EXPECT_EQ(s.copies, QStringLiteral("3"));

    TFrmQTSZ* again = openPage();
    EXPECT_TRUE(again->bsSkinCheckRadioBox7->isChecked());
    EXPECT_EQ(again->cboPrintMode->currentIndex(), 1);
    EXPECT_EQ(again->edtTitle1->text(), QStringLiteral("欢迎光临本店"));
    EXPECT_EQ(again->spnCopies->value(), 3);

    // Values the page cannot show: the first mode and one copy, so the next save prints.
    ReceiptSettings odd = s;
    odd.mode = QStringLiteral("7");
    odd.copies = QStringLiteral("x");
    // Written directly through ReceiptSettings so the page meets values its combo and spin cannot
    // show.
    ASSERT_TRUE(odd.save(programDir()));
    TFrmQTSZ* third = openPage();
    EXPECT_EQ(third->cboPrintMode->currentIndex(), 0);
    EXPECT_EQ(third->spnCopies->value(), 1);
    third->bsSkinCheckRadioBox7->setChecked(false);
    // Only the tick changed, yet the save writes the page's fallback mode "0" and copies "1",
    // replacing the unshowable values.
    third->bsSkinXFormButton7->click();
    const ReceiptSettings t = ReceiptSettings::Load(programDir());
    EXPECT_EQ(t.printByDefault, QStringLiteral("N"));
    EXPECT_EQ(t.mode, QStringLiteral("0"));
    EXPECT_EQ(t.copies, QStringLiteral("1"));
}

// Two copies of the program in one folder share printer.ini: a save writes the
// keys changed on its page and keeps what the other copy saved meanwhile.
TEST_F(OtherSettingsTest, ReceiptSaveKeepsKeysTheOtherCopySavedMeanwhile)
{
    // One interleaving: otherCopy edits and saves the file after this page loaded; edit changes
    // this page; expected applies both changes to base.
    struct Case {
        const char* name;
        std::function<void(ReceiptSettings&)> otherCopy;  // saved between this page's load and save
        std::function<void(TFrmQTSZ*)> edit;              // on this page
        std::function<void(ReceiptSettings&)> expected;   // the base file with both changes
    };
    // The first two cases touch different keys and both survive. In the third, both sides change
    // footer1, and this page's value wins.
    const Case cases[] = {
        {"other keys",
         [](ReceiptSettings& s) {
             s.copies = QStringLiteral("5"), s.mode = QStringLiteral("1"), s.title2 = QStringLiteral("二号");
         },
         [](TFrmQTSZ* p) { p->edtTitle1->setText(QStringLiteral("新标题")); },
         [](ReceiptSettings& s) {
             s.copies = QStringLiteral("5"), s.mode = QStringLiteral("1"), s.title2 = QStringLiteral("二号");
             s.title1 = QStringLiteral("新标题");
         }},
        {"the tick there, the copies here",
         [](ReceiptSettings& s) { s.printByDefault = QStringLiteral("Y"); },
         [](TFrmQTSZ* p) { p->spnCopies->setValue(3); },
         [](ReceiptSettings& s) { s.printByDefault = QStringLiteral("Y"), s.copies = QStringLiteral("3"); }},
        {"the same key: this save's value",
         [](ReceiptSettings& s) { s.footer1 = QStringLiteral("那边"); },
         [](TFrmQTSZ* p) { p->edtFooter1->setText(QStringLiteral("这边")); },
         [](ReceiptSettings& s) { s.footer1 = QStringLiteral("这边"); }},
    };
    // Shared starting file; footer2 and title2 stay empty throughout.
    ReceiptSettings base;
    base.printByDefault = QStringLiteral("N");
    base.mode = QStringLiteral("0");
    base.title1 = QStringLiteral("本店");
    base.footer1 = QStringLiteral("谢谢");
    base.copies = QStringLiteral("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case so no case starts from the previous case's result.
        ASSERT_TRUE(base.save(programDir()));
        TFrmQTSZ* page = openPage();
        // Loaded only after openPage, so the page holds the base values while this other copy
        // saves.
        ReceiptSettings other = ReceiptSettings::Load(programDir());
        c.otherCopy(other);
        ASSERT_TRUE(other.save(programDir()));
        c.edit(page);
        prompt.clear();
        page->bsSkinXFormButton7->click();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("修改成功")});

        ReceiptSettings expected = base;
        c.expected(expected);
        const ReceiptSettings s = ReceiptSettings::Load(programDir());
        EXPECT_EQ(s.printByDefault, expected.printByDefault);
        EXPECT_EQ(s.mode, expected.mode);
        EXPECT_EQ(s.title1, expected.title1);
        EXPECT_EQ(s.title2, expected.title2);
        EXPECT_EQ(s.footer1, expected.footer1);
        EXPECT_EQ(s.footer2, expected.footer2);
        EXPECT_EQ(s.copies, expected.copies);
    }
}

// Titles pasted with line breaks: each break is saved as the blank the field
// shows, the file keeps one key a line, and receipts still print.
TEST_F(OtherSettingsTest, PastedLineBreaksStayInsideTheirTitle)
{
    TFrmQTSZ* page = openPage();
    page->cboPrintMode->setCurrentIndex(0);
    page->spnCopies->setValue(2);
    // Each text includes line breaks; title1 also has text shaped like a section header and a key
    // line.
    const std::pair<QLineEdit*, const char*> pastes[] = {
        {page->edtTitle1, "店名\n[sl]\nsl=0"},
        {page->edtTitle2, "欢迎光临\n本店"},
        {page->edtFooter1, "谢谢\r\n惠顾"},
    };
    for (const auto& [edit, text] : pastes) {
        // Pasting through the clipboard goes through the field's own paste handling, as a user's
        // paste would.
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        edit->setFocus();
        edit->paste();
    }
    page->bsSkinXFormButton7->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("修改成功")});

    const ReceiptSettings s = ReceiptSettings::Load(programDir());
    // Each line break became one blank, so the file keeps one line per key.
    EXPECT_EQ(s.title1, QStringLiteral("店名 [sl] sl=0"));
    EXPECT_EQ(s.title2, QStringLiteral("欢迎光临 本店"));
    // A CR LF pair becomes two blanks.
    EXPECT_EQ(s.footer1, QStringLiteral("谢谢  惠顾"));
    EXPECT_EQ(s.copies, QStringLiteral("2"));

    prompt.clear();
    ReceiptOutputs out;
    QList<QByteArray> sent;
    // The port callback records the bytes of each printed copy and reports success.
    out.port = [&](const QByteArray& b) {
        sent << b;
        return true;
    };
    // Printing with empty receipt data shows that the saved settings alone give two copies and no
    // prompt.
    const ReceiptPrintOutcome printed = PrintReceipt(ReceiptData(), s, out);
    EXPECT_FALSE(printed.refusedZero);
    EXPECT_EQ(printed.copiesPrinted, 2);
    EXPECT_TRUE(prompt.shown.isEmpty());
    ASSERT_EQ(sent.size(), 2);
    // Title text reaches the printer GB18030-encoded, with the pasted break now a blank.
    EXPECT_TRUE(sent[0].contains(ToGb18030(QStringLiteral("欢迎光临 本店"))));
}

}  // namespace
