#include "PasswordAttempts.h"

namespace zx::server {

PasswordAttempts &PasswordAttempts::shared()
{
    static PasswordAttempts attempts;
    return attempts;
}

qint64 PasswordAttempts::waitSeconds(const QString &key, const QDateTime &now)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend() || !it->until.isValid() || it->until <= now)
        return 0;
    return qMax<qint64>(1, now.secsTo(it->until));
}

int PasswordAttempts::failed(const QString &key, const QDateTime &now)
{
    QMutexLocker lock(&m_mutex);
    Entry &e = m_entries[key];
    ++e.failures;
    if (e.failures >= kAllowed) {
        const int doublings = qMin(e.failures - kAllowed, 7); // 30 s * 2^7 > 1 h
        e.until = now.addSecs(qMin<qint64>(30LL << doublings, 3600));
    }
    return e.failures;
}

void PasswordAttempts::succeeded(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_entries.remove(key);
}

} // namespace zx::server
