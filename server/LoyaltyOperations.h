#pragma once
// The loyalty card's own operations: the cards a card referred (kv3_F getIndicDiret)
// and the invoices credited to a loyalty institution over a period (kv2 getFatFidelid,
// for its web user only).
#include "AccountService.h"
#include "ServiceHandler.h"

namespace zx::server {

class LoyaltyOperations : public ServiceHandler {
public:
    LoyaltyOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_db(db)
        , m_accounts(db, std::move(operatorCnpj), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

    // A statement covers at most this many days.
    static constexpr int kMaxPeriodDays = 400;
    // Between the referral list and the holder's name.
    static inline const QString kNameMarker = QStringLiteral("MENSA_RETOR_DESCR=");

private:
    // The record list NUMER_CARTA, QTDE, DESCR_FUNCI of the customers the card's holder
    // referred (their cards that are not cancelled), then the marker and the holder's
    // name. An unknown card gives an empty list and an empty name.
    QString referrals(const QString &card);
    QString creditedInvoices(const QString &request);

    QSqlDatabase m_db;
    AccountService m_accounts;
};

} // namespace zx::server
