// The grid export: the workbook's layout read back from the written file, and
// the operator's path through the save chooser, the in-use and overwrite
// questions, failures and the opening of the written file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "app/clock.h"
#include "app/file_dialogs.h"
#include "app/prompt.h"
#include "data/grid_workbook.h"
#include "scripted_prompt.h"
#include "widgets/grid_excel_export.h"
#include "xlsx_reader.h"

namespace {
// Builds a model with one row per entry and one column per title. A row shorter than the titles
// leaves its remaining cells as invalid variants, so TitleLayouts' one-value rows fill only column
// A.
QStandardItemModel* MakeModel(const QStringList& titles, const QList<QVariantList>& rows, QObject* parent)
{
    auto* m = new QStandardItemModel(int(rows.size()), int(titles.size()), parent);
    m->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < titles.size(); ++c)
            m->setData(m->index(r, c), rows[r].value(c), Qt::EditRole);
    }
    return m;
}

// Stands in for the file dialogs. The export asks saveFileOwnQuestion, which counts the call,
// records the proposed name and filter, and returns answer; an empty answer acts as a cancelled
// chooser.
class ChosenFile : public FileDialogs {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileOwnQuestion(QWidget*, const QString&, const QString& p, const QString& filter) override
    {
        ++calls;
        proposed = p;
        this->filter = filter;
        return answer;
    }
    QString answer;
    QString proposed;
    QString filter;
    int calls = 0;
};
}  // namespace

TEST(GridWorkbook, TwoLevelTitlesTextAndNumbersAndFooter)
{
    QTemporaryDir dir;
    QObject owner;
    // Titles with "|" form a group: "B|x" and "B|y" share the heading B in row 2, with x and y in
    // row 3. A and D each span both title rows.
    auto* model = MakeModel({QStringLiteral("A"), QStringLiteral("B|x"), QStringLiteral("B|y"), QStringLiteral("D")},
                            {{QStringLiteral("00123"), 3.5, QStringLiteral("2024-05-01 09:00:00"), 7}}, &owner);
    GridSheet sheet;
    sheet.title = QStringLiteral("表");
    sheet.columnTitles = {QStringLiteral("A"), QStringLiteral("B|x"), QStringLiteral("B|y"), QStringLiteral("D")};
    sheet.rows = model;
    // The footer has an empty third cell. Its "10.5" must still come back as a number, since B5 is
    // checked as not text.
    sheet.footerRows = {{QStringLiteral("合计："), QStringLiteral("10.5"), QString(), QStringLiteral("7")}};
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    ASSERT_EQ(WriteGridWorkbook(path, sheet).outcome, WorkbookResult::Written);

    const XlsxSheet x = ReadXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.name, QStringLiteral("表"));
    EXPECT_EQ(x.at("A1").value, QStringLiteral("表"));
    EXPECT_TRUE(x.at("A1").centred);
    // Row 1 is the title across all four columns, and rows 2–3 are the two title levels, so data
    // starts in row 4.
    for (const char* m : {"A1:D1", "A2:A3", "B2:C2", "D2:D3"})
        EXPECT_TRUE(x.merges.contains(QLatin1String(m))) << m << " in " << x.merges.join(' ').toStdString();
    EXPECT_EQ(x.merges.size(), 4);
    EXPECT_EQ(x.at("A2").value, QStringLiteral("A"));
    EXPECT_EQ(x.at("B2").value, QStringLiteral("B"));
    EXPECT_TRUE(x.at("B2").centred);
    EXPECT_EQ(x.at("B3").value, QStringLiteral("x"));
    EXPECT_TRUE(x.at("B3").centred);
    EXPECT_EQ(x.at("C3").value, QStringLiteral("y"));
    // Data from row 4: text stays text, numbers are numbers.
    EXPECT_EQ(x.at("A4").value, QStringLiteral("00123"));
    EXPECT_TRUE(x.at("A4").isText);
    EXPECT_EQ(x.at("B4").value, QStringLiteral("3.5"));
    EXPECT_FALSE(x.at("B4").isText);
    EXPECT_EQ(x.at("C4").value, QStringLiteral("2024-05-01 09:00:00"));
    EXPECT_TRUE(x.at("C4").isText);
    EXPECT_FALSE(x.at("D4").isText);
    // The footer follows the data; its sums are numbers.
    EXPECT_EQ(x.at("A5").value, QStringLiteral("合计："));
    EXPECT_TRUE(x.at("A5").isText);
    EXPECT_EQ(x.at("B5").value, QStringLiteral("10.5"));
    EXPECT_FALSE(x.at("B5").isText);
    EXPECT_EQ(x.lastRow, 5);
}

