// The reminder centre, its add/modify/filter dialogs and the daily pop-up.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reminders/daily_reminder_dialog.h"
#include "reminders/due_today.h"
#include "reminders/reminder_centre_page.h"
#include "reminders/reminder_edit_dialog.h"
#include "screenshot.h"
#include "shell/main_window.h"

namespace {

// Sets one key of the operator's rights list, so a test can withdraw or grant a single right.
void SetRight(const QString& key, const QString& value) { SetListValue(OperatorRights, key, value); }

}  // namespace

// Fixture whose clock is fixed at Monday 2025-06-16 09:00, so the due-today checks and the dates
// written (lrrq becomes "2025-06-16") do not depend on when the tests run.
class ReminderCentreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        SetFixedNow(QDateTime(QDate(2025, 6, 16), QTime(9, 0)));  // a Monday
    }
    // The member's id is set explicitly, so a test can make member ids equal to reminder numbers.
    void member(const QString& card, const QString& name, qint64 id, const QString& csrq = {},
                const QString& phone = QStringLiteral("13800000000"))
    {
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, id, csrq, yddh) VALUES (?, ?, ?, ?, ?)"),
             {card, name, id, csrq, phone});
    }
    // Inserts a reminder with its display names empty, txsjmc 'shown', txnr 'text' and richtime 0.
    // It returns MAX(id), which is the new row's number because rows are numbered as they are
    // inserted (a fresh table gives 1, 2, 3).
    qint64 reminder(const QString& card, int txfs, const QString& txsj, const QString& lrrq = QStringLiteral("2025-06-01"),
                    int lxzt = 0, const QString& txlx = QStringLiteral("1"))
    {
        exec(QStringLiteral("INSERT INTO tx (hykh, txlx, txlxmc, txfs, txfsmc, txsj, txsjmc, txnr, lxzt, ztmc, lxjg, "
                            "lrrq, richtime) VALUES (?, ?, '', ?, '', ?, 'shown', 'text', ?, '', '', ?, 0)"),
             {card, txlx, txfs, txsj, lxzt, lrrq});
        return scalar(QStringLiteral("SELECT MAX(id) FROM tx")).toLongLong();
    }
    // Reminder numbers listed by the centre, in order.
    static QList<qint64> listed(TFrmSJTX& page)
    {
        QList<qint64> ids;
        // Column 0 of the grid is the reminder number (header "提醒编号").
        auto* m = page.DBGridEh2->model();
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->index(r, 0).data().toLongLong();
        return ids;
    }
    QVariant txValue(qint64 id, const char* column)
    {
        // The column name is spliced into the SQL text, while the id is bound, so only the column
        // names written in these tests are ever passed.
        return scalar(QStringLiteral("SELECT %1 FROM tx WHERE id = ?").arg(QLatin1String(column)), {id});
    }
};

TEST_F(ReminderCentreTest, ListsRightsAndSearch)
{
    member(QStringLiteral("C1"), QStringLiteral("张三"), 1);
    member(QStringLiteral("C2"), QStringLiteral("李四"), 2);
    // txfs 2 is weekly, and the seven characters cover Monday to Sunday; "1000000" is Mondays
    // only, so it is due on the fixed Monday.
    const qint64 dueWeekly = reminder(QStringLiteral("C1"), 2, QStringLiteral("1000000"));  // Mondays
    // txfs 3 is monthly; day 9 is not due on the 16th.
    const qint64 notDue = reminder(QStringLiteral("C2"), 3, QStringLiteral("9"));
    // The card has no hyxx row, so the reminder does not appear in any list below.
    reminder(QStringLiteral("NOMEMBER"), 2, QStringLiteral("1111111"));  // never listed

    QWidget host;
    TFrmSJTX page(nullptr, &host);
    // No query runs when the page is built, so the grid stays empty until a button is used.
    EXPECT_EQ(page.RowCount(), 0);  // empty until a button is used
    // Headers 0 and 11 are checked, so the grid has at least twelve columns.
    EXPECT_EQ(page.DBGridEh2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("提醒编号"));
    EXPECT_EQ(page.DBGridEh2->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("联系地址"));

    // Button 2 lists every reminder that has a member, in insertion order here.
    page.bsSkinXFormButton2Click();
    EXPECT_EQ(listed(page), (QList<qint64>{dueWeekly, notDue}));

    // An empty search is "当日提醒": richtime recomputed, the due ones listed.
    page.bsSkinEdit1->setText(QStringLiteral("  "));
    // Return in the search field runs the search; a text of blanks counts as empty.
    QTest::keyClick(page.bsSkinEdit1, Qt::Key_Return);
    EXPECT_EQ(listed(page), QList<qint64>{dueWeekly});
    // The recompute marked the weekly reminder due with richtime 1.
    EXPECT_EQ(txValue(dueWeekly, "richtime").toInt(), 1);

    // The search text is trimmed, so " C2 " finds card C2.
    page.bsSkinEdit1->setText(QStringLiteral(" C2 "));
    page.bsSkinXFormButton4Click();
    EXPECT_EQ(listed(page), QList<qint64>{notDue});

    // Without txcx every list refuses and the grid stays as it was.
    SetRight(QStringLiteral("txcx"), QStringLiteral("0"));
    prompt.clear();
    page.bsSkinXFormButton1Click();
    page.bsSkinXFormButton2Click();
    page.bsSkinXFormButton3Click();
    page.bsSkinXFormButton4Click();
    page.bsSkinXFormButton5Click();
    page.bsSkinEdit1->clear();
    page.bsSkinXFormButton4Click();  // empty search: the refusal of "当日提醒"
    ASSERT_EQ(prompt.shown.size(), 6);
    for (const ShownBox& b : prompt.shown) {
        EXPECT_EQ(b.text, QStringLiteral("对不起，您没有该权限！"));
        EXPECT_EQ(b.title, QStringLiteral("提示"));
    }
    // The refusals left the grid as the C2 search filled it.
    EXPECT_EQ(listed(page), QList<qint64>{notDue});

    // zjtx still allows adding; the card's reminders are then listed.
    SetRight(QStringLiteral("zjtx"), QStringLiteral("1"));
    WorkModal([](QWidget* d) {
        auto* dialog = qobject_cast<TFrmTJTXNR*>(d);
        ASSERT_NE(dialog, nullptr);
        // Text that is not all digits is searched as a member name, so "张三" finds C1.
        dialog->bsSkinEdit1->setText(QStringLiteral("张三"));  // not digits: the name
        dialog->Action3Execute();
        dialog->bsSkinXFormButton7Click();
        dialog->bsSkinComboBox8->setCurrentIndex(2);
        // Mode index 2 is monthly, and day index 8 is day 9.
        dialog->bsSkinComboBox1->setCurrentIndex(8);
        EXPECT_EQ(dialog->lblCardNo->text(), QStringLiteral("C1"));
        QTest::keyClick(dialog, Qt::Key_F5);
        // If F5 did not close the dialog, it is rejected so the modal loop returns and the test
        // can go on.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "F5 did not save";
            dialog->reject();
        }
    });
    // Button 9 opens the add dialog; after the save the page lists the chosen card's reminders,
    // the existing weekly one first and the new monthly one after it.
    page.bsSkinXFormButton9Click();
    const QList<qint64> c1 = listed(page);
    ASSERT_EQ(c1.size(), 2);
    EXPECT_EQ(c1[0], dueWeekly);
    EXPECT_EQ(txValue(c1[1], "txsj").toString(), QStringLiteral("9"));

    page.resize(1000, 400);
    Shoot(&page, QStringLiteral("reminder_centre"), 0);
}

