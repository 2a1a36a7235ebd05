#pragma once
// SQL over the service: kv3 getDSXML2, execSQL2 and execTrans. The identity may carry a
// web user's credentials after it (identity + "&&__" + login + "|_|" + password); a
// staff user's make the call the staff's.
#include "AccountService.h"
#include "ServiceHandler.h"
#include "SqlService.h"

namespace zx::server {

class SqlOperations : public ServiceHandler {
public:
    SqlOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_sql(db)
        , m_accounts(db, std::move(operatorCnpj), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    // Staff when the identity carries a staff user's credentials; `refused` names a
    // login whose credentials came but are not a staff user's.
    SqlService::Caller caller(const OperationCall &call, QString *refused);

    SqlService m_sql;
    AccountService m_accounts;
};

} // namespace zx::server
