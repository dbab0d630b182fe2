// Catalogue and settings saves while another counter writes between a form's
// open and its save: a modify writes only the fields the operator changed, a
// stock below zero is a state, a row deleted meanwhile fails the save or the
// delete, and a default points rule changed meanwhile is not replaced unseen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/shared_values.h"
#include "data/row_write.h"
#include "modal.h"
#include "settings/card_types_page.h"
#include "settings/category_dialog.h"
#include "settings/exchange_goods_dialog.h"
#include "settings/goods_dialog.h"
#include "settings/goods_page.h"
#include "settings/level_dialog.h"
#include "settings/operator_dialog.h"
#include "settings/other_settings_page.h"
#include "settings/points_page.h"
#include "settings/points_rules_dialog.h"
#include "settings/points_settings.h"
#include "settings/staff_dialog.h"
#include "settings/staff_page.h"
#include "settings/tier_dialog.h"
#include "settings_helpers.h"
#include "widgets/query_grid_model.h"

namespace {

const QString kFailed = QStringLiteral("操作失败，数据未保存：");

class TwoCounters : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ResultFlag = false;
        exec("INSERT INTO lb (id, lbmc, lbzk) VALUES ('01', '饮料', 1)");
        exec("INSERT INTO sp (id, spmc, lbid, dw, dj, jhdj, sl, dzl, tclb, tcje) "
             "VALUES ('6901', '可乐', '01', '瓶', 3.5, 2, 100, 1, 1, 5)");
        exec("INSERT INTO dhsp (id, spmc, sl, dhjf, jm) VALUES ('D1', '杯子', 3, 100, 'BZ')");
        exec("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('01', '银卡', 0.9, 0, 100)");
        exec("INSERT INTO czk (id, kmc, yhzl, yhzlid, yhl) VALUES ('C1', '存100送5', '存款优惠', 1, '1.05')");
        exec("INSERT INTO ygxx (ygmc, zw, lxdh) VALUES ('张三', '店长', '123')");
    }

    // Opens the dialog on the row of key, lets the other counter run otherSql
    // (none when empty), lets edit change the fields, then saves by the button.
    template <class D>
    void modify(const QString& key, const QString& otherSql, const std::function<void(D*)>& edit)
    {
        D d(nullptr);
        d.BeginModify(key);
        if (!otherSql.isEmpty())
            ASSERT_TRUE(execAsAnotherCounter(otherSql)) << otherSql.toStdString();
        edit(&d);
        prompt.clear();
        ResultFlag = false;
        d.bsSkinXFormButton1->click();
    }
    // The staff dialog is given the number and the name its page lists.
    void modifyStaff(const QString& otherSql, const std::function<void(TFrmYGSZ_TJ*)>& edit)
    {
        TFrmYGSZ_TJ d(nullptr);
        const qint64 id = scalar("SELECT id FROM ygxx WHERE ygmc = '张三'").toLongLong();
        d.LoadStaff(id, QStringLiteral("张三"));
        d.BeginModify(QString::number(id));
        if (!otherSql.isEmpty())
            ASSERT_TRUE(execAsAnotherCounter(otherSql)) << otherSql.toStdString();
        edit(&d);
        prompt.clear();
        ResultFlag = false;
        d.bsSkinXFormButton1->click();
    }
};

struct Case {
    const char* name;
    std::function<void()> run;  // opens, lets the other counter write, edits and saves
    QString message;            // the one box shown; empty: saved without a box
    const char* rowSql;         // what the database holds afterwards
    QString row;
};

}  // namespace

