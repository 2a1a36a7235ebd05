#pragma once
// The loyalty registration cards' demo customers: at the demo loyalty merchant a
// customer with every complementary field filled, one whose credit is not approved
// yet and one more in the referral chain; and the partner organisation (its own
// shorter card) with two members.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

// The partner organisation's CNPJ, as its stations are configured.
inline const QString kPartnerCnpj = QStringLiteral("68135720000144");

bool seedLoyaltyCustomers(QSqlDatabase db, const QDate &today, QString *error);

} // namespace zx::server
