#pragma once
// The server's database: one connection per store object, the network's schema created
// on open. The location is a SQLite file (WAL; the embedded default), or
// postgresql://user:password@host:port/dbname for a network that several servers
// serve together.
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

class ServerStore {
public:
    explicit ServerStore(QString location);
    ~ServerStore();
    ServerStore(const ServerStore &) = delete;
    ServerStore &operator=(const ServerStore &) = delete;

    bool open(QString *error = nullptr);
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    QString path() const { return m_path; }
    // True when the database holds no company yet (a seed may fill it).
    bool isEmpty() const;

    static bool isPostgresLocation(const QString &location);
    // The location another connection opens to reach the same database as `db`.
    static QString locationOf(const QSqlDatabase &db);

private:
    bool openPostgres(QString *error);
    QString m_path;
    QString m_connection;
};

} // namespace zx::server
