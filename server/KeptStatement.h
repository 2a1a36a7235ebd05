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
    bool next();
    QVariant value(int column) const;
    int numRowsAffected() const;

    // Statements of this connection (of this thread) are kept until forget(), which
    // its owner calls before removing the connection.
    static void keepFor(const QString &connectionName);
    static void forget(const QString &connectionName);

    struct Prepared;

private:
    static bool isKeeping(const QString &connectionName);
    bool runSqlite(const QVariantList &values);
    bool step();

    std::shared_ptr<Prepared> m_hold;
    QSqlQuery *m_query = nullptr; // other stores than SQLite
    // SQLite: the row stepped to and not yet read by next(), the one being read, or none
    enum class Row { None, Waiting, Current } m_row = Row::None;
    bool m_ok = false;
};

} // namespace zx::server
