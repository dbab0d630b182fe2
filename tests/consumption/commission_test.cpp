// Staff commission shares: the remainder and its refusals by kind, removal of
// exactly the row a save wrote, both save modes, and a failing write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "checkout_fixture.h"
#include "consumption/commission_dialog.h"
#include "modal.h"
#include "screenshot.h"

namespace {

class CommissionTest : public CheckoutTest {
protected:
    // Adds 小李 (id 2) and 小张 (id 3) beside 小王, who appears as yg 1 in the rows checked below.
    void SetUp() override
    {
        CheckoutTest::SetUp();
        exec(QStringLiteral("INSERT INTO ygxx (id, ygmc) VALUES (2, '小李'), (3, '小张')"));
    }

    // The dialog for a basket line of goods spid, shown (not modally) so it loads.
    std::unique_ptr<TFrmYGTC> open(const QString& spid, qint64 lineId, int saveMode = 0,
                                   const QString& consumptionId = {})
    {
        // Builds the line from the sp row with quantity 1, rate 0.95 and the discount card. As the
        // tests below check, saveMode 0 writes shares to tempygtc under lineId and saveMode 1
        // writes them to ygtc under consumptionId.
        CommissionLine l;
        l.goodsId = spid;
        l.goodsName = scalar(QStringLiteral("SELECT spmc FROM sp WHERE id = ?"), {spid}).toString();
        l.priceText = money(QStringLiteral("SELECT dj FROM sp WHERE id = ?"), {spid}).toString();
        l.quantityText = QStringLiteral("1");
        l.rateText = QStringLiteral("0.95");
        l.cardNo = fixture::kDiscountCard;
        l.lineId = lineId;
        l.lineTable = QStringLiteral("tempxf");
        l.saveMode = saveMode;
        l.consumptionId = consumptionId;
        auto d = std::make_unique<TFrmYGTC>();
        d->SetLine(l);
        // show() rather than exec() lets the test drive the widgets directly. The caller owns the
        // dialog through the returned pointer.
        d->show();
        return d;
    }

    // Picks the staff member named name, presses "添加", types value and "保存".
    // Returns the remaining text the panel showed.
    static QString share(TFrmYGTC* d, const QString& name, const QString& value)
    {
        // findItems matches the exact name and the first match is taken, so among namesakes only
        // the top one can be picked this way.
        const auto found = d->bsSkinListBox1->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << "no staff " << name.toStdString();
            return {};
        }
        d->bsSkinListBox1->setCurrentItem(found.first());
        d->bsSkinButton1->click();
        // Read right after "添加", while the panel shows the remainder before this share.
        const QString remaining = d->bsSkinStdLabel1->text();
        d->bsSkinEdit1->setText(value);
        d->bsSkinButton4->click();
        return remaining;
    }

    // The names still offered in the staff list, top to bottom.
    static QStringList staffListed(TFrmYGTC* d)
    {
        QStringList names;
        for (int i = 0; i < d->bsSkinListBox1->count(); ++i)
            names << d->bsSkinListBox1->item(i)->text();
        return names;
    }
};

