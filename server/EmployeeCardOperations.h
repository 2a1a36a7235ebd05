#pragma once
// The employer's card maintenance on kv3: status changes (altStatCart), the employee's
// dependant, limit and cost allowance (altDepFunc, altLimitFunc, altAjuCust), bringing
// a card's future instalments forward (getAntParcFut), recomputing the accumulated
// value (ajustAcum) and the card holders' passwords (altIdUser). Every change needs a
// web user of the institution (or of the network) and touches only that institution's
// employees and cards.
#include "AccountService.h"
#include "ServiceHandler.h"

namespace zx::server {

class EmployeeCardOperations : public ServiceHandler {
public:
    EmployeeCardOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_db(db)
        , m_clock(clock)
        , m_accounts(std::move(db), std::move(operatorCnpj), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    // Empty when the request's web user may act for its CNPJ_INSTI; the refusal otherwise.
    QString userRefusal(const protocol::TRegist &sender);
    QString changeStatus(const protocol::TRegist &req);
    QString changeEmployee(const QString &operation, const protocol::TRegist &req);
    QString bringForward(const protocol::TRegist &req);
    // The status of one of the institution's cards; the refusal reply, or empty.
    QString cardStatus(const QString &card, const QString &inst, QString &status);
    QString recomputeAccumulated(const QString &card, const QString &cpf, const QString &cnpj);
    QString setPasswords(const protocol::TRegist &sender, const QString &passwordList);
    // incFuncXML: registers the employees the institution does not have yet and issues
    // their cards with fresh numbers; all or nothing.
    QString issueCards(const QString &cnpj, const QString &requestList, const QString &cardType);
    // Moves the due date of the card's active sales after today to today; -1 on failure.
    int dueToday(const QString &card);

    QSqlDatabase m_db;
    Clock m_clock;
    AccountService m_accounts;
};

} // namespace zx::server