TEST(GridWorkbook, TitleLayouts)
{
    struct Case {
        const char* what;
        QStringList titles;
        int rows;
        QStringList merges;
        int footerRow;
    } cases[] = {
        {"one level, empty data: footer right under the titles",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0, {QStringLiteral("A1:C1")}, 3},
        {"one level, two rows", {QStringLiteral("a"), QStringLiteral("b")}, 2, {QStringLiteral("A1:B1")}, 5},
        {"one column: the title is not merged", {QStringLiteral("a")}, 1, {}, 4},
        {"a group broken by a plain column is written again",
         {QStringLiteral("B|x"), QStringLiteral("A"), QStringLiteral("B|y")}, 0,
         {QStringLiteral("A1:C1"), QStringLiteral("B2:B3")}, 4},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QObject owner;
        QList<QVariantList> data;
        for (int r = 0; r < c.rows; ++r)
            data << QVariantList{r + 1};
        GridSheet sheet;
        sheet.title = QStringLiteral("T");
        sheet.columnTitles = c.titles;
        sheet.rows = MakeModel(c.titles, data, &owner);
        sheet.footerRows = {{QStringLiteral("合计：")}};
        const QString path = dir.filePath(QStringLiteral("t.xlsx"));
        ASSERT_EQ(WriteGridWorkbook(path, sheet).outcome, WorkbookResult::Written) << c.what;
        const XlsxSheet x = ReadXlsx(path);
        QStringList merges = x.merges;
        // Both lists are sorted because the order in which merges are written is not part of the
        // expectation.
        merges.sort();
        QStringList expected = c.merges;
        expected.sort();
        EXPECT_EQ(merges, expected) << c.what;
        EXPECT_EQ(x.at(QStringLiteral("A%1").arg(c.footerRow)).value, QStringLiteral("合计：")) << c.what;
        EXPECT_EQ(x.lastRow, c.footerRow) << c.what;
    }
}

