#pragma once
// "Today" and "now" come from here so tests can fix the date.
#include <QDate>
#include <QDateTime>

QDateTime Now();
QDate Today();
// Fixes the clock at t (tests); an invalid value returns to the system clock.
void SetFixedNow(const QDateTime& t);
