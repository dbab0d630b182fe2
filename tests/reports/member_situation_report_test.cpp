// Member situation statistics: the simple and the advanced query, footers,
// print text and the member-count chart.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/date_range_widget.h"
#include "reports/member_situation_form.h"
#include "reports/member_situation_reports.h"
#include "reports/print_dialog.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"
#include "reports/reports_hub_dialog.h"

using report_test::PressHubButtonWithoutAndWithRight;
using report_test::ReadQueryPlan;
using report_test::Shoot;

namespace {
class SituationReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Two card levels go into zkk; the level combo on the form later lists 金卡 at index 1 or
        // later, with index 0 being 所有名称.
        exec(QStringLiteral("INSERT INTO zkk (id, kmc) VALUES ('1', '普通'), ('2', '金卡')"));
        // Each member row is described by card, type, level, join time and phone, then birth,
        // points (hyjf), spent (hyje), balance (knje) and state (zxzt). Birth is a QVariant so A1
        // can store a null, A2 an empty string and A3 a real date.
        struct {
            const char *card, *type, *level, *joined, *phone;
            QVariant birth;
            double points, spent, balance;
            int state;
        } const rows[] = {
            {"A1", "储值卡", "金卡", "2024-05-01", "13800001111", QVariant(), 150, 300, 50, 0},
            {"A2", "折扣卡", "普通", "2024-05-01 23:59:59", "13900002222", QStringLiteral(""), 50, 100, 0, 1},
            {"A3", "计次卡", "普通", "2024-05-02", "1381234", QStringLiteral("1990-01-01"), 100, 0, 8, 0},
        };
        // The card number is written to both hykh and hyxm, so each member's name equals its card.
        for (const auto& r : rows)
            exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc, jrrq, yddh, csrq, hyjf, hyje, knje, zxzt) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromUtf8(r.card), QString::fromUtf8(r.card), QString::fromUtf8(r.type),
                  QString::fromUtf8(r.level), QString::fromUtf8(r.joined), QString::fromUtf8(r.phone), r.birth,
                  r.points, r.spent, r.balance, r.state});
        // Pins "now" to 2024-05-01 12:00, so the form's default range is that single day.
        SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    }
    void TearDown() override
    {
        // An empty QDateTime clears the fixed time before the base fixture tears down.
        SetFixedNow({});
        DbTest::TearDown();
    }
};

// Reads column 0 of every row and sorts the result, so comparisons do not depend on the list's row
// order.
QStringList cards(ReportListView* list)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->value(r, 0).toString();
    out.sort();
    return out;
}

// Ticks the boxes given by number and sets what fill does, then runs F5 (or F4).
void RunAdvanced(TFrmHYQKTJ* form, const QList<int>& ticks, std::function<void(QWidget*)> fill, bool query = true)
{
    // The handler is registered before the click below that opens the advanced dialog, and it acts
    // on that dialog as d.
    WorkModal([&](QWidget* d) {
        // n is the suffix of the box's object name; for example, 5 gives bsSkinCheckRadioBox5,
        // which the tests use for points.
        for (const int n : ticks)
            d->findChild<QCheckBox*>(QStringLiteral("bsSkinCheckRadioBox%1").arg(n))->setChecked(true);
        if (fill)
            fill(d);
        // Button1 runs the query (F5) and Button2 leaves without one (F4); the tests expect F4 to
        // keep the list and kept filter as they were.
        d->findChild<QPushButton*>(query ? QStringLiteral("bsSkinXFormButton1") : QStringLiteral("bsSkinXFormButton2"))
            ->click();
    });
    // On the form itself, Button2 opens the advanced dialog.
    Child<QPushButton>(form, "bsSkinXFormButton2")->click();
}
}  // namespace

