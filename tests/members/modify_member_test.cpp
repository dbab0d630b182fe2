// Modifying a member: the password check of stored-value cards, the modify form
// filled from the member, and its save in one transaction.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/password.h"
#include "app/shared_values.h"
#include "data/formats.h"
#include "db_fixture.h"
#include "member_test_helpers.h"
#include "members/member_list_page.h"
#include "members/member_page.h"
#include "members/modify_member_dialog.h"
#include "modal.h"

namespace {

// Each test starts from the same three members. ResultFlag and LastCardNo are shared values that
// the dialogs set on a successful save, so they are cleared both before and after every test to
// keep one test's save out of the next.
class ModifyMemberTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        AddMemberLevel();
        AddStoredValueTiers();
        resetMembers();
        ResultFlag = false;
        LastCardNo.clear();
    }
    // The members D1 (discount card), S1 (stored-value card) and N1 (no account) as they start.
    void resetMembers()
    {
        // Emptying the three tables first lets resetMembers run between loop cases as well as in
        // SetUp, and always leave exactly D1, S1 and N1.
        for (const char* table : {"hyxx", "hyzkk", "hyczk"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // D1's yddh holds a mobile number and a landline in one field, and its zjlx holds 驾驶证.
        // Later checks show the form displays less than this, yet an unchanged save keeps both
        // values as stored.
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, kmc, hyjf, yddh, gddh, zjlx, jrrq) VALUES "
                            "('D1', '张三', '0', '折扣卡', '普通会员', 50, '13800000000 010-1234', '010-1234', "
                            "'驾驶证', '2026-01-02')"));
        exec(QStringLiteral("INSERT INTO hyzkk (hykh, kid, kzt, jf, zdsj) VALUES ('D1', '01', '可用', 50, '1')"));
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, kmc, knje, hyjf, csrq, xb) VALUES "
                            "('S1', '李四', '1', '储值卡', '普通会员', 300, 20, '1990-05-07', '女')"));
        // S1's card password is stored as the hash of 123, and its dqje of 300 matches knje in
        // hyxx. N1 gets no account row at all.
        exec(QStringLiteral("INSERT INTO hyczk (hykh, kid, kzt, mm, dqje, ljje, zhlj, jzzt, jzrq) VALUES "
                            "('S1', 'T1', '可用', ?, 300, 500, 0, 1, '2027-06-30')"),
             {HashPassword(QStringLiteral("123"))});
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klx, klxmc, kmc) VALUES ('N1', '王五', '1', '储值卡', '普通会员')"));
    }
    void TearDown() override
    {
        ResultFlag = false;
        LastCardNo.clear();
        DbTest::TearDown();
    }
    // Runs one query with the card bound to its single placeholder and returns the first value.
    QVariant value(const char* sql, const QString& card) { return scalar(QString::fromUtf8(sql), {card}); }
    // A modify form for card, shown and filled, not modal.
    std::unique_ptr<TFrmXGHY> form(const QString& card)
    {
        // MemberLevelName is a shared value set before the form is built. The form is shown
        // without being modal, so a test can edit it, call Button1Click and read isVisible
        // afterwards without WorkModal.
        MemberLevelName = QStringLiteral("普通会员");
        auto f = std::make_unique<TFrmXGHY>(nullptr, card);
        f->show();
        return f;
    }
};

