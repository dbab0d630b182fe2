// The catalogue dialogs open with the focus in their first field, ready to be
// typed into, when adding and when modifying a row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "db_fixture.h"
#include "modal.h"
#include "screenshot.h"
#include "settings/category_dialog.h"
#include "settings/goods_dialog.h"
#include "settings/level_dialog.h"
#include "settings/tier_dialog.h"

namespace {

class DialogFocusTest : public DbTest {};

TEST_F(DialogFocusTest, TheFirstFieldTakesTheFocus)
{
    // One row for each dialog, so that every modify case has a key to load.
    exec(QStringLiteral("INSERT INTO zkk (id, kmc, zkl, sx, xx) VALUES ('01', '金卡', 0.9, 0, 100)"));
    exec(QStringLiteral("INSERT INTO czk (id, kmc, yhzl, yhl, ljxf, zhje, yhzlid) VALUES ('T1', '存百送十', '存款优惠', "
                        "'1.1', 0, 0, 1)"));
    exec(QStringLiteral("INSERT INTO lb (id, lbmc, lbzk) VALUES ('L1', '饮料', 1)"));
    exec(QStringLiteral("INSERT INTO sp (id, spmc, lbid, dj) VALUES ('S1', '可乐', 'L1', 3)"));
    struct Case {
        const char* what;
        std::function<CatalogueDialog*()> make;
        const char* key;  // empty: adding
        const char* first;
    };
    // An empty key means adding. Every dialog expects its first edit to take the focus, except the
    // goods dialog, which expects ComboBox1 in both modes.
    const Case cases[] = {
        {"level", [] { return new TFrmZKKSZ(nullptr); }, "", "Edit1"},
        {"level_modify", [] { return new TFrmZKKSZ(nullptr); }, "01", "DBEdit1"},
        {"tier", [] { return new TFrmJCKSZ(nullptr); }, "", "Edit1"},
        {"tier_modify", [] { return new TFrmJCKSZ(nullptr); }, "T1", "DBEdit1"},
        {"category", [] { return new TFrmSPLBSZ(nullptr); }, "", "Edit1"},
        {"category_modify", [] { return new TFrmSPLBSZ(nullptr); }, "L1", "DBEdit1"},
        {"goods", [] { return new TFrmPMCSZ_ADD(nullptr); }, "", "ComboBox1"},
        {"goods_modify", [] { return new TFrmPMCSZ_ADD(nullptr); }, "S1", "ComboBox1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // unique_ptr deletes each dialog at the end of its pass.
        std::unique_ptr<CatalogueDialog> dialog(c.make());
        if (*c.key)
            dialog->BeginModify(QString::fromLatin1(c.key));
        dialog->show();
        // The focus widget is read only once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QWidget* focus = dialog->focusWidget();
        ASSERT_NE(focus, nullptr);
        // The focus can sit on a proxy or on an editable combo box's line edit. Both are mapped
        // back to the widget whose name is expected.
        if (focus->focusProxy())
            focus = focus->focusProxy();
        if (auto* box = qobject_cast<QComboBox*>(focus->parentWidget()); box && box->lineEdit() == focus)
            focus = box;
        EXPECT_EQ(focus->objectName(), QLatin1String(c.first));
        Shoot(dialog.get(), QStringLiteral("dialog_focus_") + QLatin1String(c.what));
        dialog->close();
    }
}

}  // namespace
