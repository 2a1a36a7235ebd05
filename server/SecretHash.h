#pragma once
// How web-user and card-holder passwords are stored: PBKDF2-HMAC-SHA256 with a random
// salt per value, over the password's MD5 digest (the form the stations and the
// console already send for a password change, so a digest that arrives can be hashed
// on arrival). Stored as "PBKDF2$<iterations>$<salt>$<key>" (base64). A bare MD5
// digest from an older database is still accepted until upgradeStoredSecrets() has
// hashed it.
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

class SecretHash {
public:
    static constexpr int kIterations = 10000;

    // The stored form of a password given as its MD5 digest (hex, any case).
    static QString fromDigest(const QString &md5Hex);
    // Whether `clearPassword` is the password `stored` keeps.
    static bool matches(const QString &stored, const QString &clearPassword);
    static bool isHashed(const QString &stored);
};

// Hashes every bare MD5 digest left in KV_USUARIO and KV_FUNCIONARIO (a fresh demo
// seed, an older database). False with the reason when the database refused.
bool upgradeStoredSecrets(QSqlDatabase db, QString *error = nullptr);

} // namespace zx::server