TEST_F(ModifyMemberTest, StoredValueCardsNeedTheCardOrTheAdminPassword)
{
    struct Case {
        const char* name;
        QString card;
        QString typed;
        bool admin;
        // opens tells whether the password should be accepted and the modify form should appear.
        bool opens;
    };
    // The admin box decides which password is checked. When ticked, only the admin password
    // counts, so the card's 123 is refused. N1 has no stored-value account, so even an empty
    // password fails.
    const Case cases[] = {
        {"card password", "S1", "123", false, true},
        {"card password with blanks", "S1", " 123 ", false, true},
        {"wrong password", "S1", "124", false, false},
        {"the shipped admin with its empty password", "S1", "", true, true},
        {"admin ticked, card password typed", "S1", "123", true, false},
        {"no stored-value account", "N1", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        QString title;
        bool stayed = false;
        QString second;
        // The outer handler works the password dialog. The inner handler is queued only when the
        // password should pass, and it closes the modify form with F4, so nothing is saved and
        // ResultFlag stays false.
        WorkModal([&](QWidget* d) {
            title = d->windowTitle();
            Child<QLineEdit>(d, "bsSkinEdit1")->setText(c.typed);
            Child<QCheckBox>(d, "bsSkinCheckRadioBox1")->setChecked(c.admin);
            if (c.opens)
                WorkModal([&](QWidget* f) {
                    second = f->windowTitle();
                    QTest::keyClick(f, Qt::Key_F4);
                });
            // The screenshot goes under build/screenshots, which is created first if missing. It
            // plays no part in the checks.
            QDir().mkpath(QStringLiteral("build/screenshots"));
            d->grab().save(QStringLiteral("build/screenshots/modify_member_password.png"));
            // bsSkinXFormButton2 submits the password. If the dialog is still visible afterwards,
            // the password was refused, and bsSkinXFormButton3 then closes the dialog so the flow
            // can return.
            Child<QPushButton>(d, "bsSkinXFormButton2")->click();
            stayed = d->isVisible();
            if (stayed)
                Child<QPushButton>(d, "bsSkinXFormButton3")->click();
        });
        // ModifyMemberFlow opens the dialogs modally, and the handlers queued by WorkModal above
        // run inside it.
        ModifyMemberFlow(nullptr, c.card);
        EXPECT_EQ(title, QStringLiteral("会员修改密码"));
        EXPECT_EQ(stayed, !c.opens);
        // second holds the modify form's title only when the password was accepted.
        EXPECT_EQ(second, c.opens ? QStringLiteral("修改会员") : QString());
        EXPECT_EQ(prompt.texts(), c.opens ? QStringList() : QStringList{QStringLiteral("密码不正确！")});
        EXPECT_FALSE(ResultFlag);
    }
}

TEST_F(ModifyMemberTest, DiscountCardOpensWithoutPasswordFilledFromTheMember)
{
    QString title, mobile, idType, level, rate, points, birthday;
    bool cardReadOnly = false, typeEnabled = true;
    // No password dialog appears for a discount card, so the first modal is the modify form
    // itself.
    WorkModal([&](QWidget* f) {
        title = f->windowTitle();
        mobile = Child<QLineEdit>(f, "edtMobile")->text();
        idType = Child<QComboBox>(f, "cmbIdType")->currentText();
        level = Child<QComboBox>(f, "bsSkinComboBox7")->currentText();
        rate = f->findChild<QLabel*>(QStringLiteral("lblRate7"))->text();
        points = Child<QLineEdit>(f, "edtPoints1")->text();
        birthday = Child<QLineEdit>(f, "bsSkinDateEdit3")->text();
        cardReadOnly = Child<QLineEdit>(f, "edtCardNo")->isReadOnly();
        typeEnabled = Child<QComboBox>(f, "bsSkinComboBox6")->isEnabled();
        QDir().mkpath(QStringLiteral("build/screenshots"));
        f->grab().save(QStringLiteral("build/screenshots/modify_member.png"));
        QTest::keyClick(f, Qt::Key_F5);  // an unchanged save
    });
    ModifyMemberFlow(nullptr, QStringLiteral("D1"));
    EXPECT_EQ(title, QStringLiteral("修改会员"));
    // Only the first number of the stored yddh text reaches edtMobile.
    EXPECT_EQ(mobile, QStringLiteral("13800000000"));
    EXPECT_EQ(idType, QStringLiteral("身份证"));  // an unknown type shows the first entry
    EXPECT_EQ(level, QStringLiteral("普通会员"));
    // The rate label shows the rate of the 普通会员 level added by AddMemberLevel.
    EXPECT_EQ(rate, QStringLiteral("0.95折"));
    EXPECT_EQ(points, QStringLiteral("50"));
    // An empty birthday still shows the edit's dashes and blanks, so these are stripped before
    // checking that nothing else is left.
    EXPECT_EQ(birthday.remove(QLatin1Char('-')).trimmed(), QString());
    EXPECT_TRUE(cardReadOnly);
    EXPECT_FALSE(typeEnabled);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("修改成功！")});
    EXPECT_TRUE(ResultFlag);
    EXPECT_EQ(LastCardNo, QStringLiteral("D1"));
    // The unchanged save leaves yddh as the full stored text, not the single number shown, and
    // leaves csrq empty.
    EXPECT_EQ(value("SELECT yddh FROM hyxx WHERE hykh = ?", "D1").toString(), QStringLiteral("13800000000 010-1234"));
    EXPECT_TRUE(value("SELECT csrq FROM hyxx WHERE hykh = ?", "D1").toString().isEmpty());
    EXPECT_EQ(value("SELECT gly FROM hyxx WHERE hykh = ?", "D1").toString(), QStringLiteral("admin"));
}

