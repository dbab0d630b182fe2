#pragma once
// Saves what a widget shows to build/screenshots/<name>.png, to be looked at.
#include <QDir>
#include <QString>
#include <QTest>
#include <QWidget>

// settleMs lets queued painting finish first.
inline void Shoot(QWidget* w, const QString& name, int settleMs = 20)
{
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(dir);
    if (settleMs > 0)
        QTest::qWait(settleMs);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
