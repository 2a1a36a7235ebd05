#pragma once
// Web users and registration numbers: kv3 getUserOk and servico getUltMatr.
#include "AccountService.h"
#include "ServiceHandler.h"

namespace zx::server {

class AccountOperations : public ServiceHandler {
public:
    AccountOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_accounts(std::move(db), std::move(operatorCnpj), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    AccountService m_accounts;
};

} // namespace zx::server
