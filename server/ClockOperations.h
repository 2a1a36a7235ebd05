#pragma once
// The connection check (getResp of the card services) and the server's clock and
// program version (kv3 getDatHor). No identity, no database.
#include "CardService.h"
#include "ServiceHandler.h"

namespace zx::server {

class ClockOperations : public ServiceHandler {
public:
    ClockOperations(Clock clock, QString version)
        : m_clock(std::move(clock))
        , m_version(std::move(version))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

private:
    Clock m_clock;
    QString m_version;
};

} // namespace zx::server
