#pragma once
// Which database a connection speaks to: the server's SQL is written once, in the part
// both understand, and the few places where they differ ask this.
#include <QSqlDatabase>

namespace zx::server {

enum class StoreDialect { Sqlite, Postgres };

StoreDialect dialectOf(const QSqlDatabase &db);

} // namespace zx::server
