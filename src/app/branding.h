#pragma once
// The branding file InitDir/Init.ini: product title, version and producer.
#include <QString>
#include <QStringList>

// Makes sure <dir>InitDir/Init.ini exists (created empty, never overwritten).
bool EnsureInitFile(const QString& programDir);
// Fills list with the seven InitParams keys; empty values are left out.
void LoadInitParams(const QString& programDir, QStringList& list);