TEST_F(ModifyMemberTest, StateBirthdayAndPasswordSaves)
{
    struct Case {
        const char* name;
        std::function<void(TFrmXGHY*)> edit;
        QString message;
        QString zxzt, kzt, csrq, password;  // expected after (password: one that verifies)
    };
    // The cases share one S1 with no reset between them. The second case changes the password to
    // abc, and every later case expects abc because a refused save writes nothing.
    const Case cases[] = {
        {"nothing changed keeps the password", [](TFrmXGHY*) {}, "修改成功！", "0", "可用", "1990-05-07", "123"},
        {"new password twice", [](TFrmXGHY* f) {
             f->edtPassword->setText(QStringLiteral("abc"));
             // The leading blank in the second box still matches, so blanks around a typed
             // password do not count in the comparison.
             f->edtPassword2->setText(QStringLiteral(" abc"));
         }, "修改成功！", "0", "可用", "1990-05-07", "abc"},
        {"passwords differ", [](TFrmXGHY* f) {
             f->edtPassword->setText(QStringLiteral("abc"));
             f->edtPassword2->setText(QStringLiteral("abd"));
             // Refused cases also set the state to 不可用, so the unchanged zxzt and kzt show that
             // the refused save wrote nothing.
             f->cmbState2->setCurrentText(QStringLiteral("不可用"));
         }, "密码不一致！", "0", "可用", "1990-05-07", "abc"},
        {"one password box empty", [](TFrmXGHY* f) { f->edtPassword->setText(QStringLiteral("x")); },
         "密码不一致！", "0", "可用", "1990-05-07", "abc"},
        {"incomplete birthday", [](TFrmXGHY* f) {
             f->bsSkinDateEdit3->setText(QStringLiteral("1990-05-"));
             f->cmbState2->setCurrentText(QStringLiteral("不可用"));
         }, "出生日期不正确！", "0", "可用", "1990-05-07", "abc"},
        {"blank name", [](TFrmXGHY* f) { f->edtName->setText(QStringLiteral("  ")); }, "会员姓名不能为空！", "0", "可用",
         "1990-05-07", "abc"},
        {"unusable and birthday emptied", [](TFrmXGHY* f) {
             f->cmbState2->setCurrentText(QStringLiteral("不可用"));
             f->bsSkinDateEdit3->setText(QString());
         }, "修改成功！", "1", "不可用", "", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        ResultFlag = false;
        auto f = form(QStringLiteral("S1"));
        c.edit(f.get());
        f->Button1Click();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_EQ(ResultFlag, c.message == QStringLiteral("修改成功！"));
        // A successful save closes the form. A refused save leaves the form open.
        EXPECT_EQ(f->isVisible(), !ResultFlag);
        EXPECT_EQ(value("SELECT zxzt FROM hyxx WHERE hykh = ?", "S1").toString(), c.zxzt);
        EXPECT_EQ(value("SELECT kzt FROM hyczk WHERE hykh = ?", "S1").toString(), c.kzt);
        EXPECT_EQ(value("SELECT csrq FROM hyxx WHERE hykh = ?", "S1").toString(), c.csrq);
        // mm holds a hash, so it is checked with VerifyPassword rather than compared as text.
        EXPECT_TRUE(VerifyPassword(c.password, value("SELECT mm FROM hyczk WHERE hykh = ?", "S1").toString()));
        // Never touched here: the balance, its mirror, the tier, the expiry date.
        EXPECT_EQ(value("SELECT knje FROM hyxx WHERE hykh = ?", "S1").toDouble(), 300);
        EXPECT_EQ(value("SELECT dqje FROM hyczk WHERE hykh = ?", "S1").toDouble(), 300);
        EXPECT_EQ(value("SELECT kid FROM hyczk WHERE hykh = ?", "S1").toString(), QStringLiteral("T1"));
        EXPECT_EQ(value("SELECT jzrq FROM hyczk WHERE hykh = ?", "S1").toString(), QStringLiteral("2027-06-30"));
        EXPECT_EQ(value("SELECT xb FROM hyxx WHERE hykh = ?", "S1").toString(), QStringLiteral("女"));
    }
}

TEST_F(ModifyMemberTest, DiscountPointsAndLevelReachTheAccountTogether)
{
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('02', '金卡会员', 0.8, 100, 500)"));
    auto f = form(QStringLiteral("D1"));
    f->edtPoints1->setText(QStringLiteral("120"));
    f->bsSkinComboBox7->setCurrentText(QStringLiteral("金卡会员"));
    // Choosing the level updates the rate label at once, from the zkk row inserted above with zkl
    // 0.8.
    EXPECT_EQ(f->lblRate7->text(), QStringLiteral("0.8折"));
    // With bsSkinCheckRadioBox2 unticked, hyzkk.jzzt is expected to be 0 after the save.
    f->bsSkinCheckRadioBox2->setChecked(false);
    f->Button1Click();
    // One save writes the points both to hyxx.hyjf and to the account's jf, and the level both as
    // kmc and as the account's kid 02.
    EXPECT_EQ(value("SELECT hyjf FROM hyxx WHERE hykh = ?", "D1").toDouble(), 120);
    EXPECT_EQ(value("SELECT jf FROM hyzkk WHERE hykh = ?", "D1").toDouble(), 120);
    EXPECT_EQ(value("SELECT kmc FROM hyxx WHERE hykh = ?", "D1").toString(), QStringLiteral("金卡会员"));
    EXPECT_EQ(value("SELECT kid FROM hyzkk WHERE hykh = ?", "D1").toString(), QStringLiteral("02"));
    EXPECT_EQ(value("SELECT jzzt FROM hyzkk WHERE hykh = ?", "D1").toInt(), 0);
}

TEST_F(ModifyMemberTest, NothingIsWrittenWithoutTheAccountOrWhenAWriteFails)
{
    // N1 has no account row, so its save is refused before any write and the name stays 王五.
    auto missing = form(QStringLiteral("N1"));
    missing->edtName->setText(QStringLiteral("新名字"));
    missing->Button1Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("该会员卡账户不存在，不能修改！")});
    EXPECT_EQ(value("SELECT hyxm FROM hyxx WHERE hykh = ?", "N1").toString(), QStringLiteral("王五"));

    prompt.clear();
    // The temp trigger makes any update of hyzkk abort with its own message, which the form
    // reports after its failure prefix. The D1 name staying 张三 shows that the member row did not
    // keep the new name either.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_acc BEFORE UPDATE ON hyzkk BEGIN SELECT RAISE(ABORT, '账户写入失败'); END"));
    auto f = form(QStringLiteral("D1"));
    f->edtName->setText(QStringLiteral("新名字"));
    f->Button1Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：账户写入失败")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(ResultFlag);
    EXPECT_EQ(value("SELECT hyxm FROM hyxx WHERE hykh = ?", "D1").toString(), QStringLiteral("张三"));

    // A new card password that cannot be hashed is never stored as an empty one.
    prompt.clear();
    // SetPasswordHashFailsForTests makes hashing fail. It is switched back right after the click
    // so later tests hash normally.
    SetPasswordHashFailsForTests(true);
    auto p = form(QStringLiteral("S1"));
    p->edtPassword->setText(QStringLiteral("abc"));
    p->edtPassword2->setText(QStringLiteral("abc"));
    p->Button1Click();
    SetPasswordHashFailsForTests(false);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("操作失败，数据未保存：密码无法加密"));
    // The old password 123 still verifies, so the refused save left mm as it was.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("123"), value("SELECT mm FROM hyczk WHERE hykh = ?", "S1").toString()));
}

