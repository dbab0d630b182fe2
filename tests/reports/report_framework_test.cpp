// The report framework: date shortcuts, whole-day ranges, bound filters,
// footers after requery and sort, the hub's rights, the print dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/clock.h"
#include "app/rights.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/date_range_widget.h"
#include "reports/print_dialog.h"
#include "reports/recharge_exchange_reports.h"
#include "reports/recharge_stats_form.h"
#include "reports/report_list.h"
#include "reports/report_list_view.h"
#include "reports/report_test_helpers.h"
#include "reports/reports_hub_dialog.h"
#include "widgets/table_printer.h"

using report_test::PressHubButtonWithoutAndWithRight;
using report_test::Shoot;

// Exercises the report framework by driving it from outside. ReportDates::Range turns each
// shortcut and a given today into an inclusive from/to pair. The ReportListTest fixture seeds
// three members and four recharges that sit at both edges of 2024-05-01. The list, form, print
// dialog and hub tests then run queries on that data and read back rows, footers, captions and
// page counts. Tests that depend on today pin the clock with SetFixedNow and reset it with an
// empty date-time so later tests see the real time. Forms are driven through child widgets found
// by object name, and each modal dialog is handled by a WorkModal callback registered before the
// click that opens it.
TEST(ReportDates, ShortcutsAsTheMenuSetsThem)
{
    using ReportDates::Item;
    using enum ReportDates::Item;
    // Each case gives the shortcut, the day taken as today, and the expected inclusive from and
    // to. The rows cover leap February, year boundaries and month ends: LastMonth on 2023-03-31
    // goes back to 2023-02-28 because February has no 31st.
    struct Case {
        Item item;
        QDate today, from, to;
    } cases[] = {
        {Today, QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 1)},
        {Yesterday, QDate(2024, 3, 1), QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {DayBefore, QDate(2024, 1, 1), QDate(2023, 12, 30), QDate(2023, 12, 30)},
        {Last7, QDate(2024, 1, 3), QDate(2023, 12, 28), QDate(2024, 1, 3)},
        {PrevMonth, QDate(2024, 1, 15), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {PrevMonth, QDate(2024, 3, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {PrevMonth, QDate(2023, 12, 31), QDate(2023, 11, 1), QDate(2023, 11, 30)},
        {LastMonth, QDate(2023, 3, 31), QDate(2023, 2, 28), QDate(2023, 3, 31)},
        {LastMonth, QDate(2024, 3, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)},
        {LastMonth, QDate(2024, 1, 15), QDate(2023, 12, 15), QDate(2024, 1, 15)},
        {ThisMonth, QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 1)},
        {ThisMonth, QDate(2024, 5, 20), QDate(2024, 5, 1), QDate(2024, 5, 20)},
    };
    // Range takes today as an argument, so these checks need no fixed clock. A failure prints the
    // item number and today's date.
    for (const Case& c : cases) {
        const auto [from, to] = ReportDates::Range(c.item, c.today);
        EXPECT_EQ(from, c.from) << int(c.item) << " " << c.today.toString().toStdString();
        EXPECT_EQ(to, c.to) << int(c.item) << " " << c.today.toString().toStdString();
    }

    // The menu sets the pair and asks for the query.
    SetFixedNow(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    // The bar reads the clock, pinned above to 2024-03-10, so the action named "N8" must give
    // 2024-02-01 to 2024-02-29, the same pair the PrevMonth row expects for that day.
    DateRangeBar bar;
    int queries = 0;
    // Counting shortcutChosen shows that one trigger asks for exactly one query.
    QObject::connect(&bar, &DateRangeBar::shortcutChosen, [&] { ++queries; });
    bar.DateShortcutMenu()->findChild<QAction*>(QStringLiteral("N8"))->trigger();
    EXPECT_EQ(bar.from(), QDate(2024, 2, 1));
    EXPECT_EQ(bar.to(), QDate(2024, 2, 29));
    EXPECT_EQ(queries, 1);
    // Resets the clock so the tests that follow read real time.
    SetFixedNow({});
}

// C1 gets two recharges on 2024-05-01, one at 23:59:59 and one with only a date. C2 gets one at
// the next midnight and C3 one at 23:59:59 the day before. The members carry three different card
// types.
class ReportListTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        member("C1", "张三", "储值卡");
        member("C2", "李四", "计次卡");
        member("C3", "王五", "折扣卡");
        // The paid/credited pairs make the sums traceable: C1 alone gives 100+50=150 paid and
        // 120+50=170 credited, and all four give 457 paid.
        recharge("C1", "2024-05-01 23:59:59", 100, 120, "admin");
        recharge("C1", "2024-05-01", 50, 50, "小李");
        recharge("C2", "2024-05-02 00:00:00", 300, 300, "admin");
        recharge("C3", "2024-04-30 23:59:59", 7, 7, "admin");
    }
    void member(const char* hykh, const char* name, const char* type)
    {
        // Values go in through ? placeholders. Every member gets the same card level text.
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm, klxmc, kmc) VALUES (?, ?, ?, '金卡')"),
             {QString::fromUtf8(hykh), QString::fromUtf8(name), QString::fromUtf8(type)});
    }
    void recharge(const char* hykh, const char* when, double paid, double credited, const char* op)
    {
        exec(QStringLiteral("INSERT INTO hyjf (hykh, jfrq, jfje, sjjf, czy) VALUES (?, ?, ?, ?, ?)"),
             {QString::fromUtf8(hykh), QString::fromUtf8(when), paid, credited, QString::fromUtf8(op)});
    }
    // Builds a kept filter for all operators. type is the card-type combo index and typeText its
    // text; the defaults stand for the first entry.
    static KeptFilter filter(const QDate& from, const QDate& to, const QString& card = {}, int type = 0,
                             const QString& typeText = QStringLiteral("所有类型"))
    {
        RechargeFilterInput in;
        in.cardType = typeText;
        in.cardTypeIndex = type;
        in.operatorName = QStringLiteral("所有操作员");
        in.cardNo = card;
        in.from = from;
        in.to = to;
        return RechargeFilter(in);
    }
};

