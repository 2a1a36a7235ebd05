#pragma once
// Sale, reversal and balance of the merchant card services (kv1 and kv1_F).
#include "CardService.h"
#include "ServiceHandler.h"

namespace zx::server {

class CardOperations : public ServiceHandler {
public:
    CardOperations(QSqlDatabase db, Clock clock)
        : m_cards(std::move(db), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    CardService m_cards;
};

} // namespace zx::server