// Another counter credits points, upgrades the level, reports the card lost,
// writes the consumption remark or deletes the member between the dialog's
// open and its save: the save writes only the fields changed in the dialog,
// refuses a field changed at both counters (nothing written) and fails when
// the member is gone.
TEST_F(ModifyMemberTest, WritesOnlyWhatTheOperatorChangedOverTheOtherCounter)
{
    // zkk gains level 02, which the upgraded statements and the level cases refer to.
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('02', '金卡会员', 0.8, 100, 500)"));
    const QString crossed = QStringLiteral("已被其他操作员修改，请关闭后重新打开再修改！");
    // Each string holds one or more statements separated by ';', with %1 for the card. The loop
    // below splits on ';', so no single statement may contain one.
    const char* const credited = "UPDATE hyxx SET hyjf = 80 WHERE hykh = '%1'; UPDATE hyzkk SET jf = 80 WHERE hykh = '%1'";
    const char* const upgraded = "UPDATE hyxx SET kmc = '金卡会员' WHERE hykh = '%1'; UPDATE hyzkk SET kid = '02' WHERE hykh = '%1'";
    const char* const lost = "UPDATE hyxx SET zxzt = 1 WHERE hykh = '%1'; UPDATE hyzkk SET kzt = '不可用' WHERE hykh = '%1'; "
                             "UPDATE hyczk SET kzt = '不可用' WHERE hykh = '%1'";
    // char(10) puts a newline between the existing remark and the new line, matching the expected
    // bzxx text.
    const char* const remarked = "UPDATE hyxx SET bzxx = '常客' || char(10) || '2026-12-14 10:00:00 来电' WHERE hykh = '%1'";
    const auto name = [](TFrmXGHY* f) { f->edtName->setText(QStringLiteral("新名字")); };
    struct Case {
        const char* name;
        QString card;
        const char* other;  // the other counter's statements, %1 the card
        std::function<void(TFrmXGHY*)> edit;
        QString message;
        // the member afterwards: name, points (hyxx and the discount account), level, zxzt, kzt, bzxx, account remark
        const char *hyxm, *hyjf, *kmc, *zxzt, *kzt, *bzxx, *bz;
    };
    // The nulls in the last case mark the member as deleted, which the loop checks by row count
    // instead of by field values.
    const Case cases[] = {
        {"points credited there", "D1", credited, [](TFrmXGHY*) {}, "修改成功！", "张三", "80", "普通会员", "0", "可用", "常客", ""},
        {"level upgraded there", "D1", upgraded, [](TFrmXGHY*) {}, "修改成功！", "张三", "50", "金卡会员", "0", "可用", "常客", ""},
        {"card reported lost there", "D1", lost, [](TFrmXGHY*) {}, "修改成功！", "张三", "50", "普通会员", "1", "不可用", "常客", ""},
        {"stored-value card reported lost there, name changed here", "S1", lost, name, "修改成功！", "新名字", "20", "普通会员",
         "1", "不可用", "", ""},
        {"consumption remark written there", "D1", remarked, name, "修改成功！", "新名字", "50", "普通会员", "0", "可用",
         "常客\n2026-12-14 10:00:00 来电", ""},
        {"points changed at both", "D1", credited, [](TFrmXGHY* f) {
             f->edtName->setText(QStringLiteral("新名字"));
             f->edtPoints1->setText(QStringLiteral("60"));
         }, QStringLiteral("会员积分") + crossed, "张三", "80", "普通会员", "0", "可用", "常客", ""},
        {"level changed at both", "D1", upgraded, [](TFrmXGHY* f) {
             f->bsSkinComboBox7->setCurrentText(QStringLiteral("非会员"));
         }, QStringLiteral("卡的级别") + crossed, "张三", "50", "金卡会员", "0", "可用", "常客", ""},
        {"remark changed at both", "D1", remarked, [](TFrmXGHY* f) { f->edtRemark1->setText(QStringLiteral("老客户")); },
         QStringLiteral("备注") + crossed, "张三", "50", "普通会员", "0", "可用", "常客\n2026-12-14 10:00:00 来电", ""},
        {"lost there, reported lost here too", "D1", lost,
         [](TFrmXGHY* f) { f->cmbState1->setCurrentText(QStringLiteral("不可用")); }, "修改成功！", "张三", "50", "普通会员",
         "1", "不可用", "常客", ""},
        {"remark changed here alone", "D1", "SELECT 1", [](TFrmXGHY* f) { f->edtRemark1->setText(QStringLiteral("老客户")); },
         "修改成功！", "张三", "50", "普通会员", "0", "可用", "老客户", "老客户"},
        {"member deleted there", "D1", "DELETE FROM hyxx WHERE hykh = '%1'", name,
         QStringLiteral("操作失败，数据未保存：会员“D1”已不存在"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh members, so one case's writes do not reach the next.
        resetMembers();
        exec(QStringLiteral("UPDATE hyxx SET bzxx = '常客' WHERE hykh = 'D1'"));  // the consumption window's remark
        prompt.clear();
        ResultFlag = false;
        auto f = form(c.card);
        // The other counter's statements run after the form has read the member and before the
        // edits and the save. SELECT 1 changes nothing.
        for (const QString& sql : QString::fromUtf8(c.other).arg(c.card).split(QLatin1Char(';')))
            ASSERT_TRUE(execAsAnotherCounter(sql.trimmed()));
        c.edit(f.get());
        f->Button1Click();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_EQ(ResultFlag, c.message == QStringLiteral("修改成功！"));
        EXPECT_EQ(f->isVisible(), !ResultFlag);
        // A null hyxm means the member was deleted at the other counter, so only its absence from
        // hyxx is checked.
        if (!c.hyxm) {
            EXPECT_EQ(count(QStringLiteral("hyxx"), QStringLiteral("hykh = ?"), {c.card}), 0);
            continue;
        }
        const bool discount = c.card == QStringLiteral("D1");
        // D1's account is in hyzkk and S1's is in hyczk, so the account queries pick their table
        // by card.
        const char* account = discount ? "SELECT %1 FROM hyzkk WHERE hykh = ?" : "SELECT %1 FROM hyczk WHERE hykh = ?";
        // StoredText turns each scalar into the text compared with the expected strings.
        const auto stored = [&](const char* sql, const char* column) {
            return StoredText(scalar(QString::fromUtf8(sql).arg(QLatin1String(column)), {c.card}));
        };
        EXPECT_EQ(stored("SELECT %1 FROM hyxx WHERE hykh = ?", "hyxm"), QString::fromUtf8(c.hyxm));
        EXPECT_EQ(stored("SELECT %1 FROM hyxx WHERE hykh = ?", "hyjf"), QString::fromUtf8(c.hyjf));
        if (discount) {
            EXPECT_EQ(stored(account, "jf"), QString::fromUtf8(c.hyjf));
            // kid follows the level: 02 when the member ends at 金卡会员, otherwise 01, the id D1
            // started with.
            EXPECT_EQ(stored(account, "kid"), c.kmc == QStringLiteral("金卡会员") ? QStringLiteral("02") : QStringLiteral("01"));
        }
        EXPECT_EQ(stored("SELECT %1 FROM hyxx WHERE hykh = ?", "kmc"), QString::fromUtf8(c.kmc));
        EXPECT_EQ(stored("SELECT %1 FROM hyxx WHERE hykh = ?", "zxzt"), QString::fromUtf8(c.zxzt));
        EXPECT_EQ(stored(account, "kzt"), QString::fromUtf8(c.kzt));
        // Only D1 was given the remark 常客, so S1's bzxx is expected to be empty.
        EXPECT_EQ(stored("SELECT %1 FROM hyxx WHERE hykh = ?", "bzxx"), discount ? QString::fromUtf8(c.bzxx) : QString());
        EXPECT_EQ(stored(account, "bz"), QString::fromUtf8(c.bz));
    }
}

// Points are judged exactly at any size: a typed change of one point at a
// thousand million is written, and the other counter's one-point credit at
// that size is seen, not overwritten.
TEST_F(ModifyMemberTest, AOnePointChangeAtTheLargestPointsCounts)
{
    struct Case {
        const char* name;
        const char* other;  // between the form's open and its save
        QString typed;
        QString message;
        const char *hyjf, *jf;  // stored afterwards in hyxx and in the account
    };
    // In the second case the other counter adds one point to hyxx only. hyxx then holds 1000000001
    // while the account still holds 1000000000. The typed 1000000005 is refused, and neither value
    // changes.
    const Case cases[] = {
        {"typed here", "SELECT 1", QStringLiteral("1000000001"), QStringLiteral("修改成功！"), "1000000001", "1000000001"},
        {"credited there too", "UPDATE hyxx SET hyjf = hyjf + 1 WHERE hykh = 'D1'", QStringLiteral("1000000005"),
         QStringLiteral("会员积分已被其他操作员修改，请关闭后重新打开再修改！"), "1000000001", "1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetMembers();
        // Both the member row and the discount account start at exactly 1000000000 points.
        exec(QStringLiteral("UPDATE hyxx SET hyjf = 1000000000 WHERE hykh = 'D1'"));
        exec(QStringLiteral("UPDATE hyzkk SET jf = 1000000000 WHERE hykh = 'D1'"));
        prompt.clear();
        auto f = form(QStringLiteral("D1"));
        // The form shows the full integer, so the one-point edits below start from the exact
        // stored value.
        EXPECT_EQ(f->edtPoints1->text(), QStringLiteral("1000000000"));
        ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.other)));
        f->edtPoints1->setText(c.typed);
        f->Button1Click();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_EQ(StoredText(value("SELECT hyjf FROM hyxx WHERE hykh = ?", "D1")), QString::fromUtf8(c.hyjf));
        EXPECT_EQ(StoredText(value("SELECT jf FROM hyzkk WHERE hykh = ?", "D1")), QString::fromUtf8(c.jf));
    }
}

