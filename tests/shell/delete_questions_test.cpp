// A question that precedes deleting or clearing stored rows opens with 取消
// focused: Enter pressed by habit (F4 closes most forms, but deletes in the
// points rules dialog) keeps the rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "consumption/checkout_dialog.h"
#include "consumption/exchange_dialog.h"
#include "consumption_page_fixture.h"
#include "member_test_helpers.h"
#include "members/member_list_page.h"
#include "members/member_page.h"
#include "modal.h"
#include "reminders/reminder_centre_page.h"
#include "reminders/sms_outbox_dialog.h"
#include "settings/card_types_page.h"
#include "settings/goods_page.h"
#include "settings/other_settings_page.h"
#include "settings/points_page.h"
#include "settings/points_rules_dialog.h"
#include "settings/staff_page.h"
#include "widgets/message_box_ui.h"
#include "widgets/tmain_page.h"

using namespace fixture;

namespace {

class DeleteQuestions : public ConsumptionPageTest {
protected:
    // A page embedded in a shown host, as the main window shows it.
    template <class Page>
    static Page* show(QWidget& host)
    {
        host.resize(1000, 700);
        host.show();
        return static_cast<Page*>(ShowEmbeddedPage<Page>(&host));
    }
    static void selectText(QTableView* grid, const QString& text)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString().trimmed() == text) {
                grid->selectRow(r);
                return;
            }
        ADD_FAILURE() << "not listed: " << text.toStdString();
    }
};

}  // namespace

