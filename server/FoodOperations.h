#pragma once
// The food card's operations: a type-"4" institution releasing the credits of an
// invoice waiting for release (kv3 setAjusFinFood), and a collaborator's credits and
// purchases per competence (kv2 getResFcAl), for the institution's web user.
#include "AccountService.h"
#include "ServiceHandler.h"

#include <QSqlDatabase>

namespace zx::server {

class FoodOperations : public ServiceHandler {
public:
    FoodOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_db(db)
        , m_accounts(db, std::move(operatorCnpj), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    QString release(const QString &request);
    QString creditSummary(const QString &request);

    QSqlDatabase m_db;
    AccountService m_accounts;
};

} // namespace zx::server
