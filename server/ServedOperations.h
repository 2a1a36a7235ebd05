#pragma once
// The handlers this server answers with. A new operation: write its handler (or extend
// the one of its service class) and add it here.
#include "CardService.h"
#include "HandlerRegistry.h"
#include "ServerOptions.h"

#include <QSqlDatabase>

namespace zx::server {

class SaleWriter;

// `sales`: the writer the card sales go through (SQLite), or none (each sale written on
// `db`).
void registerServedOperations(HandlerRegistry &registry, QSqlDatabase db,
    const ServerOptions &options, Clock clock, SaleWriter *sales = nullptr);

} // namespace zx::server
