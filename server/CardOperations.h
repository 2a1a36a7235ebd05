#pragma once
// Sale, reversal and balance of the merchant card services (kv1 and kv1_F).
#include "CardService.h"
#include "ServiceHandler.h"

namespace zx::server {

class SaleWriter;

class CardOperations : public ServiceHandler {
public:
    // `sales`: where sales are written when the store has a sale writer (else here).
    CardOperations(QSqlDatabase db, Clock clock, SaleWriter *sales = nullptr)
        : m_cards(std::move(db), std::move(clock))
        , m_sales(sales)
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    CardService m_cards;
    SaleWriter *m_sales;
};

} // namespace zx::server