// An unchanged save writes back none of the values the dialog showed: a card
// unusable only by its expiry is shown as "不可用" but not marked lost, the
// telephone and an ID type the list does not have stay as stored.
TEST_F(ModifyMemberTest, AnUnchangedSaveKeepsWhatTheDialogCouldNotShowExactly)
{
    // Only the account's kzt is set to 不可用 and hyxx.zxzt stays 0, so the form shows 不可用 for a card
    // that is not marked lost.
    exec(QStringLiteral("UPDATE hyzkk SET kzt = '不可用' WHERE hykh = 'D1'"));
    auto f = form(QStringLiteral("D1"));
    EXPECT_EQ(f->cmbState1->currentText(), QStringLiteral("不可用"));
    EXPECT_EQ(f->cmbIdType->currentText(), QStringLiteral("身份证"));
    f->Button1Click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("修改成功！")});
    // Saving unchanged leaves zxzt at 0 rather than writing back the 不可用 shown, and it keeps 驾驶证
    // and the two-number yddh.
    EXPECT_EQ(value("SELECT zxzt FROM hyxx WHERE hykh = ?", "D1").toInt(), 0);
    EXPECT_EQ(value("SELECT kzt FROM hyzkk WHERE hykh = ?", "D1").toString(), QStringLiteral("不可用"));
    EXPECT_EQ(value("SELECT zjlx FROM hyxx WHERE hykh = ?", "D1").toString(), QStringLiteral("驾驶证"));
    EXPECT_EQ(value("SELECT yddh FROM hyxx WHERE hykh = ?", "D1").toString(), QStringLiteral("13800000000 010-1234"));
}

TEST_F(ModifyMemberTest, TheListShowsOnlyTheModifiedMember)
{
    // host owns the shown page and releases it when the test ends.
    std::unique_ptr<QWidget> host;
    TFrmHYGL* page = ShowMemberPage(host);
    TFrmHYGL_XG* list = page->MemberList();
    // AllMembersQuery lists D1, S1 and N1, with D1 in the first row.
    list->ShowMembers(AllMembersQuery());
    ASSERT_EQ(list->RowCount(), 3);
    // F5 saves the modify form unchanged. D1 is a discount card, so no password dialog comes
    // first.
    WorkModal([](QWidget* f) { QTest::keyClick(f, Qt::Key_F5); });
    list->Button2Click();  // the first row: D1, a discount card
    // After the save, the list is read again for the modified card alone.
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->CurrentMember().value(QStringLiteral("hykh")).toString(), QStringLiteral("D1"));
}

}  // namespace
