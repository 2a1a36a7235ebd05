/*
 * Builds every operation handler on the server's shared database connection, clock and operator
 * company, and adds each to the registry in turn; a refusal from the registry stops the process at
 * start.
 */
#include "ServedOperations.h"

#include "AccountOperations.h"
#include "CardPeriodOperations.h"
#include "CardOperations.h"
#include "ClockOperations.h"
#include "DailyClosingOperations.h"
#include "EmployeeCardOperations.h"
#include "FoodOperations.h"
#include "LoyaltyOperations.h"
#include "ReportOperations.h"
#include "ServiceInvoiceOperations.h"
#include "SqlOperations.h"

namespace zx::server {

namespace {

// The registry reports a refused handler with a reason; qFatal then ends the process, so the
// server never runs with only part of its handlers.
void add(HandlerRegistry &registry, std::unique_ptr<ServiceHandler> handler)
{
    QString error;
    if (!registry.add(std::move(handler), &error))
        qFatal("zentrix-server: %s", qPrintable(error)); // a programming error: fail at start
}

} // namespace

void registerServedOperations(HandlerRegistry &registry, QSqlDatabase db,
    const ServerOptions &options, Clock clock, SaleWriter *sales)
{
    add(registry, std::make_unique<ClockOperations>(clock, options.version));
    // Only the card handler receives the sale writer, and it may be null, in which case sales are
    // written on db.
    add(registry, std::make_unique<CardOperations>(db, clock, sales));
    // The handlers given operatorCnpj let that company's web users act for any company.
    add(registry, std::make_unique<SqlOperations>(db, options.operatorCnpj, clock));
    add(registry, std::make_unique<AccountOperations>(db, options.operatorCnpj, clock));
    add(registry, std::make_unique<EmployeeCardOperations>(db, options.operatorCnpj, clock));
    add(registry, std::make_unique<ReportOperations>(db, options.operatorCnpj, clock));
    add(registry, std::make_unique<CardPeriodOperations>(db));
    add(registry, std::make_unique<DailyClosingOperations>(db, clock));
    add(registry, std::make_unique<ServiceInvoiceOperations>(db, options.operatorCnpj, clock));
    add(registry, std::make_unique<FoodOperations>(db, options.operatorCnpj, clock));
    add(registry, std::make_unique<LoyaltyOperations>(db, options.operatorCnpj, clock));
}

} // namespace zx::server