// Member ids 3 and 1 equal reminder numbers 3 and 1, so a delete that used the member's id would
// hit another reminder.
TEST_F(ReminderCentreTest, DeleteRemovesExactlyTheChosenReminder)
{
    // Member ids that equal other reminders' numbers: deleting by the member's
    // id would remove the wrong reminder.
    member(QStringLiteral("C1"), QStringLiteral("张三"), 3);
    member(QStringLiteral("C2"), QStringLiteral("李四"), 1);
    const qint64 a = reminder(QStringLiteral("C2"), 3, QStringLiteral("1"));  // id 1
    const qint64 b = reminder(QStringLiteral("C2"), 3, QStringLiteral("2"));  // id 2
    const qint64 c = reminder(QStringLiteral("C1"), 3, QStringLiteral("3"));  // id 3

    QWidget host;
    TFrmSJTX page(nullptr, &host);
    page.bsSkinXFormButton2Click();
    // Row 1 is the second row, reminder b.
    page.SelectRow(1);
    ASSERT_EQ(page.CurrentReminderId(), b);

    // Answering Cancel to the question keeps all three reminders.
    prompt.answers = {PromptAnswer::Cancel};
    page.bsSkinXFormButton11Click();
    EXPECT_EQ(count(QStringLiteral("tx")), 3);
    EXPECT_EQ(prompt.shown.last().text, QStringLiteral("是否删除提醒？"));

    prompt.answers = {PromptAnswer::Ok};
    page.bsSkinXFormButton11Click();
    EXPECT_EQ(listed(page), (QList<qint64>{a, c}));
    // Deleting a reminder never deletes its member; both hyxx rows remain.
    EXPECT_EQ(count(QStringLiteral("hyxx")), 2);

    // Deleting the last reminder of a member leaves the member.
    page.SelectRow(1);
    prompt.answers = {PromptAnswer::Ok};
    page.bsSkinXFormButton11Click();
    EXPECT_EQ(listed(page), QList<qint64>{a});
    EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh = 'C1'")), 1);
}

