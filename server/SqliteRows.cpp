#include "SqliteRows.h"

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
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>()); // the driver's null: a null text
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
            sqlite3_column_bytes(m_stmt, column)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    }
}

} // namespace zx::server
