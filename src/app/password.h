#pragma once
// Operator and card passwords are stored as argon2id hashes. A stored value not
// in hash form (a shipped empty admin password) is compared as plain text.
// Both sides are trimmed, so a stray blank never locks anyone out.
#include <QString>

// The hash, or an empty text when hashing failed (then nothing may be saved).
QString HashPassword(const QString& plain);
// What a save refused for a failed hash says.
QString PasswordHashFailedText();
// Tests make hashing fail with this, to see that no save goes on without a hash.
void SetPasswordHashFailsForTests(bool fails);
bool IsPasswordHash(const QString& stored);
bool VerifyPassword(const QString& typed, const QString& stored);