TEST_F(ReminderCentreTest, AddDialogWritesEachMode)
{
    member(QStringLiteral("0012"), QStringLiteral("王五"), 1);
    member(QStringLiteral("12"), QStringLiteral("赵六"), 2);

    // Each case gives the combo choices of one mode and the columns written: the mode code, its
    // name, and the timing code and its name.
    struct Case {
        const char* what;
        std::function<void(TFrmTJTXNR&)> choose;
        int txfs;
        const char* txfsmc;
        const char* txsj;
        const char* txsjmc;
    } cases[] = {
        {"yearly 3/5", [](TFrmTJTXNR& d) {
             d.bsSkinComboBox8->setCurrentIndex(3);
             d.bsSkinComboBox2->setCurrentIndex(2);
             d.bsSkinComboBox3->setCurrentIndex(4);
         }, 4, "每年", "0305", "3月5号"},
        {"monthly 9", [](TFrmTJTXNR& d) {
             d.bsSkinComboBox8->setCurrentIndex(2);
             d.bsSkinComboBox1->setCurrentIndex(8);
         }, 3, "每月", "9", "9号"},
        {"weekly Monday and Sunday", [](TFrmTJTXNR& d) {
             d.bsSkinComboBox8->setCurrentIndex(1);
             d.weekBoxes[0]->setChecked(true);
             d.weekBoxes[6]->setChecked(true);
         }, 2, "每周", "1000001", "一七"},
        {"weekly none ticked", [](TFrmTJTXNR& d) { d.bsSkinComboBox8->setCurrentIndex(1); }, 2, "每周", "0000000", ""},
        {"once", [](TFrmTJTXNR& d) { d.bsSkinDateEdit1->setDate(QDate(2025, 7, 1)); }, 1, "一次性", "2025-07-01",
         "2025-07-01"},
    };
    for (const Case& c : cases) {
        TFrmTJTXNR d;
        // A digit text searches the card exactly, so "0012" does not find card "12".
        d.bsSkinEdit1->setText(QStringLiteral("0012"));
        d.Action3Execute();
        ASSERT_EQ(d.DBGridEh1->model()->rowCount(), 1) << c.what;  // "0012" only, never "12"
        // Button 7 takes the found member, which fills the card and name labels.
        d.bsSkinXFormButton7Click();
        EXPECT_EQ(d.lblName->text(), QStringLiteral("王五"));
        c.choose(d);
        // The panel index is the mode code minus one; monthly index 2 shows panel 2, which is txfs
        // 3.
        EXPECT_EQ(d.modePanels->currentIndex(), c.txfs - 1) << c.what;
        // The text is trimmed, so " 回访 " is saved as "回访".
        d.bsSkinEdit2->setText(QStringLiteral(" 回访 "));
        // The flag is reset, so only this save can set it; a save also puts the card number in
        // ResultText.
        ResultFlag = false;
        d.Action1Execute();
        ASSERT_TRUE(ResultFlag) << c.what;
        EXPECT_EQ(ResultText, QStringLiteral("0012"));
        const qint64 id = scalar(QStringLiteral("SELECT MAX(id) FROM tx")).toLongLong();
        EXPECT_EQ(txValue(id, "hykh").toString(), QStringLiteral("0012"));
        EXPECT_EQ(txValue(id, "txfs").toInt(), c.txfs) << c.what;
        EXPECT_EQ(txValue(id, "txfsmc").toString(), QString::fromUtf8(c.txfsmc)) << c.what;
        EXPECT_EQ(txValue(id, "txsj").toString(), QString::fromUtf8(c.txsj)) << c.what;
        EXPECT_EQ(txValue(id, "txsjmc").toString(), QString::fromUtf8(c.txsjmc)) << c.what;
        // New reminders are always type "1" (其他提醒) and uncontacted (未联系), and lrrq is the fixed
        // today.
        EXPECT_EQ(txValue(id, "txlx").toString(), QStringLiteral("1"));
        EXPECT_EQ(txValue(id, "txlxmc").toString(), QStringLiteral("其他提醒"));
        EXPECT_EQ(txValue(id, "txnr").toString(), QStringLiteral("回访"));
        EXPECT_EQ(txValue(id, "ztmc").toString(), QStringLiteral("未联系"));
        EXPECT_EQ(txValue(id, "lrrq").toString(), QStringLiteral("2025-06-16"));
    }

    // Names search by the whole name; a 15-digit text searches the card.
    TFrmTJTXNR d;
    // A name must match as a whole; "赵六" finds card "12".
    d.bsSkinEdit1->setText(QStringLiteral("赵六"));
    d.Action3Execute();
    ASSERT_EQ(d.DBGridEh1->model()->rowCount(), 1);
    EXPECT_EQ(d.DBGridEh1->model()->index(0, 0).data().toString(), QStringLiteral("12"));
    // A 15-digit text is searched as a card number and finds nothing here.
    d.bsSkinEdit1->setText(QStringLiteral("123456789012345"));
    d.Action3Execute();
    EXPECT_EQ(d.DBGridEh1->model()->rowCount(), 0);
    d.bsSkinXFormButton8Click();

    // No member chosen: refused, nothing written, the dialog stays.
    const int before = count(QStringLiteral("tx"));
    ResultFlag = false;
    prompt.clear();
    // With no member chosen, the save is refused with a box, writes nothing and leaves the flag
    // false.
    d.Action1Execute();
    EXPECT_FALSE(ResultFlag);
    EXPECT_EQ(count(QStringLiteral("tx")), before);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("不能添加会员，请先选择会员"));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));

    d.bsSkinEdit1->setText(QStringLiteral("0012"));
    // The dialog is shown and given 20 ms to paint before the screenshots.
    d.show();
    d.Action3Execute();
    QTest::qWait(20);
    Shoot(&d, QStringLiteral("reminder_add_search"), 0);
    d.bsSkinXFormButton7Click();
    d.bsSkinComboBox8->setCurrentIndex(1);
    Shoot(&d, QStringLiteral("reminder_add"), 0);
}

