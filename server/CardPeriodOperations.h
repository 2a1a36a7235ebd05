#pragma once
// kv2 getAutUserPer: one employee's card purchases falling in a competence, as the
// food-card month detail reads them. The request names the institution, the CPF, the
// sale kind ("4": the loyalty sales, anything else the ordinary card sales) and the
// competence; it carries no web user, only the day's identity.
#include "ClosingService.h"
#include "ServiceHandler.h"

namespace zx::server {

class CardPeriodOperations : public ServiceHandler {
public:
    explicit CardPeriodOperations(QSqlDatabase db)
        : m_closings(std::move(db))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

    // Reply columns, in order (read by position): 0 card, 1 authorization, 2 sale date,
    // 3 time, 4 instalment value, 5 place, 6 name, 7 matrícula, 8 sale kind, 9 instalment.
    static const QStringList kColumns;

private:
    QString purchases(const QString &request) const;
    ClosingService m_closings;
};

} // namespace zx::server
