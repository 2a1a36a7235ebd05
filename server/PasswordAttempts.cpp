/*
 * Counts wrong passwords in a row per key, either in the mutex-guarded hash of the shared instance
 * or, in the static forms, in KV_TENTATIVA. failed raises the count and, once it reaches kAllowed,
 * stores the moment until which waitSeconds reports a wait; succeeded removes the key's entry.
 */
#include "PasswordAttempts.h"

#include "KeptStatement.h"

namespace zx::server {

namespace {

// From the fifth wrong password on, each one doubles the wait: 30 s, 60 s, ... an hour.
QDateTime waitUntil(int failures, const QDateTime &now)
{
    // failures is at least kAllowed here, so doublings starts at 0: the fifth failure waits 30 s,
    // the eleventh 1920 s, and from the twelfth 30 << 7 = 3840 is capped at 3600.
    const int doublings = qMin(failures - PasswordAttempts::kAllowed, 7); // 30 s * 2^7 > 1 h
    return now.addSecs(qMin<qint64>(30LL << doublings, 3600));
}

const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

PasswordAttempts &PasswordAttempts::shared()
{
    // One instance for the whole process, built on first use.
    static PasswordAttempts attempts;
    return attempts;
}

qint64 PasswordAttempts::waitSeconds(const QString &key, const QDateTime &now)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend() || !it->until.isValid() || it->until <= now)
        return 0;
    // A wait still running reports at least 1 s, so a remainder under a second never reads as no
    // wait.
    return qMax<qint64>(1, now.secsTo(it->until));
}

int PasswordAttempts::failed(const QString &key, const QDateTime &now)
{
    QMutexLocker lock(&m_mutex);
    Entry &e = m_entries[key];
    ++e.failures;
    if (e.failures >= kAllowed)
        e.until = waitUntil(e.failures, now);
    return e.failures;
}

void PasswordAttempts::succeeded(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_entries.remove(key);
}

qint64 PasswordAttempts::waitSeconds(
    const QSqlDatabase &db, const QString &key, const QDateTime &now)
{
    KeptStatement q(db, QStringLiteral("SELECT ATE_TENTA FROM KV_TENTATIVA WHERE CHAVE_TENTA = ?"),
        { key });
    if (!q.next())
        return 0;
    // An empty or unparsable ATE_TENTA, as before the fifth failure, reads as no wait.
    const QDateTime until = QDateTime::fromString(q.value(0).toString(), kStamp);
    if (!until.isValid() || until <= now)
        return 0;
    return qMax<qint64>(1, now.secsTo(until));
}

int PasswordAttempts::failed(const QSqlDatabase &db, const QString &key, const QDateTime &now)
{
    int failures = 0;
    {
        // One statement: two servers counting at once both count.
        KeptStatement q(db,
            QStringLiteral("INSERT INTO KV_TENTATIVA (CHAVE_TENTA, FALHA_TENTA) VALUES (?, 1) "
                           "ON CONFLICT (CHAVE_TENTA) DO UPDATE SET FALHA_TENTA = "
                           "KV_TENTATIVA.FALHA_TENTA + 1 RETURNING FALHA_TENTA"),
            { key });
        // When the count could not be recorded, 0 is returned and no wait is stored.
        if (!q.next())
            return 0;
        failures = q.value(0).toInt();
    }
    // The scope above has already reset the counting statement before this update runs.
    if (failures >= kAllowed)
        KeptStatement(db,
            QStringLiteral("UPDATE KV_TENTATIVA SET ATE_TENTA = ? WHERE CHAVE_TENTA = ?"),
            { waitUntil(failures, now).toString(kStamp), key });
    return failures;
}

void PasswordAttempts::succeeded(const QSqlDatabase &db, const QString &key)
{
    bool counted = false;
    {
        // Most right passwords follow no wrong one: a look costs less than a write.
        KeptStatement q(db,
            QStringLiteral("SELECT FALHA_TENTA FROM KV_TENTATIVA WHERE CHAVE_TENTA = ?"), { key });
        counted = q.next();
    }
    if (counted)
        KeptStatement(
            db, QStringLiteral("DELETE FROM KV_TENTATIVA WHERE CHAVE_TENTA = ?"), { key });
}

} // namespace zx::server