TEST_F(ReportListTest, WholeDaysBoundCardNumbersAndFootersFollowRequery)
{
    // A new list holds no rows and its filter is marked as not yet queried.
    ReportListView list(RechargeSpec(), "DBGridEh1");
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_FALSE(list.filter().queried);
    // Each case holds a filter, the expected row count, and the expected footer texts of column 5
    // (paid) and column 6 (credited).
    struct Case {
        const char* what;
        KeptFilter filter;
        int rows;
        const char* paid;
        const char* credited;
    } cases[] = {
        {"one day: 23:59:59 and the bare date in, next midnight and the day before out",
         filter(QDate(2024, 5, 1), QDate(2024, 5, 1)), 2, "150", "170"},
        {"two days", filter(QDate(2024, 5, 1), QDate(2024, 5, 2)), 3, "450", "470"},
        {"from after to", filter(QDate(2024, 5, 3), QDate(2024, 5, 1)), 0, "0", "0"},
        {"card number with blanks", filter(QDate(2024, 4, 1), QDate(2024, 5, 31), QStringLiteral(" C2 ")), 1, "300",
         "300"},
        {"card number matches without regard to case", filter(QDate(2024, 4, 1), QDate(2024, 5, 31), "c3"), 1, "7",
         "7"},
        {"hostile card number", filter(QDate(2000, 1, 1), QDate(2030, 1, 1), QStringLiteral("a' or '1'='1")), 0, "0",
         "0"},
        {"card type", filter(QDate(2024, 4, 1), QDate(2024, 5, 31), {}, 2, QStringLiteral("储值卡")), 2, "150", "170"},
    };
    // One list is reused for every case, so each runQuery must replace the earlier rows and
    // footers rather than add to them. Footer 0 is the count label, 1 the count, and 4 the sum
    // label. The hostile card number must match nothing instead of every row.
    for (const Case& c : cases) {
        list.runQuery(c.filter);
        EXPECT_EQ(list.rowCount(), c.rows) << c.what;
        EXPECT_EQ(list.footerText(0), QStringLiteral("记录数：")) << c.what;
        EXPECT_EQ(list.footerText(1), QString::number(c.rows)) << c.what;
        EXPECT_EQ(list.footerText(4), QStringLiteral("合计：")) << c.what;
        EXPECT_EQ(list.footerText(5), QLatin1String(c.paid)) << c.what;
        EXPECT_EQ(list.footerText(6), QLatin1String(c.credited)) << c.what;
    }

    // The first entry adds nothing, whatever its text.
    KeptFilter first = filter(QDate(2024, 4, 1), QDate(2024, 5, 31), {}, 0, QStringLiteral("储值卡"));
    // Index 0 is paired with a real type's text, yet all four seeded recharges come back.
    list.runQuery(first);
    EXPECT_EQ(list.rowCount(), 4);

    // Sorting by a money column is numeric, and the footers stay.
    list.grid()->sortByColumn(5, Qt::DescendingOrder);
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.value(0, 5).toDouble(), 300);
    EXPECT_EQ(list.value(3, 5).toDouble(), 7);
    // The sum footer stays 300+100+50+7=457 after the rows are reordered.
    EXPECT_EQ(list.footerText(5), QStringLiteral("457"));
    const QModelIndex shown = list.grid()->model()->index(3, 5);
    // The delegate must render the stored 7 as plain "7", with no decimal places.
    EXPECT_EQ(static_cast<QStyledItemDelegate*>(list.grid()->itemDelegate())->displayText(shown.data(), QLocale()), QStringLiteral("7"));
}

