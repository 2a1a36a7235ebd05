#pragma once
// The sqlite3 connection under a Qt SQLite connection, for what the Qt driver does not
// offer (progress handler, authorizer).
#include <QSqlDatabase>

struct sqlite3;
struct sqlite3_stmt;
class QVariant;

namespace zx::server {

// nullptr when the connection is not an open SQLite one.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// A column of the statement's current row as the Qt driver types it; `null` for NULL.
QVariant sqliteColumn(sqlite3_stmt *stmt, int column, const QVariant &null);

} // namespace zx::server