TEST_F(CommissionTest, RemainderAndRefusalsByKind)
{
    struct Step {
        const char* staff;
        const char* value;
        const char* remainingShown;  // the panel's text when "添加" was pressed
        bool accepted;
    };
    struct Case {
        int tclb;
        double tcje;
        const char* title;
        std::vector<Step> steps;
    };
    // Kind 1 with 10: 10 - 6 = 4 is left, 5 is refused, 4 takes the rest, and 0 is then refused.
    // Kind 2 with 0.3: 0.3 - 0.1 shows as 0.2 and a share of 0.2 is accepted. A share of 0 is
    // refused even when 0 is the remainder.
    const std::vector<Case> cases = {
        {1, 10, "提成比例(%)",
         {{"小王", "6", "该商品已有0个员工参与提成，提成比例还剩10%", true},
          {"小李", "5", "该商品已有1个员工参与提成，提成比例还剩4%", false},
          {"小李", "4", "该商品已有1个员工参与提成，提成比例还剩4%", true},
          {"小张", "0", "该商品已有2个员工参与提成，提成比例还剩0%", false}}},
        {2, 0.3, "提成金额",
         {{"小王", "0.1", "该商品已有0个员工参与提成，提成金额还剩0.3元", true},
          {"小李", "0.2", "该商品已有1个员工参与提成，提成金额还剩0.2元", true}}},
        {1, 0, "提成比例(%)", {{"小王", "0", "该商品已有0个员工参与提成，提成比例还剩0%", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tcje);
        exec(QStringLiteral("DELETE FROM tempygtc"));
        exec(QStringLiteral("UPDATE sp SET tclb = ?, tcje = ? WHERE id = '6901'"), {c.tclb, c.tcje});
        auto d = open(fixture::kCola, 7);
        EXPECT_EQ(d->ValueListEditor1->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.title));
        int accepted = 0;
        for (const Step& s : c.steps) {
            prompt.clear();
            EXPECT_EQ(share(d.get(), QString::fromUtf8(s.staff), QString::fromUtf8(s.value)),
                      QString::fromUtf8(s.remainingShown));
            // The share panel closes after "保存" whether the share was accepted or refused.
            EXPECT_FALSE(d->bsSkinPanel1->isVisible());
            if (s.accepted) {
                ++accepted;
                EXPECT_TRUE(prompt.shown.isEmpty()) << s.value;
            } else {
                ASSERT_EQ(prompt.texts(), QStringList{QStringLiteral("员工提成不能小于零")}) << s.value;
                EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
            }
            // Only accepted shares add a grid row and a table row.
            EXPECT_EQ(d->ValueListEditor1->rowCount(), accepted);
            EXPECT_EQ(count(QStringLiteral("tempygtc")), accepted);
        }
        // The rows carry the staff id, the line and the discounted unit price.
        if (c.tclb == 2)
            EXPECT_EQ(count(QStringLiteral("tempygtc"),
                            QStringLiteral("yg = 2 AND tcje = 0.2 AND tclb = 2 AND tempxfid = 7 AND tempspid = 0 "
                                           "AND spid = '6901' AND hykh = 'A001' AND sl = 1 AND xfje = 3.325 "
                                           "AND rq = '2026-12-14'")),
                      1);
    }
}

TEST_F(CommissionTest, RemovalTakesOnlyTheRowItsSaveWrote)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id = '6901'"));
    // Two lines of the same goods, quantity 1, both with 小王's share of 3.
    const qint64 line1 = addLine(fixture::kDiscountCard, fixture::kCola, 1);
    const qint64 line2 = addLine(fixture::kDiscountCard, fixture::kCola, 1);
    // The dialog for line1 lives only for this statement, but its share of 3 stays in tempygtc.
    share(open(fixture::kCola, line1).get(), QStringLiteral("小王"), QStringLiteral("3"));

    auto d = open(fixture::kCola, line2);
    share(d.get(), QStringLiteral("小王"), QStringLiteral("3"));
    share(d.get(), QStringLiteral("小李"), QStringLiteral("2"));
    // After 小王 and 小李 have shared on line2, only 小张 is left to pick.
    EXPECT_EQ(staffListed(d.get()), QStringList{QStringLiteral("小张")});
    // Row 0 is 小王's share on line2, the same in staff, goods and value as line1's.
    d->ValueListEditor1->selectRow(0);
    d->bsSkinButton2->click();
    // Line1's row survives; on line2 only 小李's share remains.
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tempxfid = ?"), {line1}), 1);
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tempxfid = ? AND yg = 1"), {line2}), 0);
    EXPECT_EQ(count(QStringLiteral("tempygtc"), QStringLiteral("tempxfid = ? AND yg = 2"), {line2}), 1);
    // The name comes back at the end, the share back to the remainder.
    EXPECT_EQ(staffListed(d.get()), (QStringList{QStringLiteral("小张"), QStringLiteral("小王")}));
    EXPECT_EQ(d->ValueListEditor1->rowCount(), 1);
    EXPECT_TRUE(d->bsSkinButton2->isEnabled());
    // Row 1 is 小王 again. The remainder 10 - 2 = 8 counts only 小李's share.
    d->bsSkinListBox1->setCurrentRow(1);
    d->bsSkinButton1->click();
    EXPECT_EQ(d->bsSkinStdLabel1->text(), QStringLiteral("该商品已有1个员工参与提成，提成比例还剩8%"));
    // bsSkinButton5 leaves the panel without saving: after the next removal only line1's row is
    // left in the table.
    d->bsSkinButton5->click();
    d->ValueListEditor1->selectRow(0);
    d->bsSkinButton2->click();
    // With no share rows left, the remove button is disabled.
    EXPECT_FALSE(d->bsSkinButton2->isEnabled());
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 1);
}

