// Reports at and past the limits of one amount: every form's query survives
// sums past the money range and shows them exactly; footers are the sums of
// the rows shown, read with them, to every place the cells show; lists are
// empty until their query runs; periods may end on the last day offered.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "after_statement.h"
#include "app/clock.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/commission_reports.h"
#include "reports/date_range_widget.h"
#include "reports/exchange_stats_form.h"
#include "reports/goods_consumption_form.h"
#include "reports/goods_reports.h"
#include "reports/member_consumption_form.h"
#include "reports/member_situation_form.h"
#include "reports/overall_stats_form.h"
#include "reports/recharge_exchange_reports.h"
#include "reports/recharge_stats_form.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"
#include "reports/shift_handover_form.h"
#include "reports/staff_commission_form.h"
#include "reports/stock_stats_form.h"
#include "reports/totals_engine.h"
#include "reports/totals_page_widget.h"

using report_test::Yuan;

using report_test::PageValues;

// Tests reports at the edge of the amount range. The fixture pins the clock to 2024-05-01 20:00
// and logs in admin with no rights entries. elevenAtTheFieldLimit seeds eleven members whose
// amounts, consumptions and recharges all sit at 9,999,999,999, so any sum over them is
// 109,999,999,989, more than one field holds. Each test opens report forms or lists, queries
// through their buttons or runQuery, and compares footers and totals with exact decimal strings.
// Other tests check that no prompt box appears, that footers match the rows read with them, that
// lists start empty, and that periods may end on 9999-12-31.
class ReportLimits : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Today is pinned at 20:00 so the today-based forms include the 10:00 consumptions and
        // 11:00 recharges.
        SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(20, 0)));
        OperatorName = QStringLiteral("admin");
        OperatorRights.clear();
    }
    void TearDown() override
    {
        SetFixedNow({});
        DbTest::TearDown();
    }
    // Eleven members, each with a balance, cumulative amount and points of
    // 9,999,999,999 (what the fields accept), one consumption and one recharge
    // of that much on 2024-05-01, paid in cash.
    void elevenAtTheFieldLimit()
    {
        for (int i = 1; i <= 11; ++i) {
            // Card numbers are zero-padded to C01..C11. Consumption ids follow the same pattern,
            // e.g. 2024050110001 for the first member.
            const QString card = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc, jrrq, hyjf, hyje, knje) "
                                "VALUES (?, '大户', '储值卡', '金卡', '2024-05-01', ?, ?, ?)"),
                 {card, kLimit, kLimit, kLimit});
            exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq, czy, xj, czk, xyk, djq, sdjf) "
                                "VALUES (?, ?, ?, '2024-05-01 10:00:00', 'admin', ?, 0, 0, 0, 0)"),
                 {QStringLiteral("202405011%1").arg(i, 4, 10, QLatin1Char('0')), card, kLimit, kLimit});
            exec(QStringLiteral("INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, yhje, czy, xj) "
                                "VALUES (?, '2024-05-01 11:00:00', ?, ?, 0, 'admin', ?)"),
                 {card, kLimit, kLimit, kLimit});
        }
    }
    // 11 × 9,999,999,999 = 109,999,999,989. The cash of the consumptions and of the recharges
    // together makes 219,999,999,978.
    static constexpr double kLimit = 9999999999.0;
};

