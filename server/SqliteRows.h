#pragma once
// The rows of an executed SQLite query read straight from its statement, as the Qt
// driver would give them (integers as qint64, reals as double, text as QString, blobs as
// QByteArray, NULL as a null text), without the driver's copy of every row: a reply of
// thousands of rows spent more time there than in SQLite.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

struct sqlite3_stmt;

namespace zx::server {

class SqliteRows {
public:
    // `query` has been executed and not yet read; it must outlive this reader and is
    // not read through otherwise.
    explicit SqliteRows(QSqlQuery &query);

    // False when the query is not a SQLite one (read it through QSqlQuery instead).
    bool ok() const { return m_stmt != nullptr; }
    // Moves to the next row; false at the end or on an error.
    bool next();
    QVariant value(int column) const;
    // Invalid unless a step failed; then as the driver reports it.
    QSqlError lastError() const { return m_error; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_started = false;
    QSqlError m_error;
};

} // namespace zx::server
