/*
 * Hashes and checks passwords in libsodium's argon2id string format. Sodium is initialised once
 * per process. If that start fails, hashing returns empty and checks against a stored hash fail.
 */
#include "app/password.h"

#include <sodium.h>

#include <QByteArray>

namespace {
bool hashFails = false;

bool initSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

QString PasswordHashFailedText() { return QStringLiteral("密码无法加密"); }

void SetPasswordHashFailsForTests(bool fails) { hashFails = fails; }

QString HashPassword(const QString& plain)
{
    if (hashFails || !initSodium())
        return {};
    const QByteArray pw = plain.trimmed().toUtf8();
    // The buffer receives a NUL-terminated ASCII hash string that carries its own salt and limits.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) { return stored.trimmed().startsWith(QLatin1String("$argon2id$")); }

bool VerifyPassword(const QString& typed, const QString& stored)
{
    const QString s = stored.trimmed();
    if (!IsPasswordHash(s))
        return typed.trimmed() == s;
    if (!initSodium())
        return false;
    const QByteArray pw = typed.trimmed().toUtf8();
    const QByteArray h = s.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}