// Each report's query on sums past one amount: no exception, no box, and the
// footers and totals show the sums exactly.
TEST_F(ReportLimits, EveryQuerySurvivesSumsPastOneAmount)
{
    elevenAtTheFieldLimit();
    exec(QStringLiteral("INSERT INTO lb (id, lbmc) VALUES ('L1', '饮料')"));
    // One item with purchase price 20 and 9,999,999,999 in stock. The stock value footer must read
    // 20 × 9,999,999,999 = 199,999,999,980.
    exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, dw, dj, jhdj, sl, dzl) "
                        "VALUES ('S1', '可乐', 'L1', '瓶', 30, 20, 9999999999, 1)"));
    const QString eleven = QStringLiteral("109999999989");
    const QDate day(2024, 5, 1);

    {
        TFrmHYQKTJ form;
        form.show();
        form.Dates()->setRange(day, day);
        Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
        EXPECT_EQ(form.List()->footerText(1), QStringLiteral("11"));
        // Each of the three seeded amount columns must sum to eleven times the limit.
        for (int c : {8, 9, 10})
            EXPECT_EQ(form.List()->footerText(c), eleven) << "会员情况统计 column " << c;
        report_test::Shoot(&form, "member_situation_sums_past_one_amount");
    }
    {
        TFrmHYCZTJ form;
        form.show();
        form.Dates()->setRange(day, day);
        Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
        EXPECT_EQ(form.List()->footerText(5), eleven);
        EXPECT_EQ(form.List()->footerText(6), eleven);
    }
    {
        TFrmHYXFTJ form;
        form.show();
        // This form has its own date bar for the summary tab and for the totals tab. Each bar is
        // set before its tab's query button.
        form.SummaryDates()->setRange(day, day);
        Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
        EXPECT_EQ(form.Summary()->footerText(5), eleven);
        EXPECT_EQ(form.Summary()->footerText(7), eleven);
        Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(2);
        form.TotalsDates()->setRange(day, day);
        Child<QPushButton>(&form, "bsSkinXFormButton5")->click();
        EXPECT_EQ(form.Totals()->footerText(8), eleven);
        EXPECT_EQ(form.Totals()->footerText(6), eleven);  // points of eleven members
    }
    // The ten totals page values, formatted by Yuan. 219999999978 is two sums of eleven members
    // added together.
    const QStringList totals = Yuan({"109999999989", "0", "0", "0", "109999999989", "0", "0", "109999999989",
                                     "219999999978", "219999999978"});
    {
        TFrmZHTJ form;  // 单日数据: today
        form.show();
        // This query uses today from the pinned clock, so the seeded day is covered without
        // setting dates.
        Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
        EXPECT_EQ(form.recharges()->footerText(5), eleven);
        EXPECT_EQ(PageValues(form.totalsPage()), totals);
        Child<QTabWidget>(&form, "bsSkinPageControl1")->setCurrentIndex(2);
        report_test::Shoot(&form, "overall_totals_past_one_amount");
    }
    {
        TFrmJBTJ form;  // today 00:00:00 to 20:00:00
        form.show();
        Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
        EXPECT_EQ(form.recharges()->footerText(3), eleven);
        EXPECT_EQ(PageValues(form.totalsPage()), totals);
    }
    {
        TFrmKCSPTJ form;
        form.show();
        Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
        ASSERT_EQ(form.stock()->rowCount(), 1);
        EXPECT_EQ(form.stock()->footerText(5), QStringLiteral("9999999999"));
        EXPECT_EQ(form.stock()->footerText(6), QStringLiteral("199999999980"));
    }
    // No message box may appear during any of the queries above. On failure, the texts of the
    // boxes are printed.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(' ').toStdString();
}

// A footer shows the sum of what its cells show, to every place: a commission
// of 0.23275 is not summed as 0.2328.
TEST_F(ReportLimits, FootersSumTheCellsToEveryPlaceTheyShow)
{
    // Three identical commission rows. Each row's column 8 shows 0.23275, so its footer must be
    // 3×0.23275=0.69825, not 3×0.2328=0.6984. Column 6 sums 3×0.931=2.793.
    exec(QStringLiteral("INSERT INTO ygxx (id, ygmc) VALUES (1, '王五')"));
    for (const char* rq : {"2024-05-01 10:00:00", "2024-05-01 11:00:00", "2024-05-01 12:00:00"})
        exec(QStringLiteral("INSERT INTO ygtc (yg, tclb, xfje, sl, tcje, rq, hykh, spid) "
                            "VALUES (1, 1, 0.931, 1, 25, ?, '001', 'S1')"),
             {QString::fromLatin1(rq)});
    ReportListView list(CommissionDetailSpec(), "grid");
    list.runQuery(CommissionDetailFilter(1, QStringLiteral("王五"), QDate(2024, 5, 1), QDate(2024, 5, 1)));
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(FormatNumber(list.value(0, 8).toDouble()), QStringLiteral("0.23275"));
    EXPECT_EQ(list.footerText(8), QStringLiteral("0.69825"));
    EXPECT_EQ(list.footerText(6), QStringLiteral("2.793"));
}

