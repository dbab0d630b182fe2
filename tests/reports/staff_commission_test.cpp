// Staff commission statistics: both commission kinds, staff of one name kept
// apart, deleted staff left out, the detail of the clicked member, and its
// print and workbook export (read back from the written file).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/clock.h"
#include "app/file_dialogs.h"
#include "app/shared_values.h"
#include "db_fixture.h"
#include "modal.h"
#include "reports/date_range_widget.h"
#include "reports/report_list_view.h"
#include "reports/staff_commission_form.h"
#include "widgets/grid_excel_export.h"
#include "xlsx_reader.h"

namespace {
// A stub for the file dialogs. Every chooser returns an empty string except saveFileOwnQuestion,
// which counts its calls and returns the path the fixture sets. The export therefore writes where
// the test can read it back, and calls shows whether export asked at all.
class SaveTo : public FileDialogs {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileOwnQuestion(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++calls;
        return path;
    }
    QString path;
    int calls = 0;
};

// Clicks the centre of column 1 of the given row, in viewport coordinates, so the form gets a real
// mouse click on that row.
void ClickRow(ReportListView* list, int row)
{
    QTableView* grid = list->grid();
    const QRect r = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}
}  // namespace

class StaffCommission : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The clock is fixed at 20:00 on 2024-05-01. The form's opening dates of today then cover
        // the first three shares and leave out the 2024-05-02 one.
        SetFixedNow(QDateTime(QDate(2024, 5, 1), QTime(20, 0)));
        SetDialogs(&files);
        // Records each path the export would open and reports success. The export check later
        // expects exactly one recorded path.
        SetWorkbookOpener([this](const QString& p) {
            opened << p;
            return true;
        });
        // Two staff share one name but have different ids, so the summary must keep them apart by
        // id. The staff box then lists three entries.
        exec(QStringLiteral("INSERT INTO ygxx (id, ygmc) VALUES (1, '王五'), (2, '王五')"));
        exec(QStringLiteral("INSERT INTO hyxx (hykh, hyxm) VALUES ('00123', '张三')"));
        exec(QStringLiteral("INSERT INTO sp (id, spmc) VALUES ('S1', '洗发')"));
        // Staff 1 has two shares on the day. The first is 80 × 2 = 160 at 10 %, giving 16; the
        // second is 2 units at 5, giving 10. That makes 320 spent and 26 commission. Staff 2 adds
        // 50 spent and 3 commission. Staff 9 has no ygxx row.
        const char* shares[][7] = {
            // yg, tclb, xfje, sl, tcje, rq, hykh
            {"1", "1", "80", "2", "10", "2024-05-01 10:00:00", "00123"},  // 160 at 10 %: 16
            {"1", "2", "80", "2", "5", "2024-05-01 11:00:00", "00123"},   // 2 units at 5: 10
            {"2", nullptr, "50", "1", "3", "2024-05-01", "00123"},        // no kind: per unit, 3
            {"9", "1", "100", "1", "10", "2024-05-01 12:00:00", "00123"}, // staff deleted
            {"1", "1", "100", "1", "10", "2024-05-02 09:00:00", "00123"}, // next day
        };
        // A null kind becomes a null QVariant, so the row is stored with no tclb. The other
        // columns are converted to int or double before binding.
        for (const auto& s : shares)
            exec(QStringLiteral("INSERT INTO ygtc (yg, tclb, xfje, sl, tcje, rq, hykh, spid) VALUES (?,?,?,?,?,?,?,'S1')"),
                 {QString::fromLatin1(s[0]).toInt(), s[1] ? QVariant(QString::fromLatin1(s[1]).toInt()) : QVariant(),
                  QString::fromLatin1(s[2]).toDouble(), QString::fromLatin1(s[3]).toDouble(),
                  QString::fromLatin1(s[4]).toDouble(), QString::fromLatin1(s[5]), QString::fromLatin1(s[6])});
        // The export target lies inside the fixture's temporary folder m_dir.
        files.path = QDir(m_dir.path()).filePath(QStringLiteral("tc.xlsx"));
    }
    void TearDown() override
    {
        // The dialogs, the opener and the clock are reset here so that later tests do not inherit
        // this fixture's stubs.
        SetDialogs(nullptr);
        SetWorkbookOpener(nullptr);
        SetFixedNow({});
        DbTest::TearDown();
    }
    SaveTo files;
    QStringList opened;
};

