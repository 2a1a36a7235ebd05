#include "ServerStore.h"

#include "AuthorizationCounter.h"
#include "KeptStatement.h"
#include "ServerSchema.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace zx::server {

namespace {

QAtomicInt g_connections;

// Any number: servers starting together create the schema one after the other.
constexpr qint64 kSchemaLockKey = 0x7A656E74;

bool runAll(QSqlDatabase &d, const QStringList &statements, QString *error)
{
    QSqlQuery q(d);
    for (const auto &s : statements) {
        if (!q.exec(s)) {
            if (error)
                *error = q.lastError().text() + QStringLiteral(" (") + s + u')';
            return false;
        }
    }
    return true;
}

} // namespace

ServerStore::ServerStore(QString location)
    : m_path(std::move(location))
    , m_connection(QStringLiteral("zxserver-%1").arg(g_connections.fetchAndAddRelaxed(1)))
{
}

ServerStore::~ServerStore()
{
    KeptStatement::forget(m_connection);
    {
        QSqlDatabase d = db();
        if (d.isValid())
            d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool ServerStore::isPostgresLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"))
        || location.startsWith(QLatin1String("postgres://"));
}

QString ServerStore::locationOf(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return db.databaseName();
    QUrl u;
    u.setScheme(QStringLiteral("postgresql"));
    u.setHost(db.hostName());
    u.setPort(db.port());
    u.setUserName(db.userName());
    u.setPassword(db.password());
    u.setPath(u'/' + db.databaseName());
    return u.toString();
}

bool ServerStore::open(QString *error)
{
    if (isPostgresLocation(m_path))
        return openPostgres(error);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    d.setDatabaseName(m_path);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!d.open()) {
        if (error)
            *error = d.lastError().text();
        return false;
    }
    QStringList statements = { QStringLiteral("PRAGMA journal_mode=WAL"),
        QStringLiteral("PRAGMA synchronous=NORMAL") };
    statements += ServerSchema::ddl(StoreDialect::Sqlite);
    if (!runAll(d, statements, error) || !AuthorizationCounter::sync(d, error))
        return false;
    KeptStatement::keepFor(m_connection);
    return true;
}

bool ServerStore::openPostgres(QString *error)
{
    const QUrl url(m_path);
    const QString name = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || name.isEmpty()) {
        if (error)
            *error = QStringLiteral("expected postgresql://user:password@host:port/dbname");
        return false;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    if (!d.isValid()) {
        if (error)
            *error = QStringLiteral("the PostgreSQL driver of Qt (QPSQL) is not installed");
        return false;
    }
    d.setHostName(url.host());
    d.setPort(url.port(5432));
    d.setUserName(url.userName());
    d.setPassword(url.password());
    d.setDatabaseName(name);
    if (!d.open()) {
        if (error)
            *error = d.lastError().text();
        return false;
    }
    QStringList statements = { QStringLiteral("SET client_min_messages = warning"),
        QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kSchemaLockKey) };
    statements += ServerSchema::ddl(StoreDialect::Postgres);
    const bool built = runAll(d, statements, error) && AuthorizationCounter::sync(d, error);
    QSqlQuery(d).exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kSchemaLockKey));
    if (!built)
        return false;
    KeptStatement::keepFor(m_connection);
    return true;
}

bool ServerStore::isEmpty() const
{
    QSqlQuery q(db());
    return q.exec(QStringLiteral("SELECT count(*) FROM KV_PESSOA")) && q.next()
        && q.value(0).toLongLong() == 0;
}

} // namespace zx::server
