#pragma once
// The web statements' sessions, kept in memory and shared by the workers. A session
// opens with the login form (so that the form carries a token too) and gets a new id
// when its user signs in. It ends at logout, after kIdleMinutes without a request or
// kMaxHours after the sign-in.
#include "CardService.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>

namespace zx::server {

struct WebSession {
    QString id; // the cookie's value
    QString token; // carried by every form that changes something
    QString login, userName; // empty until signed in
    QString company, companyName; // the user's company (CNPJ digits)
    bool merchant = false, employer = false;
    QDateTime started, lastSeen;

    bool signedIn() const { return !login.isEmpty(); }
};

class WebSessions {
public:
    static constexpr int kIdleMinutes = 20;
    static constexpr int kMaxHours = 8;
    static constexpr int kMaxSessions = 5000; // the least recently seen makes room

    explicit WebSessions(Clock clock)
        : m_clock(std::move(clock))
    {
    }

    // A new session without a user.
    WebSession open();
    // The live session of that id (its idle time restarts); none once it expired.
    std::optional<WebSession> find(const QString &id);
    // Ends session `id` and opens a signed-in one for the user (a new id and token).
    WebSession signIn(const QString &id, WebSession user);
    void close(const QString &id);

private:
    static QString randomHex(int bytes);
    bool expired(const WebSession &s, const QDateTime &now) const;
    void makeRoom(const QDateTime &now);

    Clock m_clock;
    QMutex m_mutex;
    QHash<QString, WebSession> m_sessions;
};

} // namespace zx::server
