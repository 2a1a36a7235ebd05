#pragma once
// Answers the operations of one service class (card operations, SQL over the service,
// ...). The registry routes each catalogue operation to the handler that declares it.
#include "OperationCall.h"

#include <QList>
#include <QPair>

namespace zx::server {

class ServiceHandler {
public:
    using OperationKey = QPair<QString, QString>; // service, operation: ("kv1", "getAutoriz")

    virtual ~ServiceHandler() = default;
    // The operations answered here; each must be an operation of the catalogue.
    virtual QList<OperationKey> operations() const = 0;
    // Called with the parameters decoded and the identity checked (see call.identityOk:
    // each operation answers a refused identity in its own form).
    virtual OperationResult handle(const OperationCall &call) = 0;
};

} // namespace zx::server
