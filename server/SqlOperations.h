#pragma once
// SQL over the service: kv3 getDSXML2, execSQL2 and execTrans. The identity may carry a
// web user's credentials after it (identity + "&&__" + login + "|_|" + password); a
// staff user's make the call the staff's. A query that carries credentials whose password
// is wrong (the pending slips send the web user so) is refused before it runs.
#include "AccountService.h"
#include "ServiceHandler.h"
#include "SqlService.h"

namespace zx::server {

class SqlOperations : public ServiceHandler {
public:
    SqlOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_sql(db)
        , m_accounts(db, operatorCnpj, std::move(clock))
        , m_operatorCnpj(std::move(operatorCnpj))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    // Staff when the identity carries a staff user's credentials; `refused` names a
    // login whose credentials came but are not a staff user's, and `wrong` why its
    // password was refused (empty when the user is valid but not staff).
    SqlService::Caller caller(const OperationCall &call, QString *refused, QString *wrong);

    SqlService m_sql;
    AccountService m_accounts;
    QString m_operatorCnpj;
};

} // namespace zx::server