TEST_F(ReminderCentreTest, ModifyDialogPrefillsAndRewrites)
{
    member(QStringLiteral("B1"), QStringLiteral("生日"), 1, QStringLiteral("1990-03-01"));
    member(QStringLiteral("B2"), QStringLiteral("无生日"), 2);
    // The srtx setting of 3 appears later as the birthday timing name "生日前3天".
    exec(QStringLiteral("INSERT INTO srtx (zt, srtx) VALUES ('1', 3)"));
    // txfs 5 with txlx "0" is a birthday reminder; its code "0301" is the member's birthday as
    // MMDD.
    const qint64 birthday = reminder(QStringLiteral("B1"), 5, QStringLiteral("0301"), QStringLiteral("2025-01-01"), 0,
                                     QStringLiteral("0"));
    const qint64 yearly = reminder(QStringLiteral("B1"), 4, QStringLiteral("0305"));
    const qint64 weekly = reminder(QStringLiteral("B2"), 2, QStringLiteral("0100000"));

    QWidget host;
    TFrmSJTX page(nullptr, &host);
    page.bsSkinXFormButton2Click();

    // A birthday reminder opens on mode 5 with the birthday shown; changed to
    // weekly Wednesday and "已联系" it becomes an other reminder.
    page.SelectRow(0);
    WorkModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmXGTXNR*>(w);
        ASSERT_NE(d, nullptr);
        // A birthday reminder opens on mode index 4, with panel 4 showing the member's csrq.
        EXPECT_EQ(d->bsSkinComboBox8->currentIndex(), 4);
        EXPECT_EQ(d->modePanels->currentIndex(), 4);
        EXPECT_EQ(d->bsSkinDateEdit2->date(), QDate(1990, 3, 1));
        Shoot(d, QStringLiteral("reminder_modify_birthday"), 0);
        d->bsSkinComboBox8->setCurrentIndex(1);
        // Box 2 is Wednesday, which gives "0010000" and 三; combo 7 index 1 is the contacted state.
        d->weekBoxes[2]->setChecked(true);
        d->bsSkinComboBox7->setCurrentIndex(1);
        d->bsSkinEdit3->setText(QStringLiteral(" 已打电话 "));
        d->Action1Execute();
    });
    // Button 10 opens the modify dialog on the selected row.
    page.bsSkinXFormButton10Click();
    EXPECT_EQ(txValue(birthday, "txfs").toInt(), 2);
    // Leaving mode 5 turns the reminder into an other reminder (txlx "1"), and the result text is
    // trimmed.
    EXPECT_EQ(txValue(birthday, "txlx").toString(), QStringLiteral("1"));
    EXPECT_EQ(txValue(birthday, "txlxmc").toString(), QStringLiteral("其他提醒"));
    EXPECT_EQ(txValue(birthday, "txfsmc").toString(), QStringLiteral("每周"));
    EXPECT_EQ(txValue(birthday, "txsj").toString(), QStringLiteral("0010000"));
    EXPECT_EQ(txValue(birthday, "txsjmc").toString(), QStringLiteral("三"));
    EXPECT_EQ(txValue(birthday, "lxzt").toInt(), 1);
    EXPECT_EQ(txValue(birthday, "ztmc").toString(), QStringLiteral("已联系"));
    EXPECT_EQ(txValue(birthday, "lxjg").toString(), QStringLiteral("已打电话"));
    // Any modify that writes also sets lrrq to today.
    EXPECT_EQ(txValue(birthday, "lrrq").toString(), QStringLiteral("2025-06-16"));
    EXPECT_EQ(listed(page), (QList<qint64>{birthday, yearly}));  // the card's reminders

    // Yearly "0305" fills month 3 and day 5; a weekly code ticks its days.
    TFrmXGTXNR y;
    // Prefill takes the reminder number, the card, the mode code and the timing code; "0305"
    // selects month index 2 and day index 4.
    y.Prefill(yearly, QStringLiteral("B1"), {}, 0, {}, {}, 4, QStringLiteral("0305"), {});
    EXPECT_EQ(y.bsSkinComboBox2->currentIndex(), 2);
    EXPECT_EQ(y.bsSkinComboBox3->currentIndex(), 4);
    EXPECT_EQ(y.modePanels->currentIndex(), 3);
    TFrmXGTXNR w;
    // The code is trimmed first; "0100001" ticks Tuesday (box 1) and Sunday (box 6).
    w.Prefill(yearly, QStringLiteral("B1"), {}, 0, {}, {}, 2, QStringLiteral(" 0100001 "), {});
    EXPECT_EQ(w.modePanels->currentIndex(), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.weekBoxes[i]->isChecked(), i == 1 || i == 6) << i;
    // Codes that cannot be read leave the controls as they were.
    const struct {
        int txfs;
        const char* txsj;
    } unreadable[] = {{3, "x"}, {3, "32"}, {4, "1399"}, {4, "305"}, {2, "11"}, {1, "2025-02-30"}};
    for (const auto& u : unreadable) {
        TFrmXGTXNR bad;
        bad.Prefill(yearly, QStringLiteral("B1"), {}, 0, {}, {}, u.txfs, QString::fromLatin1(u.txsj), {});
        EXPECT_EQ(bad.bsSkinComboBox1->currentIndex(), 0) << u.txsj;
        EXPECT_EQ(bad.bsSkinComboBox2->currentIndex(), 0) << u.txsj;
        EXPECT_EQ(bad.bsSkinComboBox3->currentIndex(), 0) << u.txsj;
        EXPECT_FALSE(bad.weekBoxes[0]->isChecked()) << u.txsj;
        // The date edit keeps the fixed today.
        EXPECT_EQ(bad.bsSkinDateEdit1->date(), QDate(2025, 6, 16)) << u.txsj;
    }

    // Switched to mode 5: a birthday code of its own, from the member's birthday.
    // (Filled as the list shows each reminder: a save compares with what it showed.)
    const struct {
        qint64 id;
        const char* card;
        int shownMode;
        const char* shownTxsj;
        const char* txsj;
    } toBirthday[] = {{yearly, "B1", 4, "0305", "0301"}, {weekly, "B2", 2, "0100000", "0000"}};
    for (const auto& c : toBirthday) {
        TFrmXGTXNR d;
        d.Prefill(c.id, QString::fromLatin1(c.card), {}, 0, {}, {}, c.shownMode, QString::fromLatin1(c.shownTxsj), {});
        d.bsSkinComboBox8->setCurrentIndex(4);
        d.Action1Execute();
        EXPECT_EQ(txValue(c.id, "txlx").toString(), QStringLiteral("0"));
        EXPECT_EQ(txValue(c.id, "txlxmc").toString(), QStringLiteral("生日提醒"));
        EXPECT_EQ(txValue(c.id, "txfsmc").toString(), QStringLiteral("生日提醒"));
        EXPECT_EQ(txValue(c.id, "txsj").toString(), QString::fromLatin1(c.txsj));
        EXPECT_EQ(txValue(c.id, "txsjmc").toString(), QStringLiteral("生日前3天"));
    }
    // A reminder that already is a birthday reminder keeps its timing.
    exec(QStringLiteral("UPDATE tx SET txsjmc='生日当天' WHERE id=?"), {yearly});
    {
        TFrmXGTXNR d;
        d.Prefill(yearly, QStringLiteral("B1"), {}, 0, QStringLiteral("text"), {}, 5, QStringLiteral("0301"), {});
        d.bsSkinEdit2->setText(QStringLiteral("新内容"));
        d.Action1Execute();
        EXPECT_EQ(txValue(yearly, "txsjmc").toString(), QStringLiteral("生日当天"));
        EXPECT_EQ(txValue(yearly, "txnr").toString(), QStringLiteral("新内容"));
    }

    // A reminder deleted meanwhile: nothing changes and nothing is added; the
    // save fails and says what is gone.
    exec(QStringLiteral("DELETE FROM tx WHERE id=?"), {weekly});
    const int before = count(QStringLiteral("tx"));
    for (int mode : {1, 5}) {
        prompt.clear();
        TFrmXGTXNR d;
        d.Prefill(weekly, QStringLiteral("B2"), {}, 0, {}, {}, mode, QString(), {});
        d.Action1Execute();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：提醒“%1”已不存在").arg(weekly)});
    }
    EXPECT_EQ(count(QStringLiteral("tx")), before);
}