TEST(GridWorkbook, RefusedSheetNameWritesNothing)
{
    QTemporaryDir dir;
    GridSheet sheet;
    sheet.title = QStringLiteral("a/b");
    sheet.columnTitles = {QStringLiteral("a")};
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    // "/" is not accepted in a sheet name, so the write fails with an error message and leaves no
    // file behind.
    const WorkbookResult r = WriteGridWorkbook(path, sheet);
    EXPECT_EQ(r.outcome, WorkbookResult::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(GridWorkbook, ProposedNameAndFilesInUse)
{
    // The proposed name is the title plus "_" and the time as two-digit year, month, day, hour,
    // minute and second: 2010-12-29 14:30:05 gives 101229143005.
    EXPECT_EQ(ProposedWorkbookName(QStringLiteral("员工提成统计明细表"), QDateTime(QDate(2010, 12, 29), QTime(14, 30, 5))),
              QStringLiteral("员工提成统计明细表_101229143005"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.xlsx"));
    EXPECT_FALSE(IsFileInUse(path));  // missing
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(IsFileInUse(path));
    // Either lock-file pattern next to the workbook marks it as in use. Each lock is removed
    // before the next one is tried, so each pattern is checked on its own.
    for (const char* lock : {"~$b.xlsx", ".~lock.b.xlsx#"}) {
        QFile l(dir.filePath(QLatin1String(lock)));
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.close();
        EXPECT_TRUE(IsFileInUse(path)) << lock;
        l.remove();
    }
}

class GridExport : public ::testing::Test {
protected:
    // Installs the scripted prompt, the chosen-file dialogs, a recording workbook opener and a
    // fixed clock. TearDown puts every one of them back.
    void SetUp() override
    {
        SetPrompts(&prompt);
        SetDialogs(&files);
        SetWorkbookOpener([this](const QString& p) {
            opened << p;
            // The opener records the path it was given and returns opens, which reports whether an
            // application took the file.
            return opens;
        });
        // A fixed now makes the proposed name predictable, for example 明细_101229143005.xlsx.
        SetFixedNow(QDateTime(QDate(2010, 12, 29), QTime(14, 30, 5)));
        path = dir.filePath(QStringLiteral("out.xlsx"));
        files.answer = path;
    }
    void TearDown() override
    {
        SetPrompts(nullptr);
        SetDialogs(nullptr);
        SetWorkbookOpener(nullptr);
        SetFixedNow(QDateTime());
    }
    // A grid of two text columns, one number column and a footer strip;
    // the grid shows the third column first.
    void makeGrid()
    {
        auto* model = MakeModel({QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("金额")},
                                {{QStringLiteral("00123"), QStringLiteral("张三"), 16.0},
                                 {QStringLiteral("00456"), QStringLiteral("李四"), 10.0}},
                                &grid);
        grid.setModel(model);
        // Moves logical column 2 (金额) to the first visual place, so the shown order becomes 金额,
        // 卡号, 姓名.
        grid.horizontalHeader()->moveSection(2, 0);
        // The footer model has the grid's three columns. Only the first and third are filled, so
        // 26 sits under 金额.
        auto* fm = new QStandardItemModel(1, 3, &footer);
        fm->setData(fm->index(0, 0), QStringLiteral("合计："));
        fm->setData(fm->index(0, 2), QStringLiteral("26"));
        footer.setModel(fm);
    }
    void exportGrid()
    {
        TDBGridEhToExcel e;
        e.SetDBGridEh(&grid);
        e.SetFooterGrid(&footer);
        // The kinds are given in model column order. 金额 is column 2 and Real, which is why it is
        // written as a number even though it is shown first.
        e.SetColumnKinds({CellKind::Text, CellKind::Text, CellKind::Real});
        e.SetTitleName(QStringLiteral("明细"));
        EXPECT_TRUE(e.ShowProgress());
        e.ExportToExcel();
        // The progress form exists only during the export and is gone once it returns.
        EXPECT_EQ(e.ProgressForm(), nullptr);
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompt prompt;
    ChosenFile files;
    QStringList opened;
    bool opens = true;  // whether an application opens the workbook
    QTableView grid;
    QTableView footer;
};

TEST_F(GridExport, WritesTheGridAsShownAndOpensIt)
{
    makeGrid();
    exportGrid();
    EXPECT_EQ(files.proposed, QStringLiteral("明细_101229143005.xlsx"));
    EXPECT_EQ(files.filter, QStringLiteral("Excel文件 (*.xlsx)"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    ASSERT_EQ(opened, QStringList{path});
    const XlsxSheet x = ReadXlsx(path);
    ASSERT_TRUE(x.ok);
    // The export follows the visual order: 金额 goes in column A and 卡号 in B. Rows run as title 1,
    // header 2, data 3–4.
    EXPECT_EQ(x.at("A2").value, QStringLiteral("金额"));
    EXPECT_EQ(x.at("B2").value, QStringLiteral("卡号"));
    // The value 16.0 comes back as "16" and stays a number cell.
    EXPECT_EQ(x.at("A3").value, QStringLiteral("16"));
    EXPECT_FALSE(x.at("A3").isText);
    EXPECT_EQ(x.at("B4").value, QStringLiteral("00456"));
    EXPECT_TRUE(x.at("B4").isText);
    // The footer strip is reordered like the grid, so its logical first cell "合计：" lands in B5.
    EXPECT_EQ(x.at("A5").value, QStringLiteral("26"));
    EXPECT_EQ(x.at("B5").value, QStringLiteral("合计："));

    // The progress window as the operator sees it.
    TDBGridEhToExcel e;
    e.SetDBGridEh(&grid);
    e.ShowProgressForm();
    ASSERT_NE(e.ProgressForm(), nullptr);
    // The progress form has a fixed size of 300 by 30.
    EXPECT_EQ(e.ProgressForm()->size(), QSize(300, 30));
    const QString shots = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(shots);
    e.ProgressForm()->grab().save(shots + QStringLiteral("/export_progress.png"));
}

TEST_F(GridExport, StopsBeforeWritingWhereTheOperatorOrTheGridSaysSo)
{
    // A grid that never held a query: no chooser, no file.
    QStandardItemModel empty;
    // A model with no rows means no query was ever run, so the export stops before it asks for a
    // file.
    grid.setModel(&empty);
    exportGrid();
    EXPECT_EQ(files.calls, 0);
    // The grid is detached from the local model before makeGrid gives it the fixture-owned one.
    grid.setModel(nullptr);

    makeGrid();
    // An empty answer from the chooser cancels the export: no file, no box and no open.
    files.answer.clear();  // chooser cancelled
    exportGrid();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(GridExport, InUseQuestionRepeatsThenOverwriteQuestion)
{
    makeGrid();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // An existing file together with a lock file starts the in-use question.
    QFile lock(dir.filePath(QStringLiteral(".~lock.out.xlsx#")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QString inUse = QStringLiteral("目标文件使用中，请退出目标文件后点击确定继续！");
    const QString overwrite = QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？");

    // OK while still held asks again; Cancel stops with the old file kept.
    prompt.answers = {PromptAnswer::Ok, PromptAnswer::Cancel};
    exportGrid();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("注意"));
    EXPECT_EQ(prompt.shown[1].text, inUse);
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(old.size(), 3);

    // Released: the overwrite question; No (the preselected answer) keeps it.
    lock.remove();
    // clear resets the shown boxes and beeps but not the answers. The queue is already empty here,
    // so the overwrite box gets its own default, which keeps the file, as the checks show.
    prompt.clear();
    exportGrid();
    ASSERT_EQ(prompt.texts(), QStringList{overwrite});
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(old.size(), 3);
    EXPECT_TRUE(opened.isEmpty());

    prompt.clear();
    // Yes overwrites the file, which is then opened and reads back as a valid workbook.
    prompt.answers = {PromptAnswer::Yes};
    exportGrid();
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_TRUE(ReadXlsx(path).ok);
}

TEST_F(GridExport, FailedWriteShowsTheErrorAndOpensNothing)
{
    makeGrid();
    // The folder "missing" does not exist, so the write fails. One error box follows, nothing is
    // opened, and no override cursor is left set.
    files.answer = dir.filePath(QStringLiteral("missing/out.xlsx"));
    exportGrid();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A name typed without the suffix gets it, so the file opens as a workbook;
// when no application opens it, the operator is told where it is.
TEST_F(GridExport, KeepsTheSuffixAndSaysWhereTheFileIsWhenNothingOpensIt)
{
    makeGrid();
    // A name without a suffix gets ".xlsx" appended. With opens false, a single box tells the
    // operator the native path and asks them to open the file themselves.
    files.answer = dir.filePath(QStringLiteral("明细表"));
    opens = false;
    exportGrid();
    const QString written = dir.filePath(QStringLiteral("明细表.xlsx"));
    EXPECT_FALSE(QFile::exists(files.answer));
    EXPECT_TRUE(ReadXlsx(written).ok);
    EXPECT_EQ(opened, QStringList{written});
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Excel文件已保存到：") + QDir::toNativeSeparators(written) +
                                        QStringLiteral("\n没有找到能打开它的程序，请用表格软件打开该文件。"));

    // A name with the suffix in other letters keeps it as it is.
    prompt.clear();
    opened.clear();
    opens = true;
    // A suffix written in capital letters is accepted as it is, so the file opens under exactly
    // the chosen name and no box is shown.
    files.answer = dir.filePath(QStringLiteral("B.XLSX"));
    exportGrid();
    EXPECT_EQ(opened, QStringList{files.answer});
    EXPECT_TRUE(prompt.shown.isEmpty());
}
