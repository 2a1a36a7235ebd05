#pragma once
// The sqlite3 connection under a Qt SQLite connection, for what the Qt driver does not
// offer (progress handler, authorizer).
#include <QSqlDatabase>

struct sqlite3;

namespace zx::server {

// nullptr when the connection is not an open SQLite one.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

} // namespace zx::server
