// printer.ini saved on the other-settings page is what a checkout then prints by.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "app/ini_file.h"
#include "consumption/receipt.h"
#include "consumption_page_fixture.h"
#include "modal.h"
#include "settings/other_settings_page.h"

namespace {

// Checks the path from saved settings to printed output. The receipt device in huiyuan.ini is
// pointed at a plain file, and the other-settings page is set and saved. A checkout of one item on
// the stored card is then driven through its modal dialog, and the file is read back for the title
// and the copy count. The settings host is destroyed before the checkout starts.
class ReceiptCheckoutTest : public ConsumptionPageTest {};

TEST_F(ReceiptCheckoutTest, CheckoutPrintsWhatThePageSaved)
{
    // The receipt printer is a plain file here.
    const QString device = programDir() + QStringLiteral("receipt.out");
    IniFile install(programDir() + QStringLiteral("huiyuan.ini"));
    install.setValue(QStringLiteral("receipt"), QStringLiteral("device"), device);
    // The file read at the end is the device named here, so a failed save stops the test.
    ASSERT_TRUE(install.save());

    {
        QWidget settingsHost;
        auto* settings = new TFrmQTSZ(nullptr, &settingsHost);
        settingsHost.show();
        settings->bsSkinCheckRadioBox7->setChecked(true);
        settings->cboPrintMode->setCurrentIndex(0);  // POS打印机
        settings->edtTitle1->setText(QStringLiteral("欢迎光临本店"));
        settings->spnCopies->setValue(2);
        settings->bsSkinXFormButton7->click();
    }
    // Boxes shown by the settings save are dropped, so the last check sees only those of the
    // checkout.
    prompt.clear();

    page->CxHuiyuanXinXi(fixture::kStoredCard);
    bool ticked = false;
    WorkModal([&](QWidget* d) {
        // Read before any key is pressed, so this is the state the sale dialog opens with.
        ticked = Child<QCheckBox>(d, "bsSkinCheckRadioBox4")->isChecked();
        d->activateWindow();
        QTest::qWaitForWindowActive(d);
        auto* search = Child<QLineEdit>(d, "bsSkinEdit1");
        QTest::keyClicks(search, fixture::kCola);
        QTest::keyClick(search, Qt::Key_Return);
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        auto* spin = Child<QSpinBox>(d, "bsSkinSpinEdit1");
        // Selecting first makes the typed 1 replace the spin box value instead of adding a digit.
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("1"));
        QTest::keyClick(spin, Qt::Key_Return);
        // The added line asks for its commission shares: none.
        WorkModal([](QWidget* c) {
            EXPECT_EQ(c->objectName(), QStringLiteral("TFrmYGTC"));
            if (auto* ok = c->findChild<QPushButton*>(QStringLiteral("bsSkinButton3")))
                ok->click();
            else
                static_cast<QDialog*>(c)->reject();
        });
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
        QTest::keyClick(d, Qt::Key_F5);
        // F4 runs only if F5 left the dialog open, so the handler never leaves it blocking the
        // click below.
        if (d->isVisible())
            QTest::keyClick(d, Qt::Key_F4);
    });
    Child<QPushButton>(page, "Button7")->click();

    EXPECT_TRUE(ticked);
    ASSERT_EQ(count(QStringLiteral("xfxx")), 1);
    QFile out(device);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    // Two matches of the GB18030-encoded title follow from spnCopies set to 2.
    EXPECT_EQ(bytes.count(ToGb18030(QStringLiteral("欢迎光临本店"))), 2);  // two copies
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
