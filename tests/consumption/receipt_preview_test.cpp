// The receipt report holder renders and prints without a real printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "modal.h"
#include "screenshot.h"
#include "consumption/receipt_preview_form.h"

namespace {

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
