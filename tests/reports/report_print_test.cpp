// A report printed from its preview: a printer that does not take the job
// shows the printer message, with where it was sent and why.
#include <gtest/gtest.h>

#include <cerrno>

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <functional>

#include "db_fixture.h"
#include "modal.h"
#include "reports/totals_page_widget.h"
#include "widgets/table_printer.h"

// The fixture adds nothing to DbTest; the prompt object this test clears and reads, and
// programDir(), come from that base.
class ReportPrintTest : public DbTest {};

TEST_F(ReportPrintTest, PrintFromThePreviewSaysWhenItDoesNotGoOut)
{
    PrintedTable table;
    table.title = QStringLiteral("会 员 消 费 信 息");
    table.headers = {QStringLiteral("流水号"), QStringLiteral("消费金额")};
    table.widths = {100, 100};
    table.rows = {{QStringLiteral("2024050110001"), QStringLiteral("100")}};
    // Each entry pairs a trace label with a call that opens one kind of preview. Both kinds go
    // through the same modal handler below, so one loop checks every preview path against a
    // writable target and a failing one.
    const struct {
        const char* what;
        std::function<void()> open;
    } previews[] = {
        {"a list (print dialog, goods categories, shift handover)", [&] { PreviewTable(table, nullptr); }},
        {"the totals page (overall statistics, shift handover)",
         [] { PreviewTotalsPage(TotalsTexts{}, QDate(2024, 5, 1), nullptr); }},
    };
    const QString written = programDir() + QStringLiteral("r.pdf");
    // This folder does not exist, so writing the PDF fails. The expected details therefore end
    // with the system text for ENOENT.
    const QString nowhere = programDir() + QStringLiteral("no-such-folder/r.pdf");
    for (const auto& c : previews) {
        for (const QString& target : {written, nowhere}) {
            SCOPED_TRACE(std::string(c.what) + " to " + target.toStdString());
            prompt.clear();
            // Removing the file first means the exists check after a good print proves that this
            // pass wrote it, and not an earlier one.
            QFile::remove(written);
            // The handler is set before c.open() shows the preview. It sends the printer output to
            // the target file, prints, then closes the dialog so that c.open() can return.
            WorkModal([&](QWidget* d) {
                auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
                ASSERT_NE(preview, nullptr);
                // What the preview's print does once the printer is chosen.
                preview->printer()->setOutputFileName(target);
                preview->findChild<QPrintPreviewWidget*>()->print();
                preview->close();
            });
            c.open();
            if (target == written) {
                EXPECT_TRUE(prompt.shown.isEmpty());
                EXPECT_TRUE(QFile::exists(written));
            } else {
                // A failed print shows exactly one prompt, with no icon. Its details hold the file
                // on one line and the reason on the next.
                ASSERT_EQ(prompt.shown.size(), 1);
                EXPECT_EQ(prompt.shown[0].text, QStringLiteral("打印出错，请确认是否正确安装打印机！"));
                EXPECT_EQ(prompt.shown[0].icon, PromptIcon::None);
                EXPECT_EQ(prompt.shown[0].details, QStringLiteral("文件：") + nowhere + QStringLiteral("\n原因：文件无法写入（") +
                                                       qt_error_string(ENOENT) + QStringLiteral("）"));
            }
        }
    }
}