// Another counter records a contact, changes the timing or deletes the
// reminder while the modify dialog (filled from the list) is open: the save
// writes what was changed in the dialog, keeps what the other counter
// recorded, refuses a field changed at both and fails on a deleted row.
TEST_F(ReminderCentreTest, ModifyWritesOnlyWhatTheDialogChanged)
{
    member(QStringLiteral("C1"), QStringLiteral("张三"), 1);
    // Builds an edit step that sets the reminder text to t.
    const auto text = [](const char* t) { return [t](TFrmXGTXNR* d) { d->bsSkinEdit2->setText(QString::fromUtf8(t)); }; };
    const char* const contacted = "UPDATE tx SET lxzt=1, ztmc='已联系', lxjg='已回电' WHERE id=%1";
    const QString crossed = QStringLiteral("已被其他操作员修改，请关闭后重新打开再修改！");
    struct Case {
        const char* name;
        const char* other;  // the other counter's statement, %1 the reminder's number
        std::function<void(TFrmXGTXNR*)> edit;
        // A case with a non-empty message expects the save to be refused and the dialog to stay
        // open.
        QString message;    // empty: saved and closed
        // the row afterwards (nothing when gone)
        const char* txnr;
        int lxzt;
        const char* lxjg;
        int txfs;
        const char* txsj;
        const char* lrrq;
    };
    // The dialog's changes are merged field by field. Text changed here with the contact recorded
    // there keeps both. The same contact recorded at both sides is accepted. A result or timing
    // changed at both sides is refused and writes none of the dialog's changes, so lrrq stays
    // 2025-06-01.
    const Case cases[] = {
        {"contact recorded there, text changed here", contacted, text("新内容"), {}, "新内容", 1, "已回电", 2, "1000000",
         "2025-06-16"},
        {"contact recorded at both", contacted, [](TFrmXGTXNR* d) { d->bsSkinComboBox7->setCurrentIndex(1); }, {}, "text",
         1, "已回电", 2, "1000000", "2025-06-16"},
        {"nothing changed here", contacted, [](TFrmXGTXNR*) {}, {}, "text", 1, "已回电", 2, "1000000", "2025-06-16"},
        {"result changed at both", "UPDATE tx SET lxjg='已回电' WHERE id=%1", [](TFrmXGTXNR* d) {
             d->bsSkinEdit2->setText(QStringLiteral("新内容"));
             d->bsSkinEdit3->setText(QStringLiteral("不在家"));
         }, QStringLiteral("联系结果") + crossed, "text", 0, "已回电", 2, "1000000", "2025-06-01"},
        {"timing changed there, text here", "UPDATE tx SET txfs=3, txfsmc='每月', txsj='9' WHERE id=%1", text("新内容"), {},
         "新内容", 0, "", 3, "9", "2025-06-16"},
        {"timing changed at both", "UPDATE tx SET txsj='0010000' WHERE id=%1",
         [](TFrmXGTXNR* d) { d->weekBoxes[4]->setChecked(true); }, QStringLiteral("提醒时间") + crossed, "text", 0, "", 2,
         "0010000", "2025-06-01"},
        // A state stored as NULL (another program's file) is "未联系", as the dialog shows it.
        {"state stored as NULL, contacted here", "UPDATE tx SET lxzt=NULL WHERE id=%1",
         [](TFrmXGTXNR* d) { d->bsSkinComboBox7->setCurrentIndex(1); }, {}, "text", 1, "", 2, "1000000", "2025-06-16"},
        {"deleted there", "DELETE FROM tx WHERE id=%1", text("新内容"), QStringLiteral("操作失败，数据未保存：提醒“%1”已不存在"),
         nullptr, 0, nullptr, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty tx table with one weekly reminder.
        exec(QStringLiteral("DELETE FROM tx"));
        const qint64 id = reminder(QStringLiteral("C1"), 2, QStringLiteral("1000000"));
        QWidget host;
        TFrmSJTX page(nullptr, &host);
        page.bsSkinXFormButton2Click();
        page.SelectRow(0);
        prompt.clear();
        ResultFlag = false;
        bool stayed = false;
        WorkModal([&](QWidget* w) {
            auto* d = qobject_cast<TFrmXGTXNR*>(w);
            ASSERT_NE(d, nullptr);
            // The other counter writes after the dialog was filled from the list, so the dialog
            // still shows the old values.
            ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.other).arg(id)));
            c.edit(d);
            d->Action1Execute();
            // A refused save leaves the dialog open; it is rejected so the modal loop returns.
            stayed = d->isVisible();
            if (stayed)
                d->reject();
        });
        page.bsSkinXFormButton10Click();
        // The gone-row message names the reminder, so its %1 is filled with this case's number.
        const QString message = c.message.contains(QStringLiteral("%1")) ? c.message.arg(id) : c.message;
        EXPECT_EQ(prompt.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(stayed, !message.isEmpty());
        EXPECT_EQ(ResultFlag, message.isEmpty());
        if (!c.txnr) {
            EXPECT_EQ(count(QStringLiteral("tx")), 0);
            continue;
        }
        EXPECT_EQ(txValue(id, "txnr").toString(), QString::fromUtf8(c.txnr));
        EXPECT_EQ(txValue(id, "lxzt").toInt(), c.lxzt);
        // The base row has an empty ztmc, so only a contacted row is expected to have "已联系".
        EXPECT_EQ(txValue(id, "ztmc").toString(), c.lxzt == 1 ? QStringLiteral("已联系") : QString());
        EXPECT_EQ(txValue(id, "lxjg").toString(), QString::fromUtf8(c.lxjg));
        EXPECT_EQ(txValue(id, "txfs").toInt(), c.txfs);
        EXPECT_EQ(txValue(id, "txsj").toString(), QString::fromLatin1(c.txsj));
        EXPECT_EQ(txValue(id, "lrrq").toString(), QString::fromLatin1(c.lrrq));
    }
}

