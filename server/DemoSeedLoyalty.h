#pragma once
// The loyalty merchant's network in the demo: customers referred by customers, four
// levels and more below the first card, their registration records, the invoices
// credited to the loyalty institution, and a monthly-debit merchant (segment 12) whose
// customers' subscriptions are active, cancelled or absent.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

struct LoyaltyDemoFacts {
    QString subscriptionMerchantCnpj; // "ACADEMIA CORPO LIVRE", segment 12
    QString subscriptionUser, subscriptionUserPassword;
    QString cardActiveSubscription; // subscription state "1" at the academy
    QString cardCancelledSubscription; // subscription state "2" at the academy
    QString cardNoSubscription; // no subscription row at the academy
    QString cardLevel3WithReferrals; // third level below the first loyalty card, refers one
};

const LoyaltyDemoFacts &loyaltyDemoFacts();

bool seedLoyaltyDemo(QSqlDatabase db, const QDate &today, QString *error);

} // namespace zx::server
