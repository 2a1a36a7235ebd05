#pragma once
// Which handler answers which operation of the catalogue. An operation without a
// handler is declared (and in the WSDL) but answered with the "not served" fault.
#include "ServiceHandler.h"

#include <QHash>
#include <memory>
#include <vector>

namespace zx::server {

class HandlerRegistry {
public:
    struct Route {
        ServiceHandler *handler = nullptr;
        soap::SoapFault fault; // when there is no handler
    };

    // Takes the handler and routes its operations to it. Refused (false, with the
    // reason) when one of them is not in the catalogue or already has a handler; then
    // nothing is registered.
    bool add(std::unique_ptr<ServiceHandler> handler, QString *error = nullptr);

    Route route(const protocol::OperationSpec &spec) const;
    bool serves(const QString &service, const QString &operation) const;

private:
    std::vector<std::unique_ptr<ServiceHandler>> m_handlers;
    QHash<QString, ServiceHandler *> m_routes; // "kv1.getAutoriz"
};

} // namespace zx::server