// Another counter changes a reminder after this counter listed it: the
// modify dialog shows it as stored; a change there to the field changed here
// is refused and the list is read again, and the dialog opened again shows
// it and saves. A reminder deleted before the dialog opens: the save says it
// is gone and the list no longer shows it.
TEST_F(ReminderCentreTest, ModifyStartsFromTheReminderAsStored)
{
    member(QStringLiteral("C1"), QStringLiteral("张三"), 1);
    const qint64 id = reminder(QStringLiteral("C1"), 2, QStringLiteral("1000000"));
    QWidget host;
    TFrmSJTX page(nullptr, &host);
    page.bsSkinXFormButton2Click();
    const auto other = [&](const char* sql) { ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(sql).arg(id))); };
    const auto listedText = [&] {
        // RlTxnr is the grid column that holds the reminder text.
        return page.RowCount() > 0 ? page.DBGridEh2->model()->index(0, RlTxnr).data().toString() : QString();
    };
    // Opens the dialog on the first listed reminder and works it.
    const auto modify = [&](const std::function<void(TFrmXGTXNR*)>& work) {
        page.SelectRow(0);
        prompt.clear();
        WorkModal([&](QWidget* w) {
            auto* d = qobject_cast<TFrmXGTXNR*>(w);
            ASSERT_NE(d, nullptr);
            work(d);
            // Action2 closes a dialog that a refused save left open.
            if (d->isVisible())
                d->Action2Execute();
        });
        page.bsSkinXFormButton10Click();
    };

    // This change comes before the dialog opens; the dialog reads the stored "甲", not the listed
    // "text".
    other("UPDATE tx SET txnr='甲' WHERE id=%1");
    modify([&](TFrmXGTXNR* d) {
        EXPECT_EQ(d->bsSkinEdit2->text(), QStringLiteral("甲"));
        EXPECT_EQ(d->lblName->text(), QStringLiteral("张三"));
        // This change comes while the dialog is open, so changing the same field here is refused,
        // and the list is read again and shows "乙".
        other("UPDATE tx SET txnr='乙' WHERE id=%1");
        d->bsSkinEdit2->setText(QStringLiteral("丙"));
        d->Action1Execute();
    });
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("提醒内容已被其他操作员修改，请关闭后重新打开再修改！")});
    EXPECT_EQ(listedText(), QStringLiteral("乙"));

    // Opened again, the dialog starts from "乙", and the save of "丙" goes through without a box.
    modify([&](TFrmXGTXNR* d) {
        EXPECT_EQ(d->bsSkinEdit2->text(), QStringLiteral("乙"));
        d->bsSkinEdit2->setText(QStringLiteral("丙"));
        d->Action1Execute();
    });
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(txValue(id, "txnr").toString(), QStringLiteral("丙"));
    EXPECT_EQ(listedText(), QStringLiteral("丙"));

    // Deleted before opening: the dialog shows an empty text, the save fails, and the list drops
    // the row.
    other("DELETE FROM tx WHERE id=%1");
    modify([&](TFrmXGTXNR* d) {
        EXPECT_EQ(d->bsSkinEdit2->text(), QString());
        d->Action1Execute();
    });
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：提醒“%1”已不存在").arg(id)});
    EXPECT_EQ(page.RowCount(), 0);
}

// A reminder deleted, or the chosen member deleted, at the other counter
// before the delete or the add: the operation fails and says what is gone.
TEST_F(ReminderCentreTest, DeleteAndAddFailWhenTheirRowIsGone)
{
    member(QStringLiteral("C1"), QStringLiteral("张三"), 1);
    const qint64 id = reminder(QStringLiteral("C1"), 2, QStringLiteral("1000000"));
    QWidget host;
    TFrmSJTX page(nullptr, &host);
    page.bsSkinXFormButton2Click();
    page.SelectRow(0);
    // The reminder is deleted after it was selected, so the confirmed delete finds no row and says
    // so.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM tx WHERE id=%1").arg(id)));
    prompt.answers = {PromptAnswer::Ok};
    page.bsSkinXFormButton11Click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("是否删除提醒？"),
                                          QStringLiteral("操作失败，数据未保存：提醒“%1”已不存在").arg(id)}));
    EXPECT_EQ(page.RowCount(), 0);  // said gone, no longer listed

    prompt.clear();
    ResultFlag = false;
    bool stayed = false;
    WorkModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmTJTXNR*>(w);
        ASSERT_NE(d, nullptr);
        d->bsSkinEdit1->setText(QStringLiteral("张三"));
        d->Action3Execute();
        d->bsSkinXFormButton7Click();
        // The member is deleted after being chosen; the add fails, inserts no reminder and leaves
        // the dialog open.
        ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM hyxx WHERE hykh='C1'")));
        d->Action1Execute();
        stayed = d->isVisible();
        if (stayed)
            d->reject();
    });
    page.bsSkinXFormButton9Click();
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(ResultFlag);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：会员“C1”已不存在")});
    EXPECT_EQ(count(QStringLiteral("tx")), 0);
}