TEST_F(ReportListTest, FormQueriesFromItsControlsAndPrintsItsOwnFilter)
{
    // With today pinned to 2024-05-01, the form's dates start on that day.
    SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(18, 0)));
    TFrmHYCZTJ form;
    form.show();
    // The operator combo lists the all-operators entry first and selects it. Operators found in
    // the data, such as admin, follow it.
    auto* ops = form.findChild<QComboBox*>(QStringLiteral("bsSkinComboBox2"));
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->itemText(0), QStringLiteral("所有操作员"));
    EXPECT_EQ(ops->currentIndex(), 0);
    EXPECT_GE(ops->findText(QStringLiteral("admin")), 1);
    EXPECT_EQ(form.Dates()->from(), QDate(2024, 5, 1));

    // The first query covers only 2024-05-01, so it returns C1's two recharges.
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    EXPECT_EQ(form.List()->rowCount(), 2);
    // On 2024-05-01 this shortcut again covers that single day. The trigger runs the query with no
    // button click.
    form.Dates()->DateShortcutMenu()->findChild<QAction*>(QStringLiteral("N7"))->trigger();  // 本月
    EXPECT_EQ(form.List()->rowCount(), 2);
    // setRange alone does not query. The click that follows returns all four rows for April to
    // May.
    form.Dates()->setRange(QDate(2024, 4, 1), QDate(2024, 5, 31));
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    EXPECT_EQ(form.List()->rowCount(), 4);
    Shoot(&form, QStringLiteral("recharge_stats_form"));

    // Changing a control without querying does not change what prints.
    Child<QLineEdit>(&form, "Edit3")->setText(QStringLiteral("C1"));
    // Edit3 is changed after the last query. The print dialog must still get four rows, and the
    // header text built from the last query's filter.
    QStringList printed, available;
    int rows = -1;
    // This callback is registered before the print button click below. It takes the open dialog,
    // reads its captions and prepared rows, and closes it so the click can return.
    WorkModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TFrmDYCT*>(d);
        ASSERT_NE(dialog, nullptr);
        printed = dialog->PrintedCaptions();
        available = dialog->AvailableCaptions();
        rows = dialog->PreparedTable().rows.size();
        Shoot(dialog, QStringLiteral("print_dialog"));
        dialog->close();
    });
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    // With no choices made, five captions are printed and the other four are left available.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("交费日期"),
                                    QStringLiteral("交费金额"), QStringLiteral("会员卡类型")}));
    EXPECT_EQ(available, (QStringList{QStringLiteral("会员卡级别"), QStringLiteral("实际存入"), QStringLiteral("操作员"),
                                      QStringLiteral("备注")}));
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(PrintTitle, QStringLiteral("会员充值统计表"));
    // This header text comes from the kept filter: its card-type text and dates, with nothing from
    // the edited card field.
    EXPECT_EQ(PrintBeforeText, QStringLiteral("会员卡类型：所有类型  充值时间：2024-04-01至2024-05-31"));
    SetFixedNow({});
}

