// The lists a modify or a delete reads again keep the operator's row. A save
// refused because another counter changed the same field reads the list
// again; the refusal tells the operator to close and open the dialog again,
// and that 修改 must open the same row, not the list's first. A row deleted
// at the other counter and then deleted here is said gone and leaves the
// list; the row after it takes its place.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/shared_values.h"
#include "data/row_write.h"
#include "db_fixture.h"
#include "member_test_helpers.h"
#include "members/member_list_page.h"
#include "members/member_page.h"
#include "members/modify_member_dialog.h"
#include "modal.h"
#include "reminders/reminder_centre_page.h"
#include "reminders/reminder_edit_dialog.h"
#include "reminders/sms_outbox_dialog.h"
#include "settings/category_dialog.h"
#include "settings/goods_dialog.h"
#include "settings/goods_page.h"
#include "settings/operator_dialog.h"
#include "settings/other_settings_page.h"
#include "settings/points_page.h"
#include "settings/points_rules_dialog.h"
#include "settings/staff_dialog.h"
#include "settings/staff_page.h"
#include "widgets/query_grid_model.h"
#include "widgets/sql_list_model.h"

namespace {

// Every failed delete's message starts with this prefix. Of the modify refusals, only the SMS
// outbox's carries it.
const QString kFailed = QStringLiteral("操作失败，数据未保存：");

using Editor = ModifyEditor;
using Work = std::function<void(const Editor&)>;

// The three parts go in the order the loop calls them. shown reads the edit's text, type replaces
// it, and save runs the given callback, which presses the dialog's save button.
Editor LineEditor(QLineEdit* edit, std::function<void()> save)
{
    return {[edit] { return edit->text(); }, [edit](const QString& t) { edit->setText(t); }, std::move(save)};
}

// One list under test. The loop opens it, runs the same steps on the third of at least four rows,
// and checks its prompts and its current row.
struct ListCase {
    const char* name;
    std::function<QTableView*()> open;  // shows the list, four rows or more; returns its grid
    // Column name that KeyAt reads from each row to tell rows apart.
    const char* keyField;
    // Presses 修改 on the current row, hands its dialog or box to the work, closes it.
    std::function<void(const Work&)> modify;
    const char* changeSql;  // the other counter's change of the third row's field (%1 its key)
    QString changed, typed;  // the other counter's value, and what is typed here
    QString refusal;         // what the refused save says
    std::function<void()> remove;  // presses 删除
    // The confirmation the delete asks first. The loop answers it with Ok so that the delete goes
    // on to find the row gone.
    QString question;
    const char* deleteSql;  // the other counter's delete of the third row (%1 its key)
    QString gone;           // what the delete then says is gone
    QString third, fourth;  // the keys of the third and fourth rows
};

// Reads the key by the kind of model behind the grid. SqlListModel values are trimmed, and
// QueryGridModel gives its cell text. OutboxModel ignores the field and returns the row's id as a
// number. A negative row (no current index) or any other model gives an empty string, so a
// comparison fails instead of reading out of range.
QString KeyAt(const QTableView* view, int row, const char* field)
{
    if (row < 0)
        return {};
    if (const auto* list = qobject_cast<const SqlListModel*>(view->model()))
        return list->Value(row, QLatin1String(field)).toString().trimmed();
    if (const auto* grid = qobject_cast<const QueryGridModel*>(view->model()))
        return grid->Text(row, QLatin1String(field));
    if (const auto* outbox = qobject_cast<const OutboxModel*>(view->model()))
        return QString::number(outbox->rows().at(row).id);
    return {};
}

// The keys of all rows now in the model, so the test can show a deleted row no longer listed.
QStringList Keys(const QTableView* view, const char* field)
{
    QStringList keys;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        keys << KeyAt(view, r, field);
    return keys;
}

// host holds the embedded pages. The points rules window, the SMS outbox and the member page's
// host are separate windows, owned here so TearDown destroys them.
class ListsKeepTheRow : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Cleared before and after each test so a value left by one test does not carry into the
        // next.
        ResultFlag = false;
        host.resize(1000, 700);
        host.show();
    }
    void TearDown() override
    {
        // The embedded page and the separate windows are destroyed before the base TearDown runs.
        delete CurrentPage(&host);
        rules.reset();
        outbox.reset();
        memberHost.reset();
        ResultFlag = false;
        DbTest::TearDown();
    }
    template <class Page>
    Page* open()
    {
        return static_cast<Page*>(ShowEmbeddedPage<Page>(&host));
    }
    QWidget host;
    std::unique_ptr<QWidget> memberHost;
    std::unique_ptr<TFrmXFJF> rules;
    std::unique_ptr<TFrmSendSMS> outbox;
};

}  // namespace