TEST_F(CommissionTest, StraightIntoTheCommissionTableByConsumption)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 2, tcje = 5 WHERE id = '6904'"));
    // A share of another consumption with the same values must survive the removal.
    exec(QStringLiteral("INSERT INTO ygtc (yg, tcje, rq, xsid, hykh, sl, xfje, tclb, spid) "
                        "VALUES (1, 5, '2026-12-14', '2026121410001', 'A001', 1, 47.5, 2, '6904')"));
    // Line id 0 with save mode 1 writes shares straight into ygtc under this consumption id.
    auto d = open(fixture::kCarWash, 0, 1, QStringLiteral("2026121410002"));
    share(d.get(), QStringLiteral("小王"), QStringLiteral("5"));
    EXPECT_EQ(count(QStringLiteral("tempygtc")), 0);
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("xsid = '2026121410002' AND yg = 1 AND tcje = 5 AND "
                                                           "xfje = 47.5 AND tclb = 2")),
              1);
    d->ValueListEditor1->selectRow(0);
    d->bsSkinButton2->click();
    // The removal matched the consumption id and left the other consumption's row, which has the
    // same values.
    EXPECT_EQ(count(QStringLiteral("ygtc")), 1);
    EXPECT_EQ(count(QStringLiteral("ygtc"), QStringLiteral("xsid = '2026121410001'")), 1);
}

// The consumption was deleted at another counter (its shares with it) while the
// dialog showed a share: removing it says the share is gone, and the dialog
// lets it go as the database already has.
TEST_F(CommissionTest, RemovingAShareDeletedAtAnotherCounterSaysItIsGone)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 2, tcje = 5 WHERE id = '6904'"));
    auto d = open(fixture::kCarWash, 0, 1, QStringLiteral("2026121410002"));
    share(d.get(), QStringLiteral("小王"), QStringLiteral("3"));
    // Deleted through another connection while the dialog still shows the share.
    ASSERT_TRUE(execAsAnotherCounter(QStringLiteral("DELETE FROM ygtc WHERE xsid = '2026121410002'")));
    prompt.clear();
    d->ValueListEditor1->selectRow(0);
    d->bsSkinButton2->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("操作失败，数据未保存：员工“小王”的提成已不存在")});
    // Despite the failure message the row leaves the grid and 小王 returns to the end of the list.
    // The full 5 is then offered again.
    EXPECT_EQ(d->ValueListEditor1->rowCount(), 0);
    EXPECT_EQ(staffListed(d.get()).last(), QStringLiteral("小王"));
    d->bsSkinListBox1->setCurrentRow(0);
    d->bsSkinButton1->click();
    EXPECT_EQ(d->bsSkinStdLabel1->text(), QStringLiteral("该商品已有0个员工参与提成，提成金额还剩5元"));
}