TEST_F(SituationReportTest, SimpleQueryFiltersByTheControlsAndSumsEveryRow)
{
    TFrmHYQKTJ form;
    form.show();
    auto* levels = Child<QComboBox>(&form, "bsSkinComboBox2");
    EXPECT_GE(levels->findText(QStringLiteral("金卡")), 1);
    EXPECT_EQ(levels->currentText(), QStringLiteral("所有名称"));
    ReportListView* list = form.List();
    // The list stays empty until the first query.
    EXPECT_EQ(list->rowCount(), 0);

    // A1 joined on 2024-05-01, and A2 at 23:59:59 the same day, so both fall in today's range; A3
    // joined on 05-02 and is left out.
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();  // joined today, 2024-05-01
    EXPECT_EQ(cards(list), (QStringList{"A1", "A2"}));
    // The footers show the count in column 1 and sums in columns 8 to 10: points 150+50=200, spent
    // 300+100=400 and balance 50+0=50.
    EXPECT_EQ(list->footerText(1), QStringLiteral("2"));
    EXPECT_EQ(list->footerText(8), QStringLiteral("200"));
    EXPECT_EQ(list->footerText(9), QStringLiteral("400"));
    EXPECT_EQ(list->footerText(10), QStringLiteral("50"));

    // An empty type or level means index 0, which covers all. The card text is given with spaces
    // and lowercase to show that it is trimmed and matched regardless of case. A quoted text must
    // list nothing, because it is compared as a plain value.
    struct Case {
        const char* type;
        const char* level;
        const char* card;
        QStringList listed;
    } const cases[] = {
        {"储值卡", "", "", {"A1"}},
        {"", "普通", "", {"A2", "A3"}},
        {"", "", " a3 ", {"A3"}},
        {"", "", "a' or '1'='1", {}},
    };
    // The range is widened to 05-02 so that A3 can appear.
    form.Dates()->setRange(QDate(2024, 5, 1), QDate(2024, 5, 2));
    auto* types = Child<QComboBox>(&form, "bsSkinComboBox1");
    for (const Case& c : cases) {
        // The check on the first character tells an empty string from a real choice.
        types->setCurrentIndex(*c.type ? types->findText(QString::fromUtf8(c.type)) : 0);
        levels->setCurrentIndex(*c.level ? levels->findText(QString::fromUtf8(c.level)) : 0);
        Child<QLineEdit>(&form, "Edit3")->setText(QString::fromUtf8(c.card));
        Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
        EXPECT_EQ(cards(list), c.listed) << c.type << c.level << c.card;
    }
    // Resetting every control and querying again lists all three members, and the simple query
    // turns title-click sorting back on.
    types->setCurrentIndex(0);
    levels->setCurrentIndex(0);
    Child<QLineEdit>(&form, "Edit3")->clear();
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    EXPECT_TRUE(list->grid()->isSortingEnabled());
    Shoot(&form, QStringLiteral("member_situation_table"), 50);

    int rows = -1;
    QStringList printed;
    // Captures the print dialog's prepared rows and printed captions, then closes it so that the
    // click below returns.
    WorkModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TFrmDYCT*>(d);
        rows = dialog->PreparedTable().rows.size();
        printed = dialog->PrintedCaptions();
        d->close();
    });
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    // All three members in the 05-01..05-02 range are prepared for printing.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("联系电话"),
                                    QStringLiteral("加入日期"), QStringLiteral("会员卡类型")}));
    // The print click sets PrintTitle and PrintBeforeText; the before-text spells out the type and
    // name choices and the date range.
    EXPECT_EQ(PrintTitle, QStringLiteral("会员情况统计表"));
    EXPECT_EQ(PrintBeforeText,
              QStringLiteral("会员卡类型：所有类型  会员卡名称：所有名称  加入时间：2024-05-01至2024-05-02"));
}

