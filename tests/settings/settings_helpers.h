#pragma once
// Small helpers of the settings tests.
#include <QDir>
#include <QString>
#include <QWidget>

// Saves what the widget shows as build/screenshots/<name>.png for a look by eye.
inline void SaveShot(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(HUIYUAN_TEST_DATA_DIR "/../build/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
