// The receipt report holder renders and prints without a real printer.
#include <gtest/gtest.h>

#include <cerrno>

#include <QFile>
#include <QGraphicsView>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "modal.h"
#include "screenshot.h"
#include "scripted_prompt.h"
#include "app/file_dialogs.h"
#include "app/print_failure.h"
#include "consumption/receipt_preview_form.h"

namespace {

// The save chooser answers with one path.
class ChosenFile : public FileDialogs {
public:
    explicit ChosenFile(QString path) : m_path(std::move(path)) {}
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return m_path; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }

private:
    QString m_path;
};

const QString kMemo = QStringLiteral("小店\r\n出单时间：2026-12-14 10:30:00,操作员：admin \r\n"
                                     "流水单号：2026121410001,会员卡号：A001\r\n        ");

bool darkIn(const QImage& img, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(ReceiptReport, PageIs57By340mmAndTextStartsAtTheMemo)
{
    ReceiptReport r;
    r.setMemoText(kMemo);
    EXPECT_EQ(r.lines().size(), 4);  // CR LF joins, no stray CR
    EXPECT_FALSE(r.lines().at(0).contains(QLatin1Char('\r')));
    const double dpi = 254;  // 10 dots a millimetre
    const QImage img = r.toImage(dpi);
    EXPECT_EQ(img.width(), 570);
    EXPECT_EQ(img.height(), 3400);
    EXPECT_FALSE(darkIn(img, QRect(0, 0, 570, 80)));     // above the memo (8.2 mm)
    EXPECT_TRUE(darkIn(img, QRect(18, 82, 530, 60)));    // the first line
    EXPECT_FALSE(darkIn(img, QRect(0, 82, 17, 400)));    // left of the memo (1.85 mm)
    EXPECT_FALSE(darkIn(img, QRect(0, 1000, 570, 2400)));  // nothing further down
}

TEST(ReceiptPreview, PrintsToPdfAndClosesByKeys)
{
    Tfpreview* fp = EnsureReceiptPreview();
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(EnsureReceiptPreview(), fp);  // one holder for the run
    fp->SetMemoText(kMemo);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(fp->SaveReportPdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // 57 x 340 mm in whole points.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 162.000000 964.000000]"));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        WorkModal([key](QWidget* d) { QTest::keyClick(d, key); });
        EXPECT_EQ(fp->ShowReport(), QDialog::Accepted);
        EXPECT_TRUE(fp->frSpeedButton2->isChecked());
    }
}

// "打印(&P)" on a printer that does not take the job says so, with where it
// was sent and why; a job that goes out says nothing.
TEST(ReceiptPreview, PrintThatDoesNotGoOutShowsThePrinterMessage)
{
    Tfpreview* fp = EnsureReceiptPreview();
    fp->SetMemoText(kMemo);
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("r.pdf"));
    const QString nowhere = dir.filePath(QStringLiteral("no-such-folder/r.pdf"));
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    const struct Restore {
        ~Restore() { SetPrompts(nullptr); }
    } restore;
    for (const QString& target : {written, nowhere}) {
        prompt.clear();
        WorkModal([&](QWidget* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->printer()->setOutputFileName(target);
            dialog->done(QDialog::Accepted);
        });
        fp->frSpeedButton10->click();
        if (target == written) {
            EXPECT_TRUE(prompt.shown.isEmpty());
            EXPECT_TRUE(QFile::exists(written));
        } else {
            ASSERT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(prompt.shown[0].text, QStringLiteral("打印出错，请确认是否正确安装打印机！"));
            EXPECT_EQ(prompt.shown[0].details, QStringLiteral("文件：") + nowhere + QStringLiteral("\n原因：文件无法写入（") +
                                                   qt_error_string(ENOENT) + QStringLiteral("）"));
        }
    }
}

// "保存报表" into a folder that is gone writes nothing and says so with the
// printer message, why included; the preview of a stored consumption adds that
// it is stored.
TEST(ReceiptPreview, SaveIntoAFolderThatIsGoneShowsThePrinterMessage)
{
    Tfpreview* fp = EnsureReceiptPreview();
    fp->SetMemoText(kMemo);
    QTemporaryDir dir;
    const QString nowhere = dir.filePath(QStringLiteral("gone/r.pdf"));
    ScriptedPrompt prompt;
    SetPrompts(&prompt);
    ChosenFile chooser(nowhere);
    SetDialogs(&chooser);
    const struct Restore {
        ~Restore()
        {
            SetPrompts(nullptr);
            SetDialogs(nullptr);
        }
    } restore;
    WorkModal([&](QWidget* d) {
        fp->frSpeedButton9->click();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    fp->ShowReport(ConsumptionSavedNote());
    EXPECT_FALSE(QFile::exists(nowhere));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("打印出错，请确认是否正确安装打印机！"));
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::None);
    EXPECT_EQ(prompt.shown[0].details, QStringLiteral("文件：") + nowhere + QStringLiteral("\n原因：文件无法写入（") +
                                           qt_error_string(ENOENT) + QStringLiteral("）\n本次消费已保存，请勿重复结账。"));
}

// The reprint preview opens at 100 % on the top of the long receipt page,
// where the text is.
TEST(ReceiptPreview, OpensOnTheTopOfThePage)
{
    Tfpreview* fp = EnsureReceiptPreview();
    fp->SetMemoText(kMemo);
    int value = -1, minimum = 0, maximum = 0;
    double zoom = 0;
    WorkModal([&](QWidget* d) {
        QTest::qWait(50);  // the window takes its size
        auto* view = fp->frPreview1->findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        value = view->verticalScrollBar()->value();
        minimum = view->verticalScrollBar()->minimum();
        maximum = view->verticalScrollBar()->maximum();
        zoom = fp->frPreview1->zoomFactor();
        Shoot(d, QStringLiteral("receipt_preview"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    fp->ShowReport();
    EXPECT_GT(maximum, minimum);  // the page is taller than the window
    EXPECT_EQ(value, minimum);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
}

}  // namespace
