#pragma once
// The tables behind the service invoices: what the RPS rows alone do not hold (the
// service described, the city's tax rate, the city's answer to each RPS).
#include "ServerSchema.h"

namespace zx::server {

void appendDocumentTables(QList<TableDef> &tables);

} // namespace zx::server