// A price change at this counter keeps the 3 sold at the other (100 → 97 stays
// 97); the exchange-goods modify keeps the stock a points exchange lowered. A
// stock the operator typed over a sale there is refused, nothing written.
TEST_F(TwoCounters, CatalogueModifiesKeepTheOtherCountersSales)
{
    using Goods = TFrmPMCSZ_ADD;
    using Exchange = TFrmDHSPSZ;
    const QString sold = QStringLiteral("UPDATE sp SET sl = sl - 3 WHERE id = '6901'");
    const QString exchanged = QStringLiteral("UPDATE dhsp SET sl = sl - 1 WHERE id = 'D1'");
    const Case cases[] = {
        {"goods: a new price", [&] { modify<Goods>("6901", sold, [](Goods* d) { d->DBEdit5->setText("4"); }); }, {},
         "SELECT dj || '|' || sl FROM sp", "4.0|97.0"},
        {"goods: saved unchanged", [&] { modify<Goods>("6901", sold, [](Goods*) {}); }, {},
         "SELECT dj || '|' || sl FROM sp", "3.5|97.0"},
        {"goods: unit and commission", [&] {
             modify<Goods>("6901", sold, [](Goods* d) {
                 d->DBEdit4->setText("罐");
                 d->bsSkinCheckRadioBox2->click();
                 d->bsSkinCurrencyEdit1->setText("0.5");
             });
         },
         {}, "SELECT dw || '|' || tclb || '|' || tcje || '|' || sl FROM sp", "罐|2|0.5|97.0"},
        {"goods: a stock typed over a sale", [&] { modify<Goods>("6901", sold, [](Goods* d) { d->DBEdit7->setText("120"); }); },
         "商品数量已被其他操作员修改，请关闭后重新打开再修改！", "SELECT dj || '|' || sl FROM sp", "3.5|97.0"},
        {"goods: a stock typed, nothing sold", [&] { modify<Goods>("6901", {}, [](Goods* d) { d->DBEdit7->setText("120"); }); },
         {}, "SELECT dj || '|' || sl FROM sp", "3.5|120.0"},
        {"exchange goods: new points", [&] {
             modify<Exchange>("D1", exchanged, [](Exchange* d) { d->DBEdit4->setText("150"); });
         },
         {}, "SELECT dhjf || '|' || sl FROM dhsp", "150.0|2.0"},
        {"exchange goods: a stock typed over an exchange", [&] {
             modify<Exchange>("D1", exchanged, [](Exchange* d) { d->DBEdit3->setText("5"); });
         },
         "库存数量已被其他操作员修改，请关闭后重新打开再修改！", "SELECT dhjf || '|' || sl FROM dhsp", "100.0|2.0"},
        {"level: the rate, the name changed there", [&] {
             modify<TFrmZKKSZ>("01", "UPDATE zkk SET kmc = '白银卡' WHERE id = '01'",
                               [](TFrmZKKSZ* d) { d->DBEdit3->setText("0.85"); });
         },
         {}, "SELECT kmc || '|' || zkl FROM zkk WHERE id = '01'", "白银卡|0.85"},
        // The multiplier is kept as text: "1.10" stored is the 110 the dialog shows.
        {"tier: the name, the multiplier changed there", [&] {
             modify<TFrmJCKSZ>("C1", "UPDATE czk SET yhl = '1.2' WHERE id = 'C1'",
                               [](TFrmJCKSZ* d) { d->DBEdit2->setText(QStringLiteral("存百送二十")); });
         },
         {}, "SELECT kmc || '|' || yhl FROM czk WHERE id = 'C1'", "存百送二十|1.2"},
        {"tier: saved unchanged", [&] { modify<TFrmJCKSZ>("C1", {}, [](TFrmJCKSZ*) {}); }, {},
         "SELECT kmc || '|' || yhl FROM czk WHERE id = 'C1'", "存100送10|1.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE czk SET kmc = '存100送10', yhl = '1.10' WHERE id = 'C1'");
        exec("UPDATE sp SET dw = '瓶', dj = 3.5, sl = 100, tclb = 1, tcje = 5");
        exec("UPDATE dhsp SET sl = 3, dhjf = 100");
        c.run();
        EXPECT_EQ(prompt.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(ResultFlag, c.message.isEmpty());
        EXPECT_EQ(scalar(c.rowSql).toString(), c.row);
    }
}

// Goods sold beyond their stock show it below zero; any save of them goes
// through, and a stock shown from the database may be typed below zero. A
// typed quantity of a new item still refuses a minus.
TEST_F(TwoCounters, NegativeStockIsAStateNotAnError)
{
    exec("UPDATE sp SET sl = -5");
    exec("UPDATE dhsp SET sl = -1");
    using Goods = TFrmPMCSZ_ADD;
    using Exchange = TFrmDHSPSZ;
    QString shown;
    const Case cases[] = {
        {"goods: a new price", [&] {
             modify<Goods>("6901", {}, [&](Goods* d) {
                 shown = d->DBEdit7->text();
                 d->show();
                 SaveShot(d, "goods_dialog_negative_stock");
                 d->DBEdit5->setText("4");
             });
         },
         {}, "SELECT dj || '|' || sl FROM sp", "4.0|-5.0"},
        {"goods: the stock typed below zero", [&] {
             modify<Goods>("6901", {}, [&](Goods* d) {
                 shown = d->DBEdit7->text();
                 d->DBEdit7->setText(QStringLiteral("－2.5"));
             });
         },
         {}, "SELECT dj || '|' || sl FROM sp", "4.0|-2.5"},
        {"goods: a lone minus", [&] { modify<Goods>("6901", {}, [&](Goods* d) { d->DBEdit7->setText("-"); }); },
         "商品数量不正确！", "SELECT dj || '|' || sl FROM sp", "4.0|-2.5"},
        {"exchange goods: new points", [&] {
             modify<Exchange>("D1", {}, [&](Exchange* d) {
                 shown = d->DBEdit3->text();
                 d->DBEdit4->setText("80");
             });
         },
         {}, "SELECT dhjf || '|' || sl FROM dhsp", "80.0|-1.0"},
    };
    const QString shownStock[] = {"-5", "-5", {}, "-1"};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        c.run();
        EXPECT_EQ(shown, shownStock[i++]);
        EXPECT_EQ(prompt.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(scalar(c.rowSql).toString(), c.row);
    }

    // New goods and new exchange goods: a typed quantity takes no minus.
    TFrmPMCSZ_ADD goods(nullptr);
    goods.show();
    goods.Edit6->setFocus();
    goods.Edit6->clear();
    QTest::keyClicks(goods.Edit6, "-3");
    EXPECT_EQ(goods.Edit6->text(), "3");
    goods.ComboBox1->setEditText(QStringLiteral("饮料"));
    goods.Edit1->setText("6902");
    goods.Edit2->setText(QStringLiteral("雪碧"));
    goods.Edit6->setText("-3");
    prompt.clear();
    goods.bsSkinXFormButton1->click();
    EXPECT_EQ(prompt.texts(), QStringList{"商品数量不正确！"});
    TFrmDHSPSZ exchange(nullptr);
    exchange.Edit1->setText("D2");
    exchange.Edit2->setText(QStringLiteral("毛巾"));
    exchange.Edit3->setText("-1");
    prompt.clear();
    exchange.bsSkinXFormButton1->click();
    EXPECT_EQ(prompt.texts(), QStringList{"库存数量不正确！"});
    EXPECT_EQ(count("sp"), 1);
    EXPECT_EQ(count("dhsp"), 1);
}

// Another counter deleted the row after the dialog opened: the save says what
// is gone, writes nothing (the row does not come back), and the staff dialog
// says no "修改成功！".
TEST_F(TwoCounters, AModifyOfARowDeletedMeanwhileFails)
{
    using Goods = TFrmPMCSZ_ADD;
    const Case cases[] = {
        {"level", [&] {
             modify<TFrmZKKSZ>("01", "DELETE FROM zkk WHERE id = '01'", [](TFrmZKKSZ* d) { d->DBEdit3->setText("0.8"); });
         },
         kFailed + "会员卡等级“01”已不存在", "SELECT COUNT(*) FROM zkk WHERE id = '01'", "0"},
        {"tier", [&] {
             modify<TFrmJCKSZ>("C1", "DELETE FROM czk", [](TFrmJCKSZ* d) { d->Edit3->setText("110"); });
         },
         kFailed + "储值卡优惠“C1”已不存在", "SELECT COUNT(*) FROM czk", "0"},
        {"category", [&] {
             modify<TFrmSPLBSZ>("01", "DELETE FROM lb", [](TFrmSPLBSZ* d) { d->DBEdit3->setText("0.9"); });
         },
         kFailed + "商品类别“01”已不存在", "SELECT COUNT(*) FROM lb", "0"},
        {"goods", [&] { modify<Goods>("6901", "DELETE FROM sp", [](Goods* d) { d->DBEdit5->setText("4"); }); },
         kFailed + "商品“6901”已不存在", "SELECT COUNT(*) FROM sp", "0"},
        {"goods saved unchanged", [&] { modify<Goods>("6901", "DELETE FROM sp", [](Goods*) {}); },
         kFailed + "商品“6901”已不存在", "SELECT COUNT(*) FROM sp", "0"},
        {"goods gone before the dialog opened", [&] { modify<Goods>("6901", {}, [](Goods*) {}); },
         kFailed + "商品“6901”已不存在", "SELECT COUNT(*) FROM sp", "0"},
        {"exchange goods", [&] {
             modify<TFrmDHSPSZ>("D1", "DELETE FROM dhsp", [](TFrmDHSPSZ* d) { d->DBEdit4->setText("150"); });
         },
         kFailed + "兑换商品“D1”已不存在", "SELECT COUNT(*) FROM dhsp", "0"},
        {"staff", [&] { modifyStaff("DELETE FROM ygxx", [](TFrmYGSZ_TJ* d) { d->Edit2->setText("经理"); }); },
         kFailed + "员工“张三”已不存在", "SELECT COUNT(*) FROM ygxx", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.shown[0].title, "错误");
        EXPECT_EQ(prompt.shown[0].text, c.message);
        EXPECT_FALSE(ResultFlag);
        EXPECT_EQ(scalar(c.rowSql).toString(), c.row);
    }
}

// A staff modify that the other counter did not touch still says "修改成功！"
// and writes only the field changed: a telephone number corrected there stays.
TEST_F(TwoCounters, StaffModifyWritesTheChangedFields)
{
    modifyStaff("UPDATE ygxx SET lxdh = '789'", [](TFrmYGSZ_TJ* d) { d->Edit2->setText(QStringLiteral("经理")); });
    EXPECT_EQ(prompt.texts(), QStringList{"修改成功！"});
    EXPECT_TRUE(ResultFlag);
    EXPECT_EQ(scalar("SELECT ygmc || '|' || zw || '|' || lxdh FROM ygxx").toString(), "张三|经理|789");
}

namespace {

// The settings pages with their lists loaded, for deletes.
class PageDeletes : public TwoCounters {
protected:
    void SetUp() override
    {
        TwoCounters::SetUp();
        exec("INSERT INTO tssp (spid, spmc, jf) VALUES ('6901', '可乐', 5)");
        exec("INSERT INTO gly (id, glymc, mm) VALUES ('0002', 'clerk', '')");
        host.resize(1000, 700);
        host.show();
    }
    void TearDown() override
    {
        delete CurrentPage(&host);
        DbTest::TearDown();
    }
    template <class Page>
    Page* open()
    {
        return static_cast<Page*>(ShowEmbeddedPage<Page>(&host));
    }
    static void select(QTableView* grid, const QString& text)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == text) {
                grid->selectRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    QWidget host;
};

}  // namespace

// Each page's delete of a row the other counter deleted after the list was
// read: "操作失败，数据未保存：" and what is gone, after the question.
TEST_F(PageDeletes, ADeleteOfARowAlreadyGoneFails)
{
    struct Delete {
        const char* name;
        std::function<void()> select;  // opens the page and selects the row
        QString otherSql;
        std::function<void()> click;
        QString gone;
    };
    TFrmHYKSZ* cards = nullptr;
    TFrmSPSZ* goods = nullptr;
    TFrmJFSZ* points = nullptr;
    TFrmYGSZ* staff = nullptr;
    TFrmQTSZ* other = nullptr;
    const Delete cases[] = {
        {"level", [&] { cards = open<TFrmHYKSZ>(); select(cards->DBGridEh1, "01"); }, "DELETE FROM zkk WHERE id = '01'",
         [&] { cards->Button3->click(); }, "会员卡等级“01”已不存在"},
        {"tier", [&] { cards = open<TFrmHYKSZ>(); select(cards->DBGridEh2, "C1"); }, "DELETE FROM czk",
         [&] { cards->Button6->click(); }, "储值卡优惠“C1”已不存在"},
        {"category", [&] { goods = open<TFrmSPSZ>(); select(goods->DBGridEh1, "01"); }, "DELETE FROM lb",
         [&] { goods->Button3->click(); }, "商品类别“01”已不存在"},
        {"exchange goods", [&] { goods = open<TFrmSPSZ>(); select(goods->DBGridEh3, "D1"); }, "DELETE FROM dhsp",
         [&] { goods->Button6->click(); }, "兑换商品“D1”已不存在"},
        {"special goods", [&] { points = open<TFrmJFSZ>(); select(points->DBGridEh3, "6901"); }, "DELETE FROM tssp",
         [&] { points->bsSkinXFormButton9->click(); }, "特殊商品“6901”已不存在"},
        {"staff", [&] { staff = open<TFrmYGSZ>(); staff->SelectRow(0); }, "DELETE FROM ygxx",
         [&] { staff->bsSkinXFormButton9->click(); }, "员工“张三”已不存在"},
        {"operator", [&] { other = open<TFrmQTSZ>(); select(other->DBGridEh3, "0002"); }, "DELETE FROM gly WHERE id = '0002'",
         [&] { other->bsSkinXFormButton9->click(); }, "编号为0002的管理员已不存在"},
    };
    for (const Delete& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        ASSERT_TRUE(execAsAnotherCounter(c.otherSql));
        prompt.clear();
        prompt.answers = {PromptAnswer::Ok};
        c.click();
        ASSERT_EQ(prompt.shown.size(), 2);
        EXPECT_EQ(prompt.shown[0].text, "你确信要删除吗？");
        EXPECT_EQ(prompt.shown[1].title, "错误");
        EXPECT_EQ(prompt.shown[1].text, kFailed + c.gone);
    }

    // The goods list: its delete and "商品进退货" of goods gone meanwhile.
    exec("INSERT INTO lb (id, lbmc, lbzk) VALUES ('01', '饮料', 1)");
    goods = open<TFrmSPSZ>();
    select(goods->DBGridEh2, "6901");
    ASSERT_TRUE(execAsAnotherCounter("DELETE FROM sp"));
    prompt.clear();
    prompt.answers = {PromptAnswer::Ok};
    goods->bsSkinXFormButton10->click();
    EXPECT_EQ(prompt.texts(), (QStringList{"你确信要删除吗？", kFailed + "商品“6901”已不存在"}));
}

namespace {

class PointsTwoCounters : public PageTest<TFrmJFSZ> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        DefaultRuleId.clear();
        LoadedJf.clear();
        LoadedJfje.clear();
        exec("UPDATE Njfsz SET ifspxfjf = 1");
        exec("INSERT INTO sp (id, spmc, jm, lbid, dj) VALUES ('6901', '可乐', 'KL', '01', 3.5)");
    }
    QString rules() { return scalar("SELECT group_concat(jf || ':' || mr, ',') FROM (SELECT * FROM jf ORDER BY id)").toString(); }
};

}  // namespace