// Printing with no query yet still prepares all three members and leaves the before-text empty.
TEST_F(SituationReportTest, PrintBeforeAnyQueryHoldsEveryMember)
{
    TFrmHYQKTJ form;
    form.show();
    int rows = -1;
    WorkModal([&](QWidget* d) {
        rows = qobject_cast<TFrmDYCT*>(d)->PreparedTable().rows.size();
        d->close();
    });
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(PrintBeforeText.isEmpty());
}

TEST_F(SituationReportTest, AdvancedQueryAddsEachTickedCriterionWithItsValueBound)
{
    TFrmHYQKTJ form;
    form.show();
    ReportListView* list = form.List();
    // The comparison combo index picks the operator: as the expected headers show, index 1 gives
    // ">" and index 2 gives "<".
    auto sign = [](QWidget* d, const char* combo, int index) {
        d->findChild<QComboBox*>(QLatin1String(combo))->setCurrentIndex(index);
    };
    auto text = [](QWidget* d, const char* edit, const char* value) {
        d->findChild<QLineEdit*>(QLatin1String(edit))->setText(QString::fromUtf8(value));
    };
    // Each case lists the boxes to tick, the inputs to fill, the cards expected and the header
    // text the kept filter should carry.
    struct Case {
        const char* what;
        QList<int> ticks;
        std::function<void(QWidget*)> fill;
        QStringList listed;
        const char* header;
    } const cases[] = {
        {"points > 100", {5}, [&](QWidget* d) { sign(d, "bsSkinComboBox4", 1);
             // With the spin at 100, only A1's 150 points pass. The next case leaves the spin at
             // 0, so 150, 50 and 100 all pass.
             d->findChild<QSpinBox*>("bsSkinSpinEdit2")->setValue(100); }, {"A1"}, "会员积分>100"},
        {"points > nothing", {5}, [&](QWidget* d) { sign(d, "bsSkinComboBox4", 1); }, {"A1", "A2", "A3"}, "会员积分>0"},
        {"spent < 200", {6}, [&](QWidget* d) { sign(d, "bsSkinComboBox5", 2); text(d, "bsSkinNumericEdit1", "200"); },
         {"A2", "A3"}, "累计消费<200"},
        {"balance = 8 (uses)", {7}, [&](QWidget* d) { text(d, "bsSkinCalcCurrencyEdit2", "8"); }, {"A3"}, "卡内余额=8"},
        {"balance empty = 0", {7}, [&](QWidget* d) { text(d, "bsSkinCalcCurrencyEdit2", ""); }, {"A2"}, "卡内余额=0"},
        {"lost cards", {12}, [&](QWidget* d) { sign(d, "bsSkinComboBox7", 1); }, {"A2"}, "会员状态：不可用"},
        {"points and state", {5, 12}, [&](QWidget* d) { sign(d, "bsSkinComboBox4", 1);
             // The limit of 40 admits A2's 50 points, and the state "不可用" (zxzt 1) then narrows
             // the result to A2. The header joins the two parts with two spaces.
             d->findChild<QSpinBox*>("bsSkinSpinEdit2")->setValue(40); sign(d, "bsSkinComboBox7", 1); },
         {"A2"}, "会员积分>40  会员状态：不可用"},
        {"phone pattern", {11}, [&](QWidget* d) { text(d, "Edit5", " 138% "); }, {"A1", "A3"}, "联系电话：138%"},
        {"phone with a quote", {11}, [&](QWidget* d) { text(d, "Edit5", "1'3"); }, {}, "联系电话：1'3"},
        {"card number", {8}, [&](QWidget* d) { text(d, "Edit1", " a2 "); }, {"A2"}, "会员卡号：a2"},
        {"card type", {3}, [&](QWidget* d) { sign(d, "bsSkinComboBox1", 2); }, {"A3"}, "卡类型：计次卡"},
        {"level", {4}, [&](QWidget* d) {
             // The level is found by its text, because its index depends on the zkk rows loaded.
             auto* c = d->findChild<QComboBox*>(QStringLiteral("bsSkinComboBox3"));
             c->setCurrentIndex(c->findText(QStringLiteral("金卡"))); }, {"A1"}, "卡名称：金卡"},
        {"joined", {9}, {}, {"A1", "A2"}, "加入日期：2024-05-01至2024-05-01"},
        {"empty name matches only an empty name", {1}, {}, {}, "会员姓名："},
    };
    // Each case runs its own advanced query, which replaces the list. An empty balance counts as
    // 0, which matches only A2; the pattern " 138% " is trimmed and matches A1 (13800001111) and
    // A3 (1381234).
    for (const Case& c : cases) {
        RunAdvanced(&form, c.ticks, c.fill);
        EXPECT_EQ(cards(list), c.listed) << c.what;
        EXPECT_EQ(list->filter().headerText, QString::fromUtf8(c.header)) << c.what;
    }
    // An advanced query leaves title-click sorting off until a simple query.
    EXPECT_FALSE(list->grid()->isSortingEnabled());

    // F4, or F5 with nothing ticked: list and kept filter unchanged.
    RunAdvanced(&form, {12}, [&](QWidget* d) { sign(d, "bsSkinComboBox7", 1); });
    // Keeps the filter of the "lost cards" query to compare after the two runs below that must
    // change nothing.
    const KeptFilter kept = list->filter();
    RunAdvanced(&form, {5}, {}, false);
    RunAdvanced(&form, {}, {});
    EXPECT_EQ(cards(list), QStringList{"A2"});
    EXPECT_EQ(list->filter().conds, kept.conds);
    EXPECT_EQ(list->filter().values, kept.values);
    // Printing after an advanced query prepares only its one row and reuses its header as the
    // before-text.
    int rows = -1;
    WorkModal([&](QWidget* d) {
        rows = qobject_cast<TFrmDYCT*>(d)->PreparedTable().rows.size();
        d->close();
    });
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(PrintBeforeText, QStringLiteral("会员状态：不可用"));
}

