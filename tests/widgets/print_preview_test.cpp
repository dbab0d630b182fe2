// A table's print preview opens maximised on the top of its first page, at a
// size that can be read.
#include <gtest/gtest.h>

#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTest>

#include "modal.h"
#include "screenshot.h"
#include "widgets/table_printer.h"

TEST(PrintPreview, OpensMaximisedOnThePageTopAtAReadableZoom)
{
    PrintedTable table;
    table.title = QStringLiteral("会员消费信息");
    table.headers = {QStringLiteral("流水号"), QStringLiteral("消费金额（次数）")};
    table.widths = {100, 100};
    for (int r = 0; r < 200; ++r)
        table.rows << QStringList{QStringLiteral("20240501%1").arg(10001 + r), QStringLiteral("12.5")};
    bool maximised = false;
    double zoom = 0;
    int value = -1, minimum = 0;
    WorkModal([&](QWidget* d) {
        QTest::qWait(300);  // the window takes its size and the preview its zoom
        maximised = d->windowState() & Qt::WindowMaximized;
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        zoom = preview->zoomFactor();
        auto* view = preview->findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        value = view->verticalScrollBar()->value();
        minimum = view->verticalScrollBar()->minimum();
        Shoot(d, QStringLiteral("table_print_preview"));
        d->close();
    });
    PreviewTable(table, nullptr);
    EXPECT_TRUE(maximised);
    EXPECT_GE(zoom, 0.75);  // actual size, or the window's width on a narrow screen
    EXPECT_EQ(value, minimum);
}
