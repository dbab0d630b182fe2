#pragma once
// Operator and card passwords are stored as argon2id hashes. A stored value not
// in hash form (a shipped empty admin password) is compared as plain text.
// Both sides are trimmed, so a stray blank never locks anyone out.
#include <QString>

QString HashPassword(const QString& plain);
bool IsPasswordHash(const QString& stored);
bool VerifyPassword(const QString& typed, const QString& stored);
