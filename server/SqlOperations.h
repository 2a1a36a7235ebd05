#pragma once
// SQL over the service: kv3 getDSXML2, execSQL2 and execTrans.
#include "ServiceHandler.h"
#include "SqlService.h"

namespace zx::server {

class SqlOperations : public ServiceHandler {
public:
    explicit SqlOperations(QSqlDatabase db)
        : m_sql(std::move(db))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    SqlService m_sql;
};

} // namespace zx::server