// Another counter commits a recharge the moment the rows have been read: the
// count and the sums beside them are still those of the rows shown.
TEST_F(ReportLimits, FootersAreReadWithTheirRows)
{
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc) VALUES ('001', '张三', '储值卡')"));
    exec(QStringLiteral("INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, czy) VALUES ('001', '2024-05-01 09:00:00', 100, 100, "
                        "'admin')"));
    TFrmHYCZTJ form;
    form.show();
    form.Dates()->setRange(QDate(2024, 5, 1), QDate(2024, 5, 1));
    // AfterStatement runs the callback once a statement containing this text has run. A second
    // connection then commits a 50 recharge before the footers are checked.
    AfterStatement commit(QStringLiteral("FROM hyjf JOIN hyxx"), [this] {
        EXPECT_TRUE(execAsAnotherCounter(QStringLiteral(
            "INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, czy) VALUES ('001', '2024-05-01 10:00:00', 50, 50, 'admin')")));
    });
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    // Whether that commit appears in this result is not asserted. Only the agreement of count and
    // sum with the shown rows is.
    ASSERT_TRUE(commit.fired());
    ReportListView* list = form.List();
    EXPECT_EQ(list->footerText(1), QString::number(list->rowCount()));
    // ExactSum rebuilds the sum from the shown cells, to compare with the footer text.
    ExactSum shown;
    for (int r = 0; r < list->rowCount(); ++r)
        shown.add(list->value(r, 5));
    EXPECT_EQ(list->footerText(5), FormatNumber(shown));
    // The next query shows both.
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    // The new query reads both recharges: 100+50=150.
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->footerText(1), QStringLiteral("2"));
    EXPECT_EQ(list->footerText(5), QStringLiteral("150"));
}

// Every list of every report form is empty, its count 0, until its query runs
// (an aggregate list once showed one empty row and "记录数：1").
TEST_F(ReportLimits, EveryListIsEmptyUntilItsQueryRuns)
{
    elevenAtTheFieldLimit();
    // The unique_ptrs own the forms, which are never shown. Their lists are checked just as built.
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.emplace_back(new TFrmHYQKTJ);
    forms.emplace_back(new TFrmHYXFTJ);
    forms.emplace_back(new TFrmHYCZTJ);
    forms.emplace_back(new TFrmDHSPTJ);
    forms.emplace_back(new TFrmKCSPTJ);
    forms.emplace_back(new TFrmSPXFTJ);
    forms.emplace_back(new TFrmZHTJ);
    forms.emplace_back(new TFrmJBTJ);
    forms.emplace_back(new TFrmYGTCTJ);
    int lists = 0;
    for (const auto& form : forms) {
        for (ReportListView* list : form->findChildren<ReportListView*>()) {
            ++lists;
            EXPECT_EQ(list->rowCount(), 0) << form->objectName().toStdString() << " " << list->grid()->objectName().toStdString();
            // Every footer marked RowCount must read 0 before any query.
            for (int c = 0; c < list->definition().columns.size(); ++c) {
                if (list->definition().columns[c].footer == ReportColumn::RowCount)
                    EXPECT_EQ(list->footerText(c), QStringLiteral("0")) << form->objectName().toStdString();
            }
        }
    }
    // The nine forms together hold at least fifteen lists.
    EXPECT_GE(lists, 15);
    TFrmHYXFTJ ranking;
    ranking.show();
    Child<QTabWidget>(&ranking, "bsSkinPageControl1")->setCurrentIndex(2);
    report_test::Shoot(&ranking, "member_ranking_before_query");
}

