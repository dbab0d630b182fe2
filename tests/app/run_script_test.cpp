// The run command on a machine without any display.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

// Without a screen the program cannot be used: the run command says so and stops
// at once, before installing or building anything, instead of starting the
// program where nobody can see it.
TEST(RunScript, WithoutDisplaySaysSoAndStops)
{
    const QString script = QDir(QStringLiteral(HUIYUAN_TEST_DATA_DIR)).absoluteFilePath(QStringLiteral("../scripts/run.sh"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {script});
    ASSERT_TRUE(p.waitForStarted());
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        FAIL() << "run.sh went on without a display";
    }
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("no display")));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}