// Each delete is triggered and the question left unanswered: the scripted box
// then gives its default answer, which must keep every row.
TEST_F(DeleteQuestions, EveryDeleteAsksWithCancelFocused)
{
    exec("INSERT INTO lb (id, lbmc) VALUES ('09', '文具')");
    exec("INSERT INTO sp (id, spmc, lbid, dj) VALUES ('7001', '铅笔', '09', 1)");
    exec("INSERT INTO dhsp (id, spmc, sl, dhjf) VALUES ('D1', '杯子', 3, 100)");
    exec("INSERT INTO dhspjl (hykh, spbh, dhrq, sl, dhjf) VALUES ('A001', 'D1', '2026-12-01 10:00:00', 1, 100)");
    exec("INSERT INTO gly (id, glymc, mm) VALUES ('0002', 'clerk', '')");
    exec("INSERT INTO tx (hykh, txlx, txlxmc, txfs, txfsmc, txsj, txsjmc, txnr, lxzt, ztmc, lxjg, lrrq, richtime) "
         "VALUES ('A001', '1', '', 3, '', '1', '', '生日', 0, '', '', '2026-12-01', 0)");
    exec("INSERT INTO sms_temp (ifsend, hyid, hyname, hyphone, smsnr, errmsg, strle) "
         "VALUES (1, '', '', '13800000000', 'hi', '', 99)");
    exec("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy) VALUES ('2026121409999', 'A001', 2, '2026-12-14 09:00:00', 'admin')");

    const QString sure = QStringLiteral("你确信要删除吗？");
    std::unique_ptr<TFrmADDHYXF> checkout;
    struct Case {
        const char* what;
        QString question;
        const char* table;  // keeps all its rows
        std::function<void()> remove;
        std::function<void()> prepare = {};  // before the rows are counted
    };
    const Case cases[] = {
        {"a level", sure, "zkk",
         [&] {
             QWidget host;
             auto* page = show<TFrmHYKSZ>(host);
             selectText(page->DBGridEh1, "02");
             page->Button3->click();
         }},
        {"a tier", sure, "czk",
         [&] {
             QWidget host;
             auto* page = show<TFrmHYKSZ>(host);
             page->DBGridEh2->selectRow(0);
             page->Button6->click();
         }},
        {"a category", sure, "lb",
         [&] {
             QWidget host;
             auto* page = show<TFrmSPSZ>(host);
             selectText(page->DBGridEh1, "09");
             page->Button3->click();
         }},
        {"exchange goods", sure, "dhsp",
         [&] {
             QWidget host;
             auto* page = show<TFrmSPSZ>(host);
             page->DBGridEh3->selectRow(0);
             page->Button6->click();
         }},
        {"goods", sure, "sp",
         [&] {
             QWidget host;
             auto* page = show<TFrmSPSZ>(host);
             selectText(page->DBGridEh2, "7001");
             page->bsSkinXFormButton10->click();
         }},
        {"special goods", sure, "tssp",
         [&] {
             QWidget host;
             auto* page = show<TFrmJFSZ>(host);
             page->DBGridEh3->selectRow(0);
             page->bsSkinXFormButton9->click();
         }},
        {"a points rule", sure, "jf",
         [&] {
             TFrmXFJF d(nullptr);
             d.show();
             d.Action3->trigger();
         }},
        {"an operator", sure, "gly",
         [&] {
             QWidget host;
             auto* page = show<TFrmQTSZ>(host);
             selectText(page->DBGridEh3, "0002");
             page->bsSkinXFormButton9->click();
         }},
        {"all goods cleared", QStringLiteral("是否确定要清除您选中的？"), "sp",
         [&] {
             QWidget host;
             auto* page = show<TFrmQTSZ>(host);
             page->bsSkinCheckRadioBox9->setChecked(true);
             page->bsSkinXFormButton3->click();
         }},
        {"a staff member", sure, "ygxx",
         [&] {
             QWidget host;
             auto* page = show<TFrmYGSZ>(host);
             page->SelectRow(0);
             page->bsSkinXFormButton9->click();
         }},
        {"a reminder", QStringLiteral("是否删除提醒？"), "tx",
         [&] {
             QWidget host;
             TFrmSJTX page(nullptr, &host);
             page.bsSkinXFormButton2Click();
             page.SelectRow(0);
             page.bsSkinXFormButton11Click();
         }},
        {"an outbox message", QStringLiteral("您确认删除选中的信息吗？"), "sms_temp",
         [&] {
             TFrmSendSMS form;
             form.FormShow();
             form.DBGridEh1->setCurrentIndex(form.DBGridEh1->model()->index(0, 1));
             form.bsSkinXFormButton3Click();
         }},
        {"a consumption", QStringLiteral("是否删除该消费信息？"), "xfxx",
         [&] {
             page->CxHuiyuanXinXi(kDiscountCard);
             if (page->Toast())
                 page->Toast()->close();
             page->N1Click();
         }},
        {"a basket line", sure, "tempxf",
         [&] {
             checkout->DBGridEh1->setCurrentIndex(checkout->DBGridEh1->model()->index(0, 0));
             checkout->Action5Execute();
         },
         [&] {
             // The dialog empties the basket as it opens, and again as it goes.
             checkout = std::make_unique<TFrmADDHYXF>();
             checkout->show();
             addLine(kDiscountCard, kCola, 1);
             checkout->FormShow();
         }},
        {"an exchange", sure, "dhspjl",
         [&] {
             TFrmDHSP d;
             d.bsSkinStdLabel15->setText(kDiscountCard);
             d.bsSkinStdLabel3->setText("50");
             d.show();
             d.Action3Execute();
         }},
        {"a member", QStringLiteral("是否要删除记录？"), "hyxx",
         [&] {
             std::unique_ptr<QWidget> host;
             TFrmHYGL_XG* list = ShowMemberPage(host)->MemberList();
             Child<QLineEdit>(list, "Edit1")->setText(QStringLiteral("张三"));
             QTest::mouseClick(Child<QPushButton>(list, "Button5"), Qt::LeftButton);
             list->SelectRow(0);
             QTest::mouseClick(Child<QPushButton>(list, "Button3"), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepare)
            c.prepare();
        const int before = count(c.table);
        ASSERT_GT(before, 0);
        prompt.clear();
        c.remove();
        if (prompt.shown.isEmpty()) {
            ADD_FAILURE() << "nothing asked";
            continue;
        }
        const ShownBox& box = prompt.shown.last();
        EXPECT_EQ(box.text, c.question);
        EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
        EXPECT_EQ(box.defaultAnswer, PromptAnswer::Cancel);
        EXPECT_EQ(count(c.table), before);
    }
}

namespace {

// The real message box, for one test; the scripted prompt again afterwards.
class RealDeleteQuestion : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        SetPrompts(nullptr);
        InstallRealPrompts();
    }
    void TearDown() override
    {
        SetRealPrompt(nullptr);
        DbTest::TearDown();
    }
};

}  // namespace

// The rules dialog opens on the default rule, and its F4 deletes: F4 then Enter
// answers the question with 取消 and the rule stays.
TEST_F(RealDeleteQuestion, F4ThenEnterInThePointsRulesKeepsTheDefaultRule)
{
    const QString rules = scalar("SELECT group_concat(jf || ':' || mr) FROM jf").toString();
    ASSERT_EQ(scalar("SELECT count(*) FROM jf WHERE mr = 1").toInt(), 1);
    TFrmXFJF d(nullptr);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Enter on the box once it is up, on the button the box has focused.
    struct Watch {
        bool boxUp = false;
        bool over = false;
    };
    auto watch = std::make_shared<Watch>();
    std::function<void()> pressEnter;
    pressEnter = [watch, &pressEnter] {
        if (watch->over)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            watch->boxUp = true;
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        } else {
            QTimer::singleShot(0, pressEnter);
        }
    };
    QTimer::singleShot(0, pressEnter);
    QTest::keyClick(&d, Qt::Key_F4);
    watch->over = true;
    const bool boxUp = watch->boxUp;
    EXPECT_TRUE(boxUp);
    EXPECT_EQ(scalar("SELECT group_concat(jf || ':' || mr) FROM jf").toString(), rules);
    EXPECT_TRUE(d.isVisible());
}
