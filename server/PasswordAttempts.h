#pragma once
// Wrong passwords in a row, per web-user login and per card. The forms taking a
// database keep the count there (KV_TENTATIVA), so that every server of the network
// counts the same tries; the others keep it in this process's memory, where a restart
// forgives it (a card's block itself is its stored status and stays).
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

class PasswordAttempts {
public:
    static constexpr int kAllowed = 5; // wrong ones in a row before anything happens

    static PasswordAttempts &shared();

    // Seconds before `key` may try again (0: now). From the fifth wrong password on,
    // each one doubles the wait: 30 s, 60 s, ... up to an hour.
    qint64 waitSeconds(const QString &key, const QDateTime &now);
    // Counts a wrong password; gives the number in a row.
    int failed(const QString &key, const QDateTime &now);
    void succeeded(const QString &key);

    // The same, kept in `db` for every server (a failure to record is logged and
    // counts as no wrong password, never as a block).
    static qint64 waitSeconds(const QSqlDatabase &db, const QString &key, const QDateTime &now);
    static int failed(const QSqlDatabase &db, const QString &key, const QDateTime &now);
    static void succeeded(const QSqlDatabase &db, const QString &key);

private:
    struct Entry {
        int failures = 0;
        QDateTime until;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace zx::server