TEST_F(ListsKeepTheRow, ARefusedModifyAndAGoneDeleteKeepTheOperatorsRow)
{
    AddMemberLevel();
    // Four members M1 to M4, each with a usable discount card, give the member list the four rows
    // the loop needs.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        exec("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc, zxzt) VALUES (?, ?, '折扣卡', '普通会员', 0)",
             {"M" + n, "会员" + n});
        exec("INSERT INTO hyzkk (hykh, kid, kzt) VALUES (?, '01', '可用')", {"M" + n});
    }
    // Four rows for each other list: reminders, staff, special goods, categories 01 to 04, goods
    // G1 to G4 and outbox messages 1 to 4.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        // The reminders' members are not in the member list's case.
        exec("INSERT INTO hyxx (hykh, hyxm) VALUES (?, ?)", {"R" + n, "提醒" + n});
        exec("INSERT INTO tx (hykh, txlx, txfs, txsj, txnr, lxzt, lrrq, richtime) "
             "VALUES (?, '1', 2, '1000000', 'text', 0, '2025-06-01', 0)",
             {"R" + n});
        exec("INSERT INTO ygxx (id, ygmc, zw) VALUES (?, ?, '店员')", {i, "员工" + n});
        exec("INSERT INTO tssp (spid, spmc, jf) VALUES (?, '货', 5)", {"T" + n});
        exec("INSERT INTO lb (id, lbmc, lbzk) VALUES (?, ?, 1)", {"0" + n, "类" + n});
        exec("INSERT INTO sp (id, spmc, lbid, dw, dj) VALUES (?, '货', '09', '瓶', 3)", {"G" + n});
        // A new database already holds operator 0001 and one points rule, so only three of each
        // are added to reach four. The third row is then 0003, or id 3.
        if (i > 1) {
            exec("INSERT INTO gly (id, glymc, mm) VALUES (?, ?, '')", {"000" + n, "clerk" + n});
            exec("INSERT INTO jf (id, jf, mr) VALUES (?, ?, 0)", {i, i});
        }
        exec("INSERT INTO sms_temp (id, ifsend, hyid, hyname, hyphone, smsnr, errmsg, strle) "
             "VALUES (?, 1, '', '', '13800000000', '短信', '', 99)",
             {i});
    }

    // Category 09 sorts after 01 to 04, so it does not move the third and fourth rows the
    // categories case expects.
    exec("INSERT INTO lb (id, lbmc, lbzk) VALUES ('09', '货类', 1)");  // the goods' category, listed last

    // Each case's open sets its page pointer, and its modify and remove lambdas read it by
    // reference later. This works only because open runs first for each case.
    TFrmHYGL_XG* members = nullptr;
    TFrmSJTX* reminders = nullptr;
    TFrmYGSZ* staff = nullptr;
    TFrmQTSZ* operators = nullptr;
    TFrmJFSZ* points = nullptr;
    TFrmSPSZ* goods = nullptr;
    const ListCase cases[] = {
        {"member list",
         [&] {
             members = ShowMemberPage(memberHost)->MemberList();
             QTest::mouseClick(Child<QPushButton>(members, "Button5"), Qt::LeftButton);
             return Child<QTableView>(members, "DBGridEh1");
         },
         "hykh",
         [&](const Work& work) {
             // The first step opens the dialog and the second builds the editor over its field.
             // The editor goes to the work, and the last step closes the dialog.
             WorkDialog<TFrmXGHY>(
                 [&] { QTest::mouseClick(Child<QPushButton>(members, "Button2"), Qt::LeftButton); },
                 [](TFrmXGHY* d) { return LineEditor(d->edtName, [d] { d->Button1Click(); }); }, work,
                 [](TFrmXGHY* d) { d->close(); });
         },
         "UPDATE hyxx SET hyxm = '张三丰' WHERE hykh = '%1'", "张三丰", "张小三", ChangedMeanwhileText("会员姓名"),
         [&] { QTest::mouseClick(Child<QPushButton>(members, "Button3"), Qt::LeftButton); }, "是否要删除记录？",
         "DELETE FROM hyxx WHERE hykh = '%1'", "会员“M3”已不存在", "M3", "M4"},
        {"reminder centre",
         [&] {
             reminders = open<TFrmSJTX>();
             reminders->bsSkinXFormButton2Click();
             return reminders->DBGridEh2;
         },
         "txid",
         [&](const Work& work) {
             WorkDialog<TFrmXGTXNR>(
                 [&] { reminders->bsSkinXFormButton10Click(); },
                 [](TFrmXGTXNR* d) { return LineEditor(d->bsSkinEdit2, [d] { d->Action1Execute(); }); }, work,
                 [](TFrmXGTXNR* d) { d->Action2Execute(); });
         },
         "UPDATE tx SET txnr = '乙' WHERE id = %1", "乙", "丙", ChangedMeanwhileText("提醒内容"),
         [&] { reminders->bsSkinXFormButton11Click(); },
         "是否删除提醒？", "DELETE FROM tx WHERE id = %1", "提醒“3”已不存在", "3", "4"},
        {"staff",
         [&] {
             staff = open<TFrmYGSZ>();
             return staff->DBGridEh3;
         },
         "id",
         [&](const Work& work) {
             WorkDialog<TFrmYGSZ_TJ>(
                 [&] { staff->bsSkinXFormButton8->click(); },
                 [](TFrmYGSZ_TJ* d) { return LineEditor(d->Edit2, [d] { d->bsSkinXFormButton1->click(); }); }, work,
                 [](TFrmYGSZ_TJ* d) { d->Action1Execute(); });
         },
         "UPDATE ygxx SET zw = '经理' WHERE id = %1", "经理", "主管", ChangedMeanwhileText("所任职务"),
         [&] { staff->bsSkinXFormButton9->click(); },
         "你确信要删除吗？", "DELETE FROM ygxx WHERE id = %1", "员工“员工3”已不存在", "3", "4"},
        {"operator list",
         [&] {
             operators = open<TFrmQTSZ>();
             return operators->DBGridEh3;
         },
         "id",
         [&](const Work& work) {
             WorkDialog<TFrmGLYSZ>(
                 [&] { operators->bsSkinXFormButton8->click(); },
                 [](TFrmGLYSZ* d) { return LineEditor(d->Edit2, [d] { d->bsSkinXFormButton2->click(); }); }, work,
                 [](TFrmGLYSZ* d) { d->Action2Execute(); });
         },
         "UPDATE gly SET glymc = 'clerkX' WHERE id = '%1'", "clerkX", "clerkY", ChangedMeanwhileText("用户名"),
         [&] { operators->bsSkinXFormButton9->click(); }, "你确信要删除吗？", "DELETE FROM gly WHERE id = '%1'",
         "编号为0003的管理员已不存在", "0003", "0004"},
        {"special goods",
         [&] {
             points = open<TFrmJFSZ>();
             return points->DBGridEh3;
         },
         "spid",
         [&](const Work& work) {
             // This list edits in a group box on the page, not in a dialog. The box is closed only
             // if it is still visible after the work.
             points->bsSkinXFormButton8->click();
             work(LineEditor(points->DBEdit1, [&] { points->bsSkinXFormButton2->click(); }));
             if (points->bsSkinGroupBox1->isVisible())
                 points->bsSkinXFormButton3->click();
         },
         "UPDATE tssp SET jf = 7 WHERE spid = '%1'", "7", "9", ChangedMeanwhileText("所得积分"),
         [&] { points->bsSkinXFormButton9->click(); },
         "你确信要删除吗？", "DELETE FROM tssp WHERE spid = '%1'", "特殊商品“T3”已不存在", "T3", "T4"},
        {"points rules",
         [&] {
             // A separate window, owned by the fixture and reset in TearDown.
             rules = std::make_unique<TFrmXFJF>(nullptr);
             rules->show();
             return rules->DBGridEh1;
         },
         "id",
         [&](const Work& work) {
             rules->Action2->trigger();
             work(LineEditor(rules->DBEdit1, [&] { rules->bsSkinXFormButton7->click(); }));
             if (rules->bsSkinGroupBox2->isVisible())
                 rules->bsSkinXFormButton8->click();
         },
         "UPDATE jf SET jf = 33 WHERE id = %1", "33", "9", ChangedMeanwhileText("积分"),
         [&] { rules->Action3->trigger(); },
         "你确信要删除吗？", "DELETE FROM jf WHERE id = %1", "积分规则“33”已不存在", "3", "4"},
        {"goods categories",
         [&] {
             goods = open<TFrmSPSZ>();
             return goods->DBGridEh1;
         },
         "id",
         [&](const Work& work) {
             WorkDialog<TFrmSPLBSZ>(
                 [&] { goods->Button2->click(); },
                 [](TFrmSPLBSZ* d) { return LineEditor(d->DBEdit3, [d] { d->bsSkinXFormButton1->click(); }); }, work,
                 [](TFrmSPLBSZ* d) { d->Action1Execute(); });
         },
         "UPDATE lb SET lbzk = 0.8 WHERE id = '%1'", "0.8", "0.7", ChangedMeanwhileText("类别折扣"),
         [&] { goods->Button3->click(); },
         "你确信要删除吗？", "DELETE FROM lb WHERE id = '%1'", "商品类别“03”已不存在", "03", "04"},
        {"goods",
         [&] {
             goods = open<TFrmSPSZ>();
             return goods->DBGridEh2;
         },
         "id",
         [&](const Work& work) {
             WorkDialog<TFrmPMCSZ_ADD>(
                 [&] { goods->bsSkinXFormButton6->click(); },
                 [](TFrmPMCSZ_ADD* d) { return LineEditor(d->DBEdit4, [d] { d->bsSkinXFormButton1->click(); }); },
                 work, [](TFrmPMCSZ_ADD* d) { d->Action1Execute(); });
         },
         "UPDATE sp SET dw = '箱' WHERE id = '%1'", "箱", "盒", ChangedMeanwhileText("单位"),
         [&] { goods->bsSkinXFormButton10->click(); },
         "你确信要删除吗？", "DELETE FROM sp WHERE id = '%1'", "商品“G3”已不存在", "G3", "G4"},
        {"SMS outbox",
         [&] {
             outbox = std::make_unique<TFrmSendSMS>();
             outbox->show();
             return outbox->DBGridEh1;
         },
         "id",
         [&](const Work& work) {
             // A click on the row fills the editors from it as stored.
             outbox->DBGridEh1CellClick(outbox->DBGridEh1->currentIndex());
             QPlainTextEdit* text = outbox->MemNote;
             // The save lambda reaches the window through the fixture's pointer, so it must run
             // while outbox is still set.
             work(Editor{[text] { return text->toPlainText(); }, [text](const QString& t) { text->setPlainText(t); },
                         [&] { outbox->bsSkinXFormButton2Click(); }});
         },
         "UPDATE sms_temp SET smsnr = '乙' WHERE id = %1", "乙", "丙",
         kFailed + ChangedMeanwhileText("发送内容"), [&] { outbox->bsSkinXFormButton3Click(); }, "您确认删除选中的信息吗？",
         "DELETE FROM sms_temp WHERE id = %1", "该短信已不存在", "3", "4"},
    };
    // Each case runs three rounds on its third row: a crossed modify, a second modify, then a
    // delete of a row that is already gone.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTableView* view = c.open();
        ASSERT_NE(view, nullptr);
        // Looks the current row up each time it is called, so it follows the list after a save or
        // delete reads the list again.
        const auto current = [&] { return KeyAt(view, view->currentIndex().row(), c.keyField); };
        // At least four rows: the third is edited and deleted, and the fourth must take its place.
        ASSERT_GE(view->model()->rowCount(), 4);
        // Row 2 counted from zero, which is the third row.
        view->selectRow(2);
        ASSERT_EQ(current(), c.third);

        // The other counter changes the field typed here while the dialog is open.
        prompt.clear();
        // The other counter writes inside the work, after the dialog has loaded the old value and
        // before typing. That is what makes the save a crossed edit.
        c.modify([&](const Editor& e) {
            ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.changeSql).arg(c.third)));
            e.type(c.typed);
            e.save();
        });
        // Exactly one prompt, the refusal. A second prompt or a success message would fail this.
        EXPECT_EQ(prompt.texts(), QStringList{c.refusal});
        EXPECT_EQ(current(), c.third);

        // 修改 again, as the refusal says: the same row, as stored.
        prompt.clear();
        bool worked = false;
        // This work only reads. worked shows the dialog opened at all, because the EXPECT inside
        // it would not run otherwise.
        c.modify([&](const Editor& e) {
            worked = true;
            EXPECT_EQ(e.shown(), c.changed);
        });
        EXPECT_TRUE(worked);
        EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('|').toStdString();
        EXPECT_EQ(current(), c.third);

        // Deleted at the other counter, then here: said gone, no longer listed,
        // and the row after it is current.
        ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.deleteSql).arg(c.third)));
        prompt.clear();
        // The queued Ok answers the delete's question, so the delete runs against the already
        // deleted row.
        prompt.answers = {PromptAnswer::Ok};
        c.remove();
        // The question first, then the failure prefix followed by the gone text.
        EXPECT_EQ(prompt.texts(), (QStringList{c.question, kFailed + c.gone}));
        EXPECT_FALSE(Keys(view, c.keyField).contains(c.third));
        // The fourth row becomes current in place of the removed one, not the list's first.
        EXPECT_EQ(current(), c.fourth);
    }
}
