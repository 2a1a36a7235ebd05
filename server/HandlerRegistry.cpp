/*
 * Maps "service.operation" keys to handlers. add checks every operation a handler declares before
 * registering any of them; route and serves look a key up in m_routes. m_handlers owns the
 * handlers that the raw pointers in m_routes refer to.
 */
#include "HandlerRegistry.h"

namespace zx::server {

namespace {

QString key(const QString &service, const QString &operation)
{
    return service + u'.' + operation;
}

} // namespace

bool HandlerRegistry::add(std::unique_ptr<ServiceHandler> handler, QString *error)
{
    QString dummy;
    // Writing through why works whether or not the caller asked for the reason.
    QString &why = error ? *error : dummy;
    const auto ops = handler->operations();
    QStringList keys;
    for (const auto &[service, operation] : ops) {
        const QString k = key(service, operation);
        if (!protocol::ServiceCatalog::operation(service, operation)) {
            why = QStringLiteral("not an operation of the catalogue: ") + k;
            return false;
        }
        // Checking keys as well catches a handler that lists the same operation twice.
        if (m_routes.contains(k) || keys.contains(k)) {
            why = QStringLiteral("operation with two handlers: ") + k;
            return false;
        }
        keys << k;
    }
    // Reached only when every key passed; on refusal the unique_ptr argument destroys the handler
    // and nothing is routed.
    for (const QString &k : keys)
        m_routes.insert(k, handler.get());
    m_handlers.push_back(std::move(handler));
    return true;
}

HandlerRegistry::Route HandlerRegistry::route(const protocol::OperationSpec &spec) const
{
    Route r;
    const QString k = key(spec.service, spec.name);
    r.handler = m_routes.value(k);
    if (!r.handler)
        r.fault = serverFault(
            QStringLiteral("Operação declarada mas não atendida por este servidor: ") + k);
    return r;
}

bool HandlerRegistry::serves(const QString &service, const QString &operation) const
{
    return m_routes.contains(key(service, operation));
}

} // namespace zx::server
