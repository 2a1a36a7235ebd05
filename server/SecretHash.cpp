/*
 * Stores and checks passwords as PBKDF2-SHA256 keys over their upper-cased MD5 hex digest, and
 * rewrites bare digests in place. fromDigest draws a 16-byte salt and writes the prefixed
 * four-field form. matches compares unhashed values as plain digests; otherwise it parses that
 * form and derives the key again, unless a process-wide cache already holds a tag for the same
 * stored value and digest.
 */
#include "SecretHash.h"

#include "ServerSchema.h"
#include "WriteTransaction.h"

#include "service/protocol/Packing.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

const QString kPrefix = QStringLiteral("PBKDF2$");

QByteArray derive(const QString &md5Hex, const QByteArray &salt, int iterations)
{
    // Upper-casing makes a digest sent in either case derive the same 32-byte key.
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, md5Hex.toUpper().toLatin1(), salt, iterations, 32);
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Every byte is compared whatever the first difference, so the time taken does not depend on
    // where the keys differ.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Right passwords already verified against a stored value: a card sells many times a
// day, and each derivation costs milliseconds of a worker. Keyed by the stored value,
// holding a digest of the password that matched (never the password).
class Verified {
public:
    static Verified &shared()
    {
        static Verified v;
        return v;
    }
    // A SHA-256 of the stored value and the digest: a different password for the same stored value
    // gives a different tag, so contains() fails and the derivation runs.
    static QByteArray tag(const QString &stored, const QString &md5Hex)
    {
        return QCryptographicHash::hash(
            (stored + u'|' + md5Hex).toUtf8(), QCryptographicHash::Sha256);
    }
    bool contains(const QString &stored, const QByteArray &tag)
    {
        QMutexLocker lock(&m_mutex);
        return m_tags.value(stored) == tag;
    }
    void insert(const QString &stored, const QByteArray &tag)
    {
        QMutexLocker lock(&m_mutex);
        // Past 20000 entries the whole cache is dropped rather than trimmed; later matches simply
        // derive again.
        if (m_tags.size() > 20000)
            m_tags.clear();
        m_tags.insert(stored, tag);
    }

private:
    QMutex m_mutex;
    QHash<QString, QByteArray> m_tags;
};

} // namespace

QString SecretHash::fromDigest(const QString &md5Hex)
{
    QByteArray salt(16, Qt::Uninitialized);
    // The 16 salt bytes are filled as four 32-bit words.
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(salt.data()), salt.size() / int(sizeof(quint32)));
    return kPrefix + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toBase64())
        + u'$' + QString::fromLatin1(derive(md5Hex, salt, kIterations).toBase64());
}

bool SecretHash::isHashed(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

bool SecretHash::matches(const QString &stored, const QString &clearPassword)
{
    const QString md5 = protocol::getMD5(clearPassword).toUpper();
    if (!isHashed(stored))
        return md5.compare(stored.trimmed(), Qt::CaseInsensitive) == 0;
    const QStringList parts = stored.split(u'$');
    bool ok = false;
    const int iterations = parts.value(1).toInt(&ok);
    // Exactly four "$" fields and an iteration count from 1 to 10000000 are required; anything
    // else never matches.
    if (parts.size() != 4 || !ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray tag = Verified::tag(stored, md5);
    if (Verified::shared().contains(stored, tag))
        return true;
    const bool same
        = sameBytes(derive(md5, QByteArray::fromBase64(parts[2].toLatin1()), iterations),
            QByteArray::fromBase64(parts[3].toLatin1()));
    // Only a successful match is cached, so a wrong password pays for the derivation each time.
    if (same)
        Verified::shared().insert(stored, tag);
    return same;
}

bool upgradeStoredSecrets(QSqlDatabase db, QString *error)
{
    struct Column {
        const char *table, *column;
    };
    WriteTransaction tx(db);
    if (!tx.ok()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    for (const Column c :
        { Column { "KV_USUARIO", "SENHA_USUAR" }, Column { "KV_FUNCIONARIO", "SENHA_FUNCI" } }) {
        const QString table = QLatin1String(c.table), column = QLatin1String(c.column);
        // Rows are found again by their key: the same statements run on every store.
        const QStringList key = ServerSchema::table(table)->key;
        QStringList match;
        for (const QString &k : key)
            match << k + QStringLiteral(" = ?");
        QSqlQuery sel(db);
        // Skips null, empty and already hashed values, so running again finds nothing to change.
        sel.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE coalesce(%2, '') <> '' AND %2 "
                                "NOT LIKE 'PBKDF2$%'")
                     .arg(key.join(QStringLiteral(", ")), column, table));
        // All rows to upgrade are read before any update runs.
        QList<QPair<QVariantList, QString>> legacy;
        while (sel.next()) {
            QVariantList keys;
            for (int i = 0; i < key.size(); ++i)
                keys << sel.value(i);
            legacy.append({ keys, sel.value(key.size()).toString().trimmed() });
        }
        for (const auto &[keys, digest] : legacy) {
            QSqlQuery upd(db);
            upd.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                            .arg(table, column, match.join(QStringLiteral(" AND "))));
            // The digest was trimmed when read, so a padded value hashes the same as a bare one.
            upd.addBindValue(SecretHash::fromDigest(digest));
            for (const QVariant &k : keys)
                upd.addBindValue(k);
            // The first refused update ends the run without reaching the commit.
            if (!upd.exec()) {
                if (error)
                    *error = upd.lastError().text();
                return false;
            }
        }
    }
    return tx.commit();
}

} // namespace zx::server
