/*
 * Provides per-test databases and connections for SQLite or PostgreSQL. clusterUrl reads
 * ZX_TEST_DB; when it is empty the constructor only picks a file path in its temporary directory,
 * otherwise it creates a uniquely named database through onCluster and the destructor drops it.
 * open makes a named Qt connection for either kind of location.
 */
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace zxtest {

namespace {

// Counts the databases this process has asked for, so two TestDatabase objects never get the same
// number.
QAtomicInt g_databases;

// Runs one statement on the cluster's maintenance database.
bool onCluster(const QString &sql, QString *error = nullptr)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        // The handle lives only in this block, so none is left when removeDatabase runs, as Qt
        // expects.
        QSqlDatabase db = TestDatabase::open(TestDatabase::clusterUrl(), name);
        if (db.isOpen()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

QString TestDatabase::clusterUrl()
{
    const QString v = qEnvironmentVariable("ZX_TEST_DB").trimmed();
    if (v.isEmpty() || v.startsWith(QLatin1String("postgresql://")))
        return v;
    QFile f(v);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("ZX_TEST_DB: cannot read %s", qPrintable(v));
    return QString::fromUtf8(f.readAll()).trimmed();
}

QSqlDatabase TestDatabase::open(const QString &location, const QString &connection)
{
    if (!location.startsWith(QLatin1String("postgresql://"))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(location);
        // A failed open is not reported here; the caller checks isOpen or lastError.
        db.open();
        return db;
    }
    const QUrl u(location);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(u.host());
    // 5432 is used when the URL names no port; the database name is the URL path without its
    // leading slash.
    db.setPort(u.port(5432));
    db.setUserName(u.userName());
    db.setPassword(u.password());
    db.setDatabaseName(u.path().mid(1));
    db.open();
    return db;
}

TestDatabase::TestDatabase(const QString &fileName)
{
    const QString cluster = clusterUrl();
    if (cluster.isEmpty()) {
        m_location = m_dir.filePath(fileName);
        return;
    }
    // Process id, running count and a random number, e.g. zxt_4711_0_52318, keep names apart
    // between processes and within one; they hold only lower-case letters, digits and underscores,
    // so the name needs no quoting in SQL.
    const QString name = QStringLiteral("zxt_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(g_databases.fetchAndAddRelaxed(1))
                             .arg(QRandomGenerator::global()->bounded(1000000));
    QString error;
    // If creation fails, m_location stays empty and m_name unset, so location() shows the failure
    // and the destructor drops nothing.
    if (!onCluster(QStringLiteral("CREATE DATABASE %1").arg(name), &error)) {
        qWarning("test database %s: %s", qPrintable(name), qPrintable(error));
        return;
    }
    m_name = name;
    QUrl u(cluster);
    u.setPath(u'/' + name);
    m_location = u.toString();
}

TestDatabase::~TestDatabase()
{
    // WITH (FORCE) ends sessions still connected to the database, so the drop is not refused.
    if (!m_name.isEmpty())
        onCluster(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

} // namespace zxtest