TEST_F(CommissionTest, NamesakesKeepTheirOwnIdAndAllStaffSharedDisablesAdd)
{
    exec(QStringLiteral("DELETE FROM ygxx"));
    // Two staff members with the same name, ids 4 and 9.
    exec(QStringLiteral("INSERT INTO ygxx (id, ygmc) VALUES (4, '小王'), (9, '小王')"));
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id = '6901'"));
    auto d = open(fixture::kCola, 3);
    ASSERT_EQ(staffListed(d.get()), (QStringList{QStringLiteral("小王"), QStringLiteral("小王")}));
    // Row 1 is the second namesake, so its id 9 is the one stored.
    d->bsSkinListBox1->setCurrentRow(1);
    d->bsSkinButton1->click();
    d->bsSkinEdit1->setText(QStringLiteral("4"));
    d->bsSkinButton4->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT yg FROM tempygtc")).toInt(), 9);
    // An emptied field takes the remainder back when it is left (or saved as it is).
    d->bsSkinButton1->click();
    d->bsSkinEdit1->clear();
    // The focus-out event is sent directly, so the field's leave handling runs without moving real
    // focus. The emptied field then shows 6.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d->bsSkinEdit1, &out);
    EXPECT_EQ(d->bsSkinEdit1->text(), QStringLiteral("6"));
    d->bsSkinEdit1->clear();
    // Saving an empty field stores the remainder of 6 as well.
    d->bsSkinButton4->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(yg || ':' || tcje) FROM tempygtc")).toString(),
              QStringLiteral("9:4.0,4:6.0"));
    // Every staff member now has a share, so "添加" is disabled.
    EXPECT_FALSE(d->bsSkinButton1->isEnabled());

    // Without staff the list is empty and "添加" does nothing.
    exec(QStringLiteral("DELETE FROM ygxx"));
    auto none = open(fixture::kCola, 3);
    EXPECT_EQ(none->bsSkinListBox1->count(), 0);
    none->bsSkinButton1->click();
    EXPECT_FALSE(none->bsSkinPanel1->isVisible());

    // The screenshot goes to a build directory next to the test data, and mkpath creates it if
    // needed.
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(dir);
    exec(QStringLiteral("INSERT INTO ygxx (id, ygmc) VALUES (1, '小王'), (2, '小李'), (3, '小张')"));
    auto shot = open(fixture::kCola, 3);
    // One share of 2.5, then the panel is opened again for the picture.
    share(shot.get(), QStringLiteral("小李"), QStringLiteral("2.5"));
    shot->bsSkinButton1->click();
    shot->grab().save(dir + QStringLiteral("/commission_dialog.png"));
}

// The buttons stay where they are while the share panel opens and closes:
// the click after "保存" must not land on "删除" where "确定" was.
TEST_F(CommissionTest, ButtonsKeepTheirPlaceAroundTheSharePanel)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id = '6901'"));
    auto d = open(fixture::kCola, 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    // Each button's rectangle is taken in dialog coordinates, so a move inside a nested layout
    // also counts.
    const auto places = [&d] {
        QList<QRect> r;
        for (QPushButton* b : {d->bsSkinButton1, d->bsSkinButton2, d->bsSkinButton3})
            r << QRect(b->mapTo(d.get(), QPoint(0, 0)), b->size());
        return r;
    };
    const QList<QRect> before = places();
    d->bsSkinButton1->click();
    ASSERT_TRUE(d->bsSkinPanel1->isVisible());
    // Pending events are processed before measuring, so any shift the panel causes would show.
    QApplication::processEvents();
    EXPECT_EQ(places(), before) << "panel open";
    d->bsSkinEdit1->setText(QStringLiteral("6"));
    d->bsSkinButton4->click();
    ASSERT_FALSE(d->bsSkinPanel1->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(places(), before) << "after 保存";
    Shoot(d.get(), QStringLiteral("commission_dialog_after_save"));
}

TEST_F(CommissionTest, FailedWriteChangesNothingOnScreen)
{
    exec(QStringLiteral("UPDATE sp SET tclb = 1, tcje = 10 WHERE id = '6901'"));
    // Every insert into tempygtc aborts with this message.
    exec(QStringLiteral("CREATE TEMP TRIGGER fail_share BEFORE INSERT ON tempygtc "
                        "BEGIN SELECT RAISE(ABORT, '提成写入失败'); END"));
    auto d = open(fixture::kCola, 3);
    share(d.get(), QStringLiteral("小王"), QStringLiteral("6"));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("操作失败，数据未保存：")));
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("提成写入失败")));
    // No grid row, all three staff still listed, and remove still disabled.
    EXPECT_EQ(d->ValueListEditor1->rowCount(), 0);
    EXPECT_EQ(d->bsSkinListBox1->count(), 3);
    EXPECT_FALSE(d->bsSkinButton2->isEnabled());
    exec(QStringLiteral("DROP TRIGGER temp.fail_share"));
    d->bsSkinButton4->click();  // the panel is still open: the same share again
    EXPECT_EQ(d->ValueListEditor1->rowCount(), 1);
    d->bsSkinButton1->click();
    // 10 - 6 = 4 left after the retried share.
    EXPECT_EQ(d->bsSkinStdLabel1->text(), QStringLiteral("该商品已有1个员工参与提成，提成比例还剩4%"));
}

}  // namespace