TEST_F(ReportListTest, PrintDialogMovesColumnsAndCountsPages)
{
    // Hands an empty kept filter to the shared print state. The dialog's grid then shows every
    // seeded row.
    RechargeSpec().handToPrint(KeptFilter(), QStringLiteral("会员充值统计表"), QString());
    // SetColumns takes the printed captions first, then the available ones.
    TFrmDYCT dialog;
    dialog.SetColumns({QStringLiteral("会员卡号"), QStringLiteral("会员姓名")},
                      {QStringLiteral("交费金额"), QStringLiteral("操作员"), QStringLiteral("备注")});
    dialog.show();
    auto* grid = Child<QTableView>(&dialog, "DBGridEh3");
    auto* printedList = Child<QListWidget>(&dialog, "bsSkinCheckListBox1");
    auto* availableList = Child<QListWidget>(&dialog, "bsSkinCheckListBox2");
    EXPECT_EQ(grid->model()->rowCount(), 4);  // never queried: every row
    // Column 0 is widened to 150 so the checks below can see that moving columns resets every
    // width to 70.
    grid->setColumnWidth(0, 150);
    // Checks the first and third available entries. Button 1 must append them to the printed list
    // in order, leave 操作员 behind, and uncheck the printed items.
    availableList->item(0)->setCheckState(Qt::Checked);
    availableList->item(2)->setCheckState(Qt::Checked);
    Child<QPushButton>(&dialog, "bsSkinSpeedButton1")->click();
    EXPECT_EQ(dialog.PrintedCaptions(), (QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                                     QStringLiteral("交费金额"), QStringLiteral("备注")}));
    EXPECT_EQ(dialog.AvailableCaptions(), QStringList{QStringLiteral("操作员")});
    for (int i = 0; i < printedList->count(); ++i)
        EXPECT_EQ(printedList->item(i)->checkState(), Qt::Unchecked);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->columnWidth(c), 70) << c;
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("交费金额"));
    // Column 2 is now the paid amount, and its cells add up to the fixture's 457.
    EXPECT_EQ(grid->model()->index(0, 2).data().toDouble() + grid->model()->index(1, 2).data().toDouble() +
                  grid->model()->index(2, 2).data().toDouble() + grid->model()->index(3, 2).data().toDouble(),
              457);

    // All printed items are checked and button 2 moves them back. That leaves no printed caption
    // and a grid with no columns.
    for (int i = 0; i < printedList->count(); ++i)
        printedList->item(i)->setCheckState(Qt::Checked);
    Child<QPushButton>(&dialog, "bsSkinSpeedButton2")->click();
    EXPECT_TRUE(dialog.PrintedCaptions().isEmpty());
    EXPECT_EQ(grid->model()->columnCount(), 0);
    // A PDF printer prepared the same way counts one page even for a table with no columns.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    PreparePrinter(&printer);
    EXPECT_EQ(TablePageCount(dialog.PreparedTable(), &printer), 1);

    // A table long enough for three pages: "第N页 共3页".
    PrintedTable table;
    table.title = QStringLiteral("会员充值统计表");
    table.before = QStringLiteral("会员卡类型：所有类型");
    table.headers = {QStringLiteral("会员卡号"), QStringLiteral("交费金额")};
    table.widths = {70, 70};
    // Each call rebuilds the table with the given number of rows and returns its page count on the
    // PDF printer.
    const auto pagesFor = [&](int rows) {
        table.rows.clear();
        for (int r = 0; r < rows; ++r)
            table.rows << QStringList{QStringLiteral("C%1").arg(r), QStringLiteral("1")};
        return TablePageCount(table, &printer);
    };
    // Binary search over [low, high]: high always has at least three pages, taking 400 rows as
    // enough. low rises past row counts that give fewer. When low meets high, low is the smallest
    // count that needs three pages.
    int low = 1, high = 400;  // the fewest rows that need three pages
    while (low < high) {
        const int mid = (low + high) / 2;
        if (pagesFor(mid) >= 3)
            high = mid;
        else
            low = mid + 1;
    }
    // One row fewer must give exactly two pages.
    EXPECT_EQ(pagesFor(low - 1), 2);
    // The last search call may have left a different row count, so the table is refilled with the
    // found count.
    pagesFor(low);
    ASSERT_EQ(TablePageCount(table, &printer), 3);
    // PageFooterText takes the page number and then the page total.
    EXPECT_EQ(PageFooterText(3, 3), QStringLiteral("第3页 共3页"));
    {
        // The preview paints through PrintTable on a high-resolution printer. It must reach the
        // same three pages as the PDF printer.
        QPrinter screen(QPrinter::HighResolution);
        PreparePrinter(&screen);
        QPrintPreviewWidget preview(&screen);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { PrintTable(table, p); });
        preview.resize(700, 900);
        preview.show();
        preview.updatePreview();
        EXPECT_EQ(preview.pageCount(), 3);
        Shoot(&preview, QStringLiteral("print_preview"));
    }
    // Writes the PDF next to the program and counts "/Type /Page" followed by a newline. That
    // leaves out "/Type /Pages" and should count one object per page.
    const QString pdf = programDir() + QStringLiteral("t.pdf");
    printer.setOutputFileName(pdf);
    PrintTable(table, &printer);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/Type /Page\n") + 0, 3);
}

