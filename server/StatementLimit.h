#pragma once
// A time limit for the statements of one connection: on SQLite, while armed, the
// progress handler ends any statement running past the deadline (it fails with
// SQLITE_INTERRUPT); on PostgreSQL the connection's statement_timeout does (the
// statement fails as cancelled). isInterruption() recognizes both. One object per
// connection, used from the connection's thread; stop() may be called from any
// thread (on PostgreSQL a statement then still runs to its time-out).
#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>
#include <chrono>

namespace zx::server {

class StatementLimit {
public:
    // False when the connection is neither (no limit is then enforced).
    bool install(const QSqlDatabase &db);
    void arm(int ms);
    void disarm();
    // Ends whatever runs now and anything started later (shutting down).
    void stop() { m_stopped = true; }

    // The error of a statement ended by a limit (or by stop()).
    static bool isInterruption(const QSqlError &e);
    // The message the stations get for it.
    static QString message();

private:
    static int onProgress(void *self);

    std::atomic<std::int64_t> m_deadlineNs { 0 }; // steady clock; 0: not armed
    std::atomic<bool> m_stopped { false };
    // PostgreSQL: the connection's name (no copy is kept: its owner removes it) and the
    // time-out set on it.
    QString m_postgres;
    int m_postgresMs = -1;

};

} // namespace zx::server
