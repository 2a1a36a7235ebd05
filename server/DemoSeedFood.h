#pragma once
// The demo's food-card invoices in every state for the food (type 3) and the loyalty
// (type 4) institutions, their slips, and the service invoices (RPS) with what the city
// answered. Runs after seedDemo's own rows, in its transaction.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

// "COOPERATIVA VIA NORTE", institution type 4, web user VIANORTE / 5173; its food
// invoices: 7 released ("B"), 8 waiting for release ("A"), 9 being prepared ("P").
QString demoCoopCnpj();

bool seedFoodDocuments(QSqlDatabase db, const QDate &today, QString *error);

} // namespace zx::server
