#pragma once
// A fresh database for one test: a SQLite file in a temporary folder, or, when the
// environment variable ZX_TEST_DB names a PostgreSQL cluster (its URL, or a file
// holding it), a database of its own created on that cluster and dropped with the
// object. The same tests so run on both stores.
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace zxtest {

class TestDatabase {
public:
    explicit TestDatabase(const QString &fileName = QStringLiteral("zentrix.db"));
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // What zentrix-server's --db and ServerStore take; empty when the database could
    // not be created.
    QString location() const { return m_location; }
    bool isPostgres() const { return !m_name.isEmpty(); }

    // The cluster's URL from ZX_TEST_DB; empty: the tests run on SQLite.
    static QString clusterUrl();
    // Opens a connection named `connection` to `location` (either store) for a test
    // to read what a server wrote; the caller removes it.
    static QSqlDatabase open(const QString &location, const QString &connection);

private:
    QTemporaryDir m_dir;
    QString m_location;
    QString m_name; // PostgreSQL: the database created
};

} // namespace zxtest