TEST_F(SituationReportTest, AdvancedDialogEnablesInputsWithTheirBoxes)
{
    TFrmHYQKTJ form;
    form.show();
    bool before = true, ticked = false, unticked = true, plain = false;
    WorkModal([&](QWidget* d) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("bsSkinCheckRadioBox5"));
        auto* number = d->findChild<QSpinBox*>(QStringLiteral("bsSkinSpinEdit2"));
        auto* sign = d->findChild<QComboBox*>(QStringLiteral("bsSkinComboBox4"));
        // Before the box is ticked, the points spin and its sign combo are both disabled.
        before = number->isEnabled() || sign->isEnabled();
        box->setChecked(true);
        ticked = number->isEnabled() && sign->isEnabled();
        box->setChecked(false);
        unticked = number->isEnabled() || sign->isEnabled();
        // The card-number edit is enabled even though its box (8) is unticked.
        plain = d->findChild<QLineEdit*>(QStringLiteral("Edit1"))->isEnabled();
        Shoot(d, QStringLiteral("member_situation_advanced"), 50);
        // F4 closes the dialog without a query, so ResultFlag stays false.
        QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_FALSE(before);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(unticked);
    EXPECT_TRUE(plain);
    EXPECT_FALSE(ResultFlag);
}

TEST_F(SituationReportTest, ChartCountsMembersPerValueWithOneBarForMissingValues)
{
    TFrmHYQKTJ form;
    form.show();
    // Tab index 1 is the chart page.
    form.Tabs()->setCurrentIndex(1);
    auto* choice = Child<QComboBox>(&form, "bsSkinComboBox3");
    // No chart choice is selected at first (index -1), and drawing then adds no series.
    EXPECT_EQ(choice->currentIndex(), -1);
    Child<QPushButton>(&form, "bsSkinXFormButton6")->click();  // nothing chosen: nothing drawn
    EXPECT_TRUE(form.Chart()->chart()->series().isEmpty());

    struct Case {
        const char* choice;
        QList<std::pair<QString, qint64>> counts;
    } const cases[] = {
        {"按会员卡类型", {{"储值卡", 1}, {"折扣卡", 1}, {"计次卡", 1}}},
        {"按会员等级", {{"普通", 2}, {"金卡", 1}}},
        {"按出生日期", {{"", 2}, {"1990-01-01", 1}}},  // missing and empty: one bar
    };
    // MemberCounts returns value and count pairs in ascending value order. A null birth (A1) and
    // an empty one (A2) merge into one "" entry counted 2.
    for (const Case& c : cases)
        EXPECT_EQ(MemberCounts(QString::fromUtf8(c.choice)), c.counts) << c.choice;

    // The choice is picked by its text.
    choice->setCurrentText(QStringLiteral("按出生日期"));
    Child<QPushButton>(&form, "bsSkinXFormButton6")->click();
    QChart* chart = form.Chart()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* series = qobject_cast<QStackedBarSeries*>(chart->series()[0]);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(chart->title(), QStringLiteral("按出生日期"));
    EXPECT_EQ(chart->axes(Qt::Vertical).value(0)->titleText(), QStringLiteral("按出生日期"));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    // The empty value's category is shown as a single space.
    EXPECT_EQ(axis->categories(), (QStringList{QStringLiteral(" "), QStringLiteral("1990-01-01")}));
    // Bar i is held by set i: heights 2 and 1, each in its own colour.
    ASSERT_EQ(series->barSets().size(), 2);
    EXPECT_EQ(series->barSets()[0]->at(0), 2);
    EXPECT_EQ(series->barSets()[1]->at(1), 1);
    EXPECT_EQ(series->barSets()[0]->at(1), 0);
    EXPECT_NE(series->barSets()[0]->color(), series->barSets()[1]->color());

    // A redraw lets the old axes go instead of keeping them alive.
    const QPointer<QAbstractAxis> oldAxis = axis;
    choice->setCurrentText(QStringLiteral("按会员卡类型"));
    Child<QPushButton>(&form, "bsSkinXFormButton6")->click();
    EXPECT_EQ(chart->series().size(), 1);
    EXPECT_TRUE(oldAxis.isNull());
    // After the redraw the chart holds just one horizontal and one vertical axis.
    EXPECT_EQ(chart->axes().size(), 2);
    // Gives the chart view time to paint before the screenshot.
    QTest::qWait(200);
    Shoot(&form, QStringLiteral("member_situation_chart"), 50);
}

