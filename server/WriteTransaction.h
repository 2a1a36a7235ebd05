#pragma once
// A write transaction of the server's rules, all or nothing, rolled back unless
// committed. On SQLite it is the database's one writer (the process's writer lock, then
// BEGIN IMMEDIATE, so a read-then-write never fails halfway); on PostgreSQL several
// servers write side by side and a rule that reads before it writes locks the rows it
// depends on (lockRow), so two servers never act on the same stale value.
// Inside a transaction already open on the connection (a batch of sales committed
// together) it is a savepoint of that transaction: its commit keeps its work for the
// outer commit, its rollback undoes its work alone.
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace zx::server {

class WriteTransaction {
public:
    explicit WriteTransaction(const QSqlDatabase &db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool ok() const { return m_open; }
    bool commit();
    // Holds the row of `table` whose `keyColumn` is `key` until the end of the
    // transaction: a second transaction that locks it waits, then reads what this one
    // committed. False when the lock could not be taken (the transaction is then lost).
    bool lockRow(const QString &table, const QString &keyColumn, const QVariant &key);

private:
    QSqlDatabase m_db;
    bool m_postgres = false;
    bool m_nested = false;
    std::optional<QMutexLocker<QRecursiveMutex>> m_turn;
    bool m_open = false;
};

} // namespace zx::server
