/*
 * A time set by a test replaces the system clock until an invalid value is set.
 */
#include "app/clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QDate Today() { return Now().date(); }
void SetFixedNow(const QDateTime& t) { g_fixed = t; }
