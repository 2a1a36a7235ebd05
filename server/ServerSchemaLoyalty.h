#pragma once
// The loyalty card's own tables: the invoices credited to a loyalty institution, and
// the index the referral look-up is answered by.
#include "ServerSchema.h"

namespace zx::server {

void appendLoyaltyTables(QList<TableDef> &tables);

} // namespace zx::server
