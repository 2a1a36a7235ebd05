/*
 * Reports PostgreSQL for a connection on Qt's QPSQL driver, and SQLite for any other driver.
 */
#include "StoreDialect.h"

namespace zx::server {

StoreDialect dialectOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? StoreDialect::Postgres
                                                     : StoreDialect::Sqlite;
}

} // namespace zx::server
