/*
 * The constructor opens the transaction, and it ends either by commit or by rollback in the
 * destructor. run sends each control statement through KeptStatement on SQLite and as plain text
 * on PostgreSQL. On SQLite, m_turn holds the process writer lock from construction to destruction,
 * savepoints included.
 */
#include "WriteTransaction.h"

#include "KeptStatement.h"
#include "SqliteHandle.h"
#include "StoreDialect.h"
#include "WriterLock.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace zx::server {

namespace {

// Transaction control cannot be prepared on PostgreSQL: it runs as plain text there.
bool run(const QSqlDatabase &db, bool postgres, const QString &sql)
{
    if (!postgres)
        return KeptStatement(db, sql, {}).ok();
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning("zentrix-server: %s", qPrintable(q.lastError().text()));
    return false;
}

} // namespace

WriteTransaction::WriteTransaction(const QSqlDatabase &db)
    : m_db(db)
    , m_postgres(dialectOf(db) == StoreDialect::Postgres)
{
    if (!m_postgres) {
        // Taken before BEGIN and held until destruction, so other WriteTransactions of this
        // process wait here.
        m_turn.emplace(&writerLock());
        sqlite3 *handle = sqliteHandle(m_db);
        // A connection that is out of autocommit mode is already inside a transaction, so this one
        // becomes a savepoint. With no handle, it counts as not nested.
        m_nested = handle && !sqlite3_get_autocommit(handle);
    }
    m_open = run(m_db, m_postgres,
        m_nested         ? QStringLiteral("SAVEPOINT zx_write")
            : m_postgres ? QStringLiteral("BEGIN")
                         : QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    if (m_nested) {
        // ROLLBACK TO leaves the savepoint open: releasing it ends it, with nothing kept.
        run(m_db, m_postgres, QStringLiteral("ROLLBACK TO zx_write"));
        run(m_db, m_postgres, QStringLiteral("RELEASE zx_write"));
    } else {
        run(m_db, m_postgres, QStringLiteral("ROLLBACK"));
    }
}

bool WriteTransaction::commit()
{
    const bool done
        = run(m_db, m_postgres, m_nested ? QStringLiteral("RELEASE zx_write") : QStringLiteral("COMMIT"));
    // A failed commit leaves m_open true, so the destructor still rolls back.
    m_open = !done;
    return done;
}

bool WriteTransaction::lockRow(const QString &table, const QString &keyColumn, const QVariant &key)
{
    if (!m_open)
        return false;
    if (!m_postgres)
        return true; // the whole database is this transaction's already
    // FOR UPDATE holds the matched row until the outer COMMIT or ROLLBACK.
    return KeptStatement(m_db,
        QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ? FOR UPDATE").arg(table, keyColumn), { key })
        .ok();
}

} // namespace zx::server
