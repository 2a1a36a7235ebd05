#pragma once
// Years of past sales for the demo network's reports: from January 2017 until ten days
// before today, every month, the payroll institution's employees (not the cards the
// sale tests use) buy at the demo merchant, some in instalments, one corporate purchase
// a month, and a purchase at the drugstore. Authorization numbers stay below the ones
// of the recent sales. Amounts and days are fixed by the month, so a run is repeatable.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

bool seedSalesHistory(QSqlDatabase db, const QDate &today, QString *error);

} // namespace zx::server