// The page reads the default rules again inside its save. Unchanged since the
// load, a new rule replaces every one of them (the rules dialog may have made
// a second); chosen meanwhile by the other counter as the typed rule, nothing
// is added; changed there otherwise, the save is refused and writes nothing,
// not even the stored-value switch changed beside the rule.
TEST_F(PointsTwoCounters, ANewDefaultRuleReplacesTheDefaultsThePageLoadedOnly)
{
    const QString refused = QStringLiteral("每消费已被其他操作员修改，请关闭后重新打开再修改！");
    struct RuleCase {
        const char* name;
        const char* before;  // the rules when the page loads
        QString otherSql;    // empty: the other counter writes nothing
        QString message;
        QString rules;
        const char* cxjfsz;
    };
    const RuleCase cases[] = {
        {"two defaults at the load", "INSERT INTO jf (jf, mr) VALUES (10, 1), (15, 1), (5, 0)", "", "修改成功",
         "10:0,15:0,5:0,20:1", "1"},
        {"the loaded default deleted and added again there", "INSERT INTO jf (jf, mr) VALUES (10, 1)",
         "DELETE FROM jf; INSERT INTO jf (jf, mr) VALUES (10, 1)", "修改成功", "10:0,20:1", "1"},
        {"the typed rule made the default there", "INSERT INTO jf (jf, mr) VALUES (10, 1)",
         "UPDATE jf SET mr = 0; INSERT INTO jf (jf, mr) VALUES (20, 1)", "修改成功", "10:0,20:1", "1"},
        {"the loaded default replaced there", "INSERT INTO jf (jf, mr) VALUES (10, 1)",
         "UPDATE jf SET mr = 0; INSERT INTO jf (jf, mr) VALUES (30, 1)", refused, "10:0,30:1", "0"},
        {"no default at the load, one added there", "INSERT INTO jf (jf, mr) VALUES (5, 0)",
         "INSERT INTO jf (jf, mr) VALUES (10, 1)", refused, "5:0,10:1", "0"},
        {"a second default made there", "INSERT INTO jf (jf, mr) VALUES (10, 1), (15, 0)",
         "UPDATE jf SET mr = 1 WHERE jf = 15", refused, "10:1,15:1", "0"},
        {"the loaded default unset there", "INSERT INTO jf (jf, mr) VALUES (10, 1)", "UPDATE jf SET mr = 0", refused,
         "10:0", "0"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM jf");
        exec(c.before);
        exec("UPDATE Njfsz SET cxjfsz = '0'");
        open();
        if (!c.otherSql.isEmpty())
            for (const QString& sql : c.otherSql.split("; "))
                ASSERT_TRUE(execAsAnotherCounter(sql));
        page->Edit1->setText("20");
        page->bsSkinComboBox1->setCurrentIndex(1);
        prompt.clear();
        page->Button2->click();
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_EQ(rules(), c.rules);
        EXPECT_EQ(scalar("SELECT cxjfsz FROM Njfsz").toString(), c.cxjfsz);
    }
}

// The page's save writes what was changed on it: a referrer bonus switched on
// at the other counter stays when only the threshold is saved here. A value
// changed at both counters is refused with nothing written; switches stored
// as NULL are off, and ticking one is a plain change.
TEST_F(PointsTwoCounters, ASaveWritesOnlyWhatWasChangedOnThePage)
{
    const auto switches = [&] { return scalar("SELECT cxjfsz || '|' || qyjsrjf || '|' || jsrjf FROM Njfsz").toString(); };
    exec("UPDATE Njfsz SET cxjfsz = '0', qyjsrjf = 0, jsrjf = 0");
    open();
    ASSERT_TRUE(execAsAnotherCounter("UPDATE Njfsz SET qyjsrjf = 1, jsrjf = 10"));
    page->Edit2->setText("50");
    page->Button2->click();
    EXPECT_EQ(prompt.texts(), QStringList{"修改成功"});
    EXPECT_EQ(switches(), "0|1|10.0");
    EXPECT_EQ(scalar("SELECT jfje FROM jfje").toDouble(), 50);

    // The page now shows 0|1|10; the other counter sets the bonus to 20.
    ASSERT_TRUE(execAsAnotherCounter("UPDATE Njfsz SET jsrjf = 20"));
    page->bsSkinSpinEdit2->setValue(30);
    page->bsSkinComboBox1->setCurrentIndex(1);
    page->Edit2->setText("60");
    prompt.clear();
    page->Button2->click();
    EXPECT_EQ(prompt.texts(), QStringList{"每介绍一人加已被其他操作员修改，请关闭后重新打开再修改！"});
    EXPECT_EQ(switches(), "0|1|20.0");
    EXPECT_EQ(scalar("SELECT jfje FROM jfje").toDouble(), 50);

    exec("UPDATE Njfsz SET ifspxfjf = 1, cxjfsz = NULL, qyjsrjf = NULL, jsrjf = NULL");
    open();
    EXPECT_FALSE(page->bsSkinCheckRadioBox2->isChecked());
    page->bsSkinCheckRadioBox2->click();
    page->bsSkinSpinEdit2->setValue(7);
    prompt.clear();
    page->Button2->click();
    EXPECT_EQ(prompt.texts(), QStringList{"修改成功"});
    EXPECT_EQ(scalar("SELECT ifnull(cxjfsz, 'NULL') || '|' || qyjsrjf || '|' || jsrjf FROM Njfsz").toString(), "NULL|1|7.0");
}

// A rule whose default flag is stored as NULL shows as no default; ticking it
// in the modify box makes it the default, not a refusal.
TEST_F(PointsTwoCounters, ARuleFlagStoredAsNullIsNoDefault)
{
    exec("DELETE FROM jf");
    exec("INSERT INTO jf (jf, mr) VALUES (10, NULL)");
    TFrmXFJF d(nullptr);
    d.show();
    d.DBGridEh1->selectRow(0);
    d.Action2->trigger();
    EXPECT_FALSE(d.DBCheckBox1->isChecked());
    d.DBCheckBox1->setChecked(true);
    d.bsSkinXFormButton7->click();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(rules(), "10:1");
}

// A file without the points settings row or the threshold row: the save adds
// them rather than saying "修改成功" over nothing written.
TEST_F(PointsTwoCounters, ASaveAddsTheSettingsRowsAFileLacks)
{
    exec("DELETE FROM Njfsz");
    exec("DELETE FROM jfje");
    open();
    page->bsSkinCheckRadioBox1->setChecked(true);
    page->bsSkinCheckRadioBox1Click();
    page->Edit2->setText("50");
    page->bsSkinComboBox1->setCurrentIndex(1);
    page->Button2->click();
    EXPECT_EQ(prompt.texts(), QStringList{"修改成功"});
    EXPECT_EQ(scalar("SELECT id || '|' || cxjfsz || '|' || ifspxfjf FROM Njfsz").toString(), "1|1|1");
    EXPECT_EQ(count("Njfsz"), 1);
    EXPECT_EQ(scalar("SELECT jfje FROM jfje").toDouble(), 50);
    EXPECT_EQ(count("jfje"), 1);
}

// The rules dialog's modify box writes what was changed in it: a new value for
// the rule that was the default does not make it the default again after the
// other counter's page chose another. Its add decides inside its transaction.
// A rule or special goods deleted meanwhile fails the save; special goods of
// goods deleted meanwhile are not added.
TEST_F(PointsTwoCounters, RulesAndSpecialGoodsWithTheOtherCounterWriting)
{
    TFrmXFJF d(nullptr);
    d.show();
    d.DBGridEh1->selectRow(0);  // the empty database's default rule 1
    d.Action2->trigger();
    ASSERT_TRUE(execAsAnotherCounter("UPDATE jf SET mr = 0"));
    ASSERT_TRUE(execAsAnotherCounter("INSERT INTO jf (jf, mr) VALUES (10, 1)"));
    d.DBEdit1->setText("2");
    d.bsSkinXFormButton7->click();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(rules(), "2:0,10:1");

    // The add box opens while no rule is the default; the other counter makes one.
    ASSERT_TRUE(execAsAnotherCounter("UPDATE jf SET mr = 0"));
    d.Action1->trigger();
    d.Edit1->setText("15");
    d.bsSkinCheckRadioBox1->setChecked(true);
    ASSERT_TRUE(execAsAnotherCounter("UPDATE jf SET mr = 1 WHERE jf = 2"));
    d.bsSkinXFormButton5->click();
    EXPECT_EQ(prompt.texts(), QStringList{"已经存在默认积分，请先修改"});
    EXPECT_EQ(rules(), "2:1,10:0");

    d.DBGridEh1->selectRow(1);
    d.Action2->trigger();
    ASSERT_TRUE(execAsAnotherCounter("DELETE FROM jf WHERE jf = 10"));
    d.DBEdit1->setText("12");
    prompt.clear();
    d.bsSkinXFormButton7->click();
    EXPECT_EQ(prompt.texts(), QStringList{kFailed + "积分规则“10”已不存在"});
    EXPECT_TRUE(d.bsSkinGroupBox2->isVisible());
    EXPECT_EQ(rules(), "2:1");
    d.close();

    // Special goods: the modify box and the add.
    open();
    page->DBGridEh1->selectRow(0);
    page->Edit4->setText("5");
    page->Button1->click();
    ASSERT_EQ(count("tssp"), 1);
    page->DBGridEh3->selectRow(0);
    page->bsSkinXFormButton8->click();
    ASSERT_TRUE(execAsAnotherCounter("DELETE FROM tssp"));
    page->DBEdit1->setText("8");
    prompt.clear();
    page->bsSkinXFormButton2->click();
    EXPECT_EQ(prompt.texts(), QStringList{kFailed + "特殊商品“6901”已不存在"});
    EXPECT_EQ(count("tssp"), 0);

    ASSERT_TRUE(execAsAnotherCounter("DELETE FROM sp"));
    prompt.clear();
    page->Button1->click();
    EXPECT_EQ(prompt.texts(), QStringList{kFailed + "商品“6901”已不存在"});
    EXPECT_EQ(count("tssp"), 0);
}

namespace {

using Editor = ModifyEditor;

class PageModifies : public PageDeletes {
protected:
    // The field of the row whose keyField is key, as the list holds it; a
    // null text when the row is not listed.
    static QString listed(const QAbstractItemModel* model, const char* keyField, const QString& key, const char* field)
    {
        const auto* list = qobject_cast<const QueryGridModel*>(model);
        for (int r = 0; list && r < list->rowCount(); ++r)
            if (list->Text(r, keyField) == key)
                return list->Text(r, field);
        return {};
    }
    // Opens the modal dialog that click opens, works it with work, and closes
    // it when it is still open.
    template <class D>
    static void workDialog(const std::function<void()>& click, const std::function<Editor(D*)>& editor,
                           const std::function<void(const Editor&)>& work, const std::function<void(D*)>& close)
    {
        WorkDialog<D>(click, editor, work, close);
    }
};

struct ModifyCase {
    const char* name;
    std::function<void()> open;      // opens the page or dialog: its list is read
    std::function<QString()> listed;  // the field as the list shows it, null when the row is not listed
    // Chooses the row, opens its dialog or box, hands it to the work, closes it.
    std::function<void(const std::function<void(const Editor&)>&)> modify;
    const char* changeSql;  // the other counter's change of the field, %1 the value
    const char* storedSql;
    QString first, second, typed;  // the other counter's two values, and what is typed here
    QString caption;                // of the field in the refusal
    QStringList saved;              // the boxes of a save that goes through
    const char* deleteSql;          // the other counter's delete of the row
    QString gone;                   // what the save then says is gone
};

}  // namespace

// Another counter changes a row after this counter read its list. The modify
// dialog or box shows the row as stored when it opens; a change there while
// it is open to the field typed here is refused, after which the list shows
// what is stored, and the dialog opened again shows it too and saves. A row
// deleted before the dialog opens: the save says it is gone, and the list no
// longer shows it.
TEST_F(PageModifies, AModifyStartsFromTheRowAsStored)
{
    TFrmYGSZ* staff = nullptr;
    TFrmQTSZ* other = nullptr;
    TFrmJFSZ* points = nullptr;
    std::unique_ptr<TFrmXFJF> rules;
    const auto text = [](QLineEdit* e) { return Editor{[e] { return e->text(); }, [e](const QString& t) { e->setText(t); }}; };
    const ModifyCase cases[] = {
        {"staff", [&] { staff = open<TFrmYGSZ>(); },
         [&] { return listed(staff->DBGridEh3->model(), "ygmc", "张三", "zw"); },
         [&](const auto& work) {
             staff->SelectRow(0);
             workDialog<TFrmYGSZ_TJ>(
                 [&] { staff->bsSkinXFormButton8->click(); },
                 [&](TFrmYGSZ_TJ* d) {
                     Editor e = text(d->Edit2);
                     e.save = [d] { d->bsSkinXFormButton1->click(); };
                     return e;
                 },
                 work, [](TFrmYGSZ_TJ* d) { d->Action1Execute(); });
         },
         "UPDATE ygxx SET zw = '%1'", "SELECT zw FROM ygxx", "经理", "店员", "主管", "所任职务", {"修改成功！"},
         "DELETE FROM ygxx", "员工“张三”已不存在"},
        {"operator", [&] { other = open<TFrmQTSZ>(); }, [&] { return listed(other->DBGridEh3->model(), "id", "0002", "glymc"); },
         [&](const auto& work) {
             select(other->DBGridEh3, "0002");
             workDialog<TFrmGLYSZ>(
                 [&] { other->bsSkinXFormButton8->click(); },
                 [&](TFrmGLYSZ* d) {
                     Editor e = text(d->Edit2);
                     e.save = [d] { d->bsSkinXFormButton2->click(); };
                     return e;
                 },
                 work, [](TFrmGLYSZ* d) { d->Action2Execute(); });
         },
         "UPDATE gly SET glymc = '%1' WHERE id = '0002'", "SELECT glymc FROM gly WHERE id = '0002'", "clerk1", "clerk2",
         "clerk3", "用户名", {}, "DELETE FROM gly WHERE id = '0002'", "编号为0002的管理员已不存在"},
        {"special goods", [&] { points = open<TFrmJFSZ>(); }, [&] { return listed(points->ADOQuery2, "spid", "6901", "jf"); },
         [&](const auto& work) {
             select(points->DBGridEh3, "6901");
             points->bsSkinXFormButton8->click();
             Editor e = text(points->DBEdit1);
             e.save = [&] { points->bsSkinXFormButton2->click(); };
             work(e);
             if (points->bsSkinGroupBox1->isVisible())
                 points->bsSkinXFormButton3->click();
         },
         "UPDATE tssp SET jf = %1", "SELECT CAST(jf AS INTEGER) FROM tssp", "7", "8", "9", "所得积分", {}, "DELETE FROM tssp",
         "特殊商品“6901”已不存在"},
        {"points rule", [&] {
             rules = std::make_unique<TFrmXFJF>(nullptr);
             rules->show();
         },
         [&] { return listed(rules->ADOQuery1, "id", "1", "jf"); },
         [&](const auto& work) {
             rules->DBGridEh1->selectRow(0);
             rules->Action2->trigger();
             Editor e = text(rules->DBEdit1);
             e.save = [&] { rules->bsSkinXFormButton7->click(); };
             work(e);
             if (rules->bsSkinGroupBox2->isVisible())
                 rules->bsSkinXFormButton8->click();
         },
         "UPDATE jf SET jf = %1", "SELECT jf FROM jf", "7", "8", "9", "积分", {}, "DELETE FROM jf", "积分规则“9”已不存在"},
    };
    for (const ModifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto change = [&](const QString& value) {
            ASSERT_TRUE(execAsAnotherCounter(QString::fromUtf8(c.changeSql).arg(value)));
        };
        const auto stored = [&] { return scalar(c.storedSql).toString(); };
        c.open();
        change(c.first);
        prompt.clear();
        c.modify([&](const Editor& e) {
            EXPECT_EQ(e.shown(), c.first);
            change(c.second);
            e.type(c.typed);
            e.save();
        });
        EXPECT_EQ(prompt.texts(), QStringList{ChangedMeanwhileText(c.caption)});
        EXPECT_EQ(c.listed(), c.second);
        prompt.clear();
        c.modify([&](const Editor& e) {
            EXPECT_EQ(e.shown(), c.second);
            e.type(c.typed);
            e.save();
        });
        EXPECT_EQ(prompt.texts(), c.saved);
        EXPECT_EQ(stored(), c.typed);
        EXPECT_EQ(c.listed(), c.typed);

        ASSERT_TRUE(execAsAnotherCounter(c.deleteSql));
        prompt.clear();
        c.modify([&](const Editor& e) {
            EXPECT_EQ(e.shown(), QString());
            e.save();
        });
        EXPECT_EQ(prompt.texts(), QStringList{kFailed + c.gone});
        EXPECT_TRUE(c.listed().isNull()) << c.listed().toStdString();
    }
}