// Columns are as wide as what they show: titles, cells and footers are never cut.
TEST_F(ReportListTest, ColumnsFitTheirTitlesCellsAndFooters)
{
    // A long remark on C2 makes one cell wider than the title of its column once the query runs.
    exec(QStringLiteral("UPDATE hyjf SET qtbz = '一段很长的备注文字，足以超过原来的固定列宽' WHERE hykh = 'C2'"));
    ReportListView list(RechargeSpec(), "DBGridEh1");
    list.resize(1200, 400);
    list.show();
    QTableView* grid = list.grid();
    // Titles are measured with the header font and cells with the grid font.
    const QFontMetrics titleMetrics(grid->horizontalHeader()->font());
    // For each column, the width must hold the title and every shown cell. The footer grid's
    // column must be exactly as wide, so the footers line up under it.
    auto fits = [&](const char* what) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(c), titleMetrics.horizontalAdvance(title))
                << what << ": " << title.toStdString();
            EXPECT_EQ(list.footerGrid()->columnWidth(c), grid->columnWidth(c)) << what << ": " << c;
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const QString shown = grid->model()->index(r, c).data().toString();
                EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(shown))
                    << what << ": " << shown.toStdString();
            }
        }
    };
    // Before the query there are no rows, so only titles and footer widths are checked.
    fits("before the query");
    list.runQuery(filter(QDate(2024, 4, 1), QDate(2024, 5, 31)));
    ASSERT_EQ(list.rowCount(), 4);
    fits("after the query");
    Shoot(&list, QStringLiteral("report_columns"));
}

TEST_F(DbTest, HubRefusesOnlyAnExactZero)
{
    TFrmTJBB hub;
    // Presses report button 4 once with the hycztj right refused and once with it not present. The
    // result holds the refusal boxes shown and the form that opened.
    const auto presses = PressHubButtonWithoutAndWithRight(hub, prompt, "hycztj", "bsSkinXFormButton4");
    ASSERT_EQ(presses.refused.size(), 1);
    EXPECT_EQ(presses.refused[0].text, QStringLiteral("对不起，您没有该权限！"));
    EXPECT_EQ(presses.refused[0].title, QStringLiteral("提示"));
    // Key absent: the report opens.
    EXPECT_EQ(presses.opened, QStringLiteral("TFrmHYCZTJ"));
    hub.show();
    Shoot(&hub, QStringLiteral("reports_hub"));
}
