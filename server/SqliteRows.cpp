#include "SqliteRows.h"

#include "SqliteHandle.h"

#include <QSqlResult>
#include <sqlite3.h>

namespace zx::server {

SqliteRows::SqliteRows(QSqlQuery &query)
{
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (query.isActive() && h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        m_stmt = *static_cast<sqlite3_stmt *const *>(h.data());
}

bool SqliteRows::next()
{
    if (!m_stmt || m_error.isValid())
        return false;
    if (!m_started) {
        // The driver's exec stepped once: the statement stands on the first row, or was
        // reset when there was none.
        m_started = true;
        return sqlite3_stmt_busy(m_stmt) != 0;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = QSqlError(QStringLiteral("Unable to fetch row"),
            QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))),
            QSqlError::ConnectionError, QString::number(rc));
    return false;
}

QVariant SqliteRows::value(int column) const
{
    // The driver's null: a null text.
    return sqliteColumn(m_stmt, column, QVariant(QMetaType::fromType<QString>()));
}

} // namespace zx::server