TEST_F(ReminderCentreTest, FilterListsByModeStateAndWholeDays)
{
    member(QStringLiteral("F1"), QStringLiteral("甲"), 1);
    // The filter range is 2025-03-01 to 2025-03-31, whole days, so both end days count, while
    // 04-01 and 02-28 fall outside.
    const qint64 lastDay = reminder(QStringLiteral("F1"), 2, QStringLiteral("1000000"), QStringLiteral("2025-03-31"));
    const qint64 firstDay = reminder(QStringLiteral("F1"), 3, QStringLiteral("1"), QStringLiteral("2025-03-01"));
    reminder(QStringLiteral("F1"), 2, QStringLiteral("1000000"), QStringLiteral("2025-04-01"));
    reminder(QStringLiteral("F1"), 2, QStringLiteral("1000000"), QStringLiteral("2025-02-28"));
    // This fifth reminder is contacted; its number is lastDay + 4.
    reminder(QStringLiteral("F1"), 2, QStringLiteral("1000000"), QStringLiteral("2025-03-15"), 1);  // contacted

    QWidget host;
    TFrmSJTX page(nullptr, &host);
    const auto filter = [&](int mode, int state) {
        WorkModal([mode, state](QWidget* w) {
            auto* d = qobject_cast<TFrmTXNRGL*>(w);
            ASSERT_NE(d, nullptr);
            // The dialog's dates start at the fixed today.
            EXPECT_EQ(d->bsSkinDateEdit1->date(), QDate(2025, 6, 16));
            d->bsSkinComboBox1->setCurrentIndex(mode);
            d->bsSkinComboBox2->setCurrentIndex(state);
            d->bsSkinDateEdit1->setDate(QDate(2025, 3, 1));
            d->bsSkinDateEdit2->setDate(QDate(2025, 3, 31));
            Shoot(d, QStringLiteral("reminder_filter"), 0);
            QTest::keyClick(d, Qt::Key_F5);
        });
        page.bsSkinXFormButton5Click();
        return listed(page);
    };
    // Weekly and uncontacted matches only lastDay: firstDay is monthly and the fifth reminder is
    // contacted.
    EXPECT_EQ(filter(2, 1), QList<qint64>{lastDay});                          // 每周 / 未联系
    EXPECT_EQ(filter(0, 0), (QList<qint64>{lastDay, firstDay, lastDay + 4})); // 全部 / 全部

    // Closing the filter leaves the list as it was.
    WorkModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F4); });
    page.bsSkinXFormButton5Click();
    EXPECT_EQ(listed(page).size(), 3);
}

// Fixture for the daily pop-up, which opens modally and blocks until closed.
class DailyPopupTest : public ReminderCentreTest {
protected:
    // Runs the start-up ticks 1 to 8; returns whether the pop-up opened and
    // closes it without touching the tick box.
    bool tickToEight(TForm1& w)
    {
        bool opened = false;
        // The timer polls for the modal pop-up every 10 ms, because the tick that opens it does
        // not return until the pop-up is closed; Action2 closes it and leaves the tick box as it
        // was.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* p = qobject_cast<TFrmMRTX*>(QApplication::activeModalWidget())) {
                opened = true;
                EXPECT_TRUE(p->bsSkinCheckRadioBox8->isChecked());
                // One due reminder is set up, so the pop-up lists one row.
                EXPECT_EQ(p->DBGridEh1->model()->rowCount(), 1);
                p->Action2Execute();
            }
        });
        closer.start();
        for (int i = 0; i < 8; ++i)
            w.Timer1Timer();
        return opened;
    }
};

TEST_F(DailyPopupTest, OpensFromTheStartUpTickOnlyWhenDue)
{
    member(QStringLiteral("D1"), QStringLiteral("甲"), 1);
    // A mrtx value of 1 switches the start-up pop-up on.
    exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (1)"));
    {
        TForm1 w;
        EXPECT_FALSE(tickToEight(w));  // nothing due
    }
    // Monthly day 16 is due on the fixed 16th.
    reminder(QStringLiteral("D1"), 3, QStringLiteral("16"));
    {
        TForm1 w;
        EXPECT_TRUE(tickToEight(w));
        EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 1);  // opening writes nothing
    }
    exec(QStringLiteral("UPDATE mrtx SET mrtx=0"));
    {
        TForm1 w;
        EXPECT_FALSE(tickToEight(w));  // switched off
        // The menu item opens it all the same; closing without a click keeps 0.
        WorkModal([](QWidget* p) { qobject_cast<TFrmMRTX*>(p)->Action2Execute(); });
        w.N10Click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 0);
    }
}