// A period ending on 9999-12-31, the last day the date edits offer, keeps its
// rows and totals.
TEST_F(ReportLimits, PeriodsMayEndOnTheLastDayOffered)
{
    elevenAtTheFieldLimit();
    exec(QStringLiteral("INSERT INTO lb (id, lbmc) VALUES ('L1', '饮料')"));
    // One item at price 3, and one consumption line of 2 units for C01, so each goods report has
    // one row.
    exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, dw, dj, dzl) VALUES ('S1', '可乐', 'L1', '瓶', 3, 1)"));
    exec(QStringLiteral("INSERT INTO xfsp (xfid, hykh, spid, dj, sl, dzl, hjje, zhje) "
                        "VALUES ('2024050110001', 'C01', 'S1', 3, 2, 1, 6, 3)"));
    // The period runs to 9999-12-31. The whole-day end of that date must still keep the rows and
    // totals.
    const QDate from(2024, 1, 1), last(9999, 12, 31);
    RechargeFilterInput recharge;
    recharge.from = from;
    recharge.to = last;
    GoodsFilterInput goods;
    goods.from = from;
    goods.to = last;
    struct Case {
        const char* what;
        ReportSpec definition;
        KeptFilter filter;
        int rows;
    } const cases[] = {
        {"recharges", RechargeSpec(), RechargeFilter(recharge), 11},
        {"goods per goods, by number", GoodsSummarySpec(), GoodsSummaryFilter(goods), 1},
        {"goods lines, by date", GoodsLinesSpec(), GoodsLinesFilter(goods), 1},
        {"per category, by number", CategorySummarySpec(), CategorySummaryFilter(goods), 1},
    };
    for (const Case& c : cases) {
        ReportListView list(c.definition, "grid");
        list.runQuery(c.filter);
        EXPECT_EQ(list.rowCount(), c.rows) << c.what;
    }
    Totals t;
    // WholeDays turns the two dates into whole-day bounds. The cash total adds the eleven
    // consumptions and the eleven recharges.
    ASSERT_TRUE(ComputeTotals(TotalsBounds::WholeDays(from, last), t));
    EXPECT_EQ(FormatNumber(t.cash), QStringLiteral("219999999978"));

    TFrmHYQKTJ form;
    form.show();
    form.Dates()->setRange(from, last);
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    EXPECT_EQ(form.List()->rowCount(), 11);
}

// Numbers the operator emptied filter as 0, not as the value they last held.
TEST_F(ReportLimits, EmptiedNumbersFilterAsZero)
{
    // Members with 0, 50 and 200 points. Only the first is left out by a ">0" filter.
    exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, jrrq, hyjf) VALUES ('P0', '零分', '2024-05-01', 0), "
                        "('P50', '五十分', '2024-05-01', 50), ('P200', '二百分', '2024-05-01', 200)"));
    TFrmHYQKTJ form;
    form.show();
    // Handles the filter dialog opened by button 2. It turns on the points condition with ">" and
    // types 100, then deletes the text. F5 must run the query and close the dialog.
    WorkModal([&](QWidget* d) {
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->findChild<QCheckBox*>(QStringLiteral("bsSkinCheckRadioBox5"))->setChecked(true);
        d->findChild<QComboBox*>(QStringLiteral("bsSkinComboBox4"))->setCurrentIndex(1);  // ">"
        auto* points = d->findChild<QSpinBox*>(QStringLiteral("bsSkinSpinEdit2"));
        auto* text = points->findChild<QLineEdit*>();
        points->setFocus();
        text->selectAll();
        QTest::keyClicks(points, QStringLiteral("100"));
        EXPECT_EQ(points->value(), 100);
        text->selectAll();
        QTest::keyClick(points, Qt::Key_Delete);
        EXPECT_TRUE(points->cleanText().isEmpty());
        QTest::keyClick(points, Qt::Key_F5);  // the focus stays in the emptied field
        if (d->isVisible()) {
            ADD_FAILURE() << "F5 did not query";
            d->close();
        }
    });
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    QStringList cards;
    for (int r = 0; r < form.List()->rowCount(); ++r)
        cards << form.List()->value(r, 0).toString();
    cards.sort();
    // After the text sort, "P200" comes before "P50". Both have more than 0 points, while only
    // P200 has more than 100.
    EXPECT_EQ(cards, (QStringList{QStringLiteral("P200"), QStringLiteral("P50")}));
    EXPECT_EQ(form.List()->filter().headerText, QStringLiteral("会员积分>0"));

    // The days of the last-consumption tab alike: emptied, 0 days.
    exec(QStringLiteral("INSERT INTO xfxx (id, hykh, xfje, xfrq) VALUES ('2024043010001', 'P50', 5, '2024-04-30 10:00:00')"));
    TFrmHYXFTJ consumption;
    consumption.show();
    Child<QTabWidget>(&consumption, "bsSkinPageControl1")->setCurrentIndex(3);
    auto* days = Child<QSpinBox>(&consumption, "bsSkinSpinEdit1");
    // The spin box holds 30 and then has its text cleared, which leaves an empty field over a
    // stale value.
    days->setValue(30);
    days->findChild<QLineEdit*>()->clear();
    Child<QPushButton>(&consumption, "bsSkinXFormButton10")->click();
    EXPECT_EQ(consumption.LastConsumption()->rowCount(), 1);  // before tomorrow, not before 2024-04-02
}