TEST_F(DbTest, MemberSituationOpensFromTheHubOnlyWithItsRight)
{
    TFrmTJBB hub;
    // The helper presses the hub button once without the "hyqktj" right and once with it,
    // returning the refusal prompts and the name of the form that opened.
    const auto presses = PressHubButtonWithoutAndWithRight(hub, prompt, "hyqktj", "bsSkinXFormButton1");
    ASSERT_EQ(presses.refused.size(), 1);  // refused: no form
    EXPECT_EQ(presses.refused[0].text, QStringLiteral("对不起，您没有该权限！"));
    EXPECT_EQ(presses.opened, QStringLiteral("TFrmHYQKTJ"));
}

// The join-date range reads through its index, not every member.
TEST_F(DbTest, MemberSituationJoinDateReadsThroughItsIndex)
{
    MemberSituationInput in;
    in.from = QDate(2024, 5, 1);
    in.to = QDate(2024, 5, 31);
    // Builds the list statement from a one-month filter without running it.
    const Sql s = MemberSituationSpec().listStatement(MemberSituationFilter(in));
    QStringList plan;
    // Fails the test if no plan can be read. The plan lines are joined with spaces for the search
    // and with " | " for the failure message.
    ASSERT_TRUE(ReadQueryPlan(s, &plan));
    EXPECT_TRUE(plan.join(' ').contains(QStringLiteral("idx_hyxx_jrrq"))) << plan.join(" | ").toStdString();
}