TEST_F(DailyPopupTest, OnlyAClickWritesTheSwitch)
{
    member(QStringLiteral("D1"), QStringLiteral("甲"), 1, {}, QStringLiteral("139"));
    // richtime is inserted as 1, so the pop-up lists the row without a recompute.
    exec(QStringLiteral("INSERT INTO tx (hykh, txfs, txfsmc, txnr, richtime) VALUES ('D1', 3, '每月', '回访', 1)"));
    {
        TFrmMRTX p;
        EXPECT_EQ(p.DBGridEh1->model()->rowCount(), 1);
        // With no mrtx row the click updates nothing and inserts no row.
        p.bsSkinCheckRadioBox8->click();  // no mrtx row: nothing inserted
        EXPECT_EQ(count(QStringLiteral("mrtx")), 0);
    }
    exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (1)"));
    TFrmMRTX p;
    p.resize(640, 300);
    p.show();
    QTest::qWait(20);
    Shoot(&p, QStringLiteral("daily_reminder"), 0);
    // Each click writes its new state: 1 to 0, then back to 1.
    p.bsSkinCheckRadioBox8->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 0);
    p.bsSkinCheckRadioBox8->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 1);
}

// A click while another counter holds the write lock past the busy timeout:
// the tick goes back to what is stored and the operator is told.
TEST_F(DailyPopupTest, AClickThatIsNotStoredGivesTheTickBack)
{
    exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (1)"));
    TFrmMRTX p;
    // The wait for the lock is cut to 100 ms, so the click fails quickly while the other counter
    // holds the lock.
    shortenBusyTimeout(100);
    {
        const auto lock = holdWriteLockAsAnotherCounter();
        p.bsSkinCheckRadioBox8->click();
        // The failed write puts the tick back to the stored 1 and shows an error box with the
        // database's message.
        EXPECT_TRUE(p.bsSkinCheckRadioBox8->isChecked());
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
        EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：database is locked")))
            << prompt.shown[0].text.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 1);
    prompt.clear();
    // With the lock released, the same click stores 0.
    p.bsSkinCheckRadioBox8->click();
    EXPECT_FALSE(p.bsSkinCheckRadioBox8->isChecked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT mrtx FROM mrtx")).toInt(), 0);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// Another counter holds the write lock past this counter's wait, so the flags
// cannot be recomputed: every due list shows what the last run marked (a
// reminder due on an earlier day counts as due again), never an empty list
// that reads as "nothing due". A list that cannot be read at all is said,
// except by the start-up check, which stays silent.
TEST_F(DailyPopupTest, DueListsShowTheStoredFlagsWhenTheyCannotBeRecomputed)
{
    member(QStringLiteral("D1"), QStringLiteral("甲"), 1);
    exec(QStringLiteral("INSERT INTO mrtx (mrtx) VALUES (1)"));
    // Monthly day 15 gets flagged by the run on the 15th below; day 16 is never flagged.
    reminder(QStringLiteral("D1"), 3, QStringLiteral("15"));
    reminder(QStringLiteral("D1"), 3, QStringLiteral("16"));  // due today, but cannot be marked
    SetFixedNow(QDateTime(QDate(2025, 6, 15), QTime(9, 0)));
    // The run on the 15th sets richtime 1 on the "15" reminder; with the clock then moved to the
    // 16th, only these stored flags are left while the lock is held.
    ASSERT_TRUE(ComputeDueToday());
    SetFixedNow(QDateTime(QDate(2025, 6, 16), QTime(9, 0)));

    QWidget host;
    TFrmSJTX page(nullptr, &host);
    // Rows the pop-up showed, -1 when it did not open.
    const auto popupRows = [](const std::function<void()>& open) {
        // Stays -1 when the pop-up never opened.
        int rows = -1;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* p = qobject_cast<TFrmMRTX*>(QApplication::activeModalWidget())) {
                rows = p->DBGridEh1->model()->rowCount();
                p->Action2Execute();
            }
        });
        closer.start();
        open();
        return rows;
    };
    const struct {
        const char* what;
        std::function<int()> rowsShown;
        bool saysUnreadable;  // when the list cannot be read
    } ways[] = {
        {"当日提醒", [&] { page.bsSkinXFormButton1Click(); return page.RowCount(); }, true},
        {"查询 with an empty field", [&] {
             page.bsSkinEdit1->setText(QStringLiteral(" "));
             page.bsSkinXFormButton4Click();
             return page.RowCount();
         }, true},
        {"每日提醒", [&] { TForm1 w; return popupRows([&] { w.N10Click(); }); }, true},
        {"start-up", [&] {
             TForm1 w;
             return popupRows([&] {
                 for (int i = 0; i < 8; ++i)
                     w.Timer1Timer();
             });
         }, false},
    };

    shortenBusyTimeout(100);
    {
        // While the lock is held, each way shows the one stale-flagged row and no box.
        const auto lock = holdWriteLockAsAnotherCounter();
        for (const auto& way : ways) {
            prompt.clear();
            EXPECT_EQ(way.rowsShown(), 1) << way.what;
            EXPECT_TRUE(prompt.shown.isEmpty()) << way.what;
        }
    }
    // The flag of the "15" reminder was not rewritten under the lock.
    EXPECT_EQ(count(QStringLiteral("tx"), QStringLiteral("richtime = 1 AND txsj = '15'")), 1);

    // With hyxx renamed, the list queries fail: the lists show no rows and the pop-up does not
    // open, so rowsShown gives 0 or -1.
    exec(QStringLiteral("ALTER TABLE hyxx RENAME TO hyxx_away"));
    for (const auto& way : ways) {
        prompt.clear();
        EXPECT_LE(way.rowsShown(), 0) << way.what;
        if (!way.saysUnreadable) {
            EXPECT_TRUE(prompt.shown.isEmpty()) << way.what;
            continue;
        }
        ASSERT_EQ(prompt.shown.size(), 1) << way.what;
        EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误")) << way.what;
        EXPECT_EQ(prompt.shown[0].text, QStringLiteral("操作失败：列表未能读取。")) << way.what;
    }
    // The table gets its name back.
    exec(QStringLiteral("ALTER TABLE hyxx_away RENAME TO hyxx"));
}