TEST_F(StaffCommission, SummaryPerStaffNumberAndDetailOfTheClickedRow)
{
    TFrmYGTCTJ form;
    form.show();
    ReportListView* sum = form.summary();
    // Opened: today's summary; the deleted member's share and tomorrow's are out.
    ASSERT_EQ(sum->rowCount(), 2);
    EXPECT_EQ(sum->footerText(0), QStringLiteral("合计："));
    EXPECT_EQ(sum->footerText(2), QStringLiteral("370"));
    EXPECT_EQ(sum->footerText(3), QStringLiteral("29"));

    // Print and export before any click do nothing.
    PrintTitle = QStringLiteral("unchanged");
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    EXPECT_EQ(files.calls, 0);
    EXPECT_EQ(PrintTitle, QStringLiteral("unchanged"));

    // The second of two members named alike.
    auto* staff = Child<QComboBox>(&form, "bsSkinComboBox2");
    ASSERT_EQ(staff->count(), 3);
    // Index 2 is the second member named 王五. After the query, only id 2 remains, with its
    // commission of 3.
    staff->setCurrentIndex(2);
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    ASSERT_EQ(sum->rowCount(), 1);
    EXPECT_EQ(sum->value(0, 0).toLongLong(), 2);
    EXPECT_EQ(sum->footerText(3), QStringLiteral("3"));

    staff->setCurrentIndex(0);
    Child<QPushButton>(&form, "bsSkinXFormButton1")->click();
    // The row order of the two members is not assumed, so the row of id 1 is found by its id.
    int first = sum->value(0, 0).toLongLong() == 1 ? 0 : 1;
    ClickRow(sum, first);
    ReportListView* detail = form.detail();
    // The detail of id 1 holds its two shares: 160 + 160 = 320 spent and 16 + 10 = 26 commission.
    // The kinds are sorted before comparing because their row order is not fixed.
    ASSERT_EQ(detail->rowCount(), 2);
    EXPECT_EQ(detail->footerText(6), QStringLiteral("320"));
    EXPECT_EQ(detail->footerText(8), QStringLiteral("26"));
    QStringList kinds;
    for (int r = 0; r < 2; ++r)
        kinds << detail->value(r, 5).toString() + QLatin1Char('=') + QString::number(detail->value(r, 8).toDouble());
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("按比例提成=16"), QStringLiteral("按金额提成=10")}));

    // A new summary for another day keeps the detail until the next click.
    form.Dates()->choose(ReportDates::Yesterday);
    EXPECT_EQ(sum->rowCount(), 0);
    EXPECT_EQ(detail->rowCount(), 2);

    // The print describes the clicked member and the dates at the click.
    WorkModal([](QWidget* d) { d->close(); });
    Child<QPushButton>(&form, "bsSkinXFormButton3")->click();
    EXPECT_EQ(PrintTitle, QStringLiteral("员工提成统计明细表"));
    EXPECT_EQ(PrintBeforeText, QStringLiteral("员工姓名：王五  统计日期：2024-05-01至2024-05-01"));

    // Export: title over nine columns, captions, two rows, the footer.
    Child<QPushButton>(&form, "bsSkinXFormButton2")->click();
    ASSERT_EQ(opened, QStringList{files.path});
    // The workbook holds the title merged over A1:I1, captions in row 2, data in rows 3–4 and the
    // footer in row 5. The card number 00123 stays text while amounts are written as numbers.
    const XlsxSheet x = ReadXlsx(files.path);
    ASSERT_TRUE(x.ok);
    EXPECT_TRUE(x.merges.contains(QStringLiteral("A1:I1")));
    EXPECT_EQ(x.at("A1").value, QStringLiteral("员工提成统计明细表"));
    EXPECT_EQ(x.at("A2").value, QStringLiteral("消费日期"));
    EXPECT_EQ(x.at("I2").value, QStringLiteral("提成金额"));
    EXPECT_EQ(x.at("D3").value, QStringLiteral("00123"));
    EXPECT_TRUE(x.at("D3").isText);
    EXPECT_FALSE(x.at("I3").isText);
    EXPECT_EQ(x.at("A5").value, QStringLiteral("合计："));
    EXPECT_EQ(x.at("G5").value, QStringLiteral("320"));
    EXPECT_FALSE(x.at("G5").isText);
    EXPECT_EQ(x.at("I5").value, QStringLiteral("26"));
    EXPECT_EQ(x.lastRow, 5);
    // Back to today before the screenshot, and qWait lets pending events run first.
    form.Dates()->choose(ReportDates::Today);
    QDir().mkpath(QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots"));
    QTest::qWait(20);
    form.grab().save(QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots/staff_commission.png"));
}
