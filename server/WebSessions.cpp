/*
 * Keeps every session in one hash behind one mutex; open, find, signIn and close each hold the
 * lock for their whole change. Ids and tokens are random bytes from the system generator, written
 * as hex. Expiry is checked lazily: find checks the one session asked for, and makeRoom sweeps all
 * of them before each insert.
 */
#include "WebSessions.h"

#include <QRandomGenerator>

namespace zx::server {

// Each byte becomes two hex digits, so 24 bytes give a 48-character id and 16 bytes a 32-character
// token.
QString WebSessions::randomHex(int bytes)
{
    QByteArray b(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(b.begin(), b.end());
    return QString::fromLatin1(b.toHex());
}

// Idle expiry applies to every session, but the cap on total age applies only once signed in. Both
// tests use <=, so a session idle for exactly kIdleMinutes is already gone.
bool WebSessions::expired(const WebSession &s, const QDateTime &now) const
{
    return s.lastSeen.addSecs(kIdleMinutes * 60) <= now
        || (s.signedIn() && s.started.addSecs(kMaxHours * 3600) <= now);
}

// Runs under the mutex before every insert. It drops expired sessions, then evicts by oldest
// lastSeen until fewer than kMaxSessions remain, which leaves room for the insert.
void WebSessions::makeRoom(const QDateTime &now)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = expired(*it, now) ? m_sessions.erase(it) : std::next(it);
    while (m_sessions.size() >= kMaxSessions) {
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
            if (it->lastSeen < oldest->lastSeen)
                oldest = it;
        m_sessions.erase(oldest);
    }
}

WebSession WebSessions::open()
{
    const QDateTime now = m_clock();
    WebSession s;
    s.id = randomHex(24);
    s.token = randomHex(16);
    s.started = s.lastSeen = now;
    QMutexLocker lock(&m_mutex);
    makeRoom(now);
    m_sessions.insert(s.id, s);
    return s;
}

std::optional<WebSession> WebSessions::find(const QString &id)
{
    const QDateTime now = m_clock();
    QMutexLocker lock(&m_mutex);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return std::nullopt;
    if (expired(*it, now)) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->lastSeen = now;
    return *it;
}

WebSession WebSessions::signIn(const QString &id, WebSession user)
{
    const QDateTime now = m_clock();
    user.id = randomHex(24);
    user.token = randomHex(16);
    user.started = user.lastSeen = now;
    QMutexLocker lock(&m_mutex);
    // The pre-sign-in id stops resolving, and its slot is freed before makeRoom counts.
    m_sessions.remove(id);
    makeRoom(now);
    m_sessions.insert(user.id, user);
    return user;
}

void WebSessions::close(const QString &id)
{
    QMutexLocker lock(&m_mutex);
    m_sessions.remove(id);
}

} // namespace zx::server
