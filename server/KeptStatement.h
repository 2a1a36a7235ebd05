#pragma once
// The statements of one database connection, prepared once and kept for the
// connection's life: the server's way to run a statement, so that a hot rule pays only
// for binding and stepping. A connection belongs to one thread (each worker has its
// own), and so do its statements.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

namespace zx::server {

// One run of a kept statement: its rows are read through query(); the statement is
// reset when this goes (a finished read holds no snapshot of the database).
class KeptStatement {
public:
    KeptStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values);
    ~KeptStatement();
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    // False (with a warning in the log) when it could not be prepared or run.
    bool ok() const { return m_ok; }
    bool next() { return m_ok && m_query->next(); }
    QVariant value(int column) const { return m_query->value(column); }
    int numRowsAffected() const { return m_ok ? m_query->numRowsAffected() : -1; }

    // Statements of this connection (of this thread) are kept until forget(), which
    // its owner calls before removing the connection.
    static void keepFor(const QString &connectionName);
    static void forget(const QString &connectionName);

private:
    static bool isKeeping(const QString &connectionName);
    std::shared_ptr<QSqlQuery> m_hold;
    QSqlQuery *m_query = nullptr;
    bool m_ok = false;
};

} // namespace zx::server
