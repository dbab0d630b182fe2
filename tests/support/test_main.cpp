// Test main: a QApplication on the offscreen platform with the Chinese locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "fake_print_system.h"
#include "shell/login_dialog.h"
#include "widgets/guarded_application.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The program's own application object: the last guard at the event loop.
    GuardedApplication app(argc, argv);
    // A refused login must not end the test run's event loops.
    TerminateForReal = false;
    // No test asks the machine's print system about its queues.
    FakePrintSystem noPrintSystem;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
