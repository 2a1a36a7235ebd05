#pragma once
// The legacy service's dispFechDiar: starts the server's daily closing. It takes no
// identity and answers nothing; what it did is in KV_FECHDIARIO and the log line.
#include "DailyClosing.h"
#include "ServiceHandler.h"

namespace zx::server {

class DailyClosingOperations : public ServiceHandler {
public:
    DailyClosingOperations(QSqlDatabase db, Clock clock)
        : m_closing(std::move(db), std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    DailyClosing m_closing;
};

} // namespace zx::server
