/*
 * Sends one operation of a named service as a SOAP request. The catalog gives the parameter names,
 * types and result type. The envelope is written and posted through the transport to the service's
 * address. The reply is then read back into a value or turned into ServiceError. The one-argument
 * constructor reads the endpoint settings once, at construction.
 */
#include "service/SoapClient.h"

#include "service/ServiceError.h"
#include "service/protocol/SoapCodec.h"

namespace zx {

SoapClient::SoapClient(const QString &service)
    : SoapClient(service, ServiceSettings::endpoint())
{
}

SoapClient::SoapClient(const QString &service, const ServiceEndpoint &endpoint)
    : m_service(service)
    , m_endpoint(endpoint)
{
    // The CA file is copied into the transport here, so later changes to the settings do not
    // affect this client.
    m_transport.setCaFile(endpoint.caFile);
}

const protocol::OperationSpec &SoapClient::operation(const QString &operation) const
{
    const protocol::OperationSpec *spec = protocol::ServiceCatalog::operation(m_service, operation);
    if (!spec)
        throw ServiceError(ServiceError::Kind::Internal,
            QStringLiteral("Operação desconhecida: %1.%2").arg(m_service, operation));
    return *spec;
}

QVariant SoapClient::call(const QString &operationName, const QVariantList &values)
{
    const protocol::OperationSpec &spec = operation(operationName);
    if (values.size() != spec.params.size())
        throw ServiceError(ServiceError::Kind::Internal,
            QStringLiteral("%1.%2 espera %3 parâmetros, recebeu %4")
                .arg(m_service, operationName)
                .arg(spec.params.size())
                .arg(values.size()));
    QList<soap::SoapArg> args;
    for (qsizetype i = 0; i < values.size(); ++i)
        args.append({ spec.params.at(i).name, spec.params.at(i).type, values.at(i) });

    const QByteArray envelope = soap::writeRequest(m_endpoint.ns, operationName, args);
    const QByteArray action = soap::soapAction(m_endpoint.ns, operationName).toUtf8();
    const SoapTransport::Reply reply = m_transport.post(QUrl(url()), action, envelope);

    const soap::SoapResponse r
        = soap::readResponse(reply.body, m_endpoint.ns, operationName, spec.result);
    // The fault is checked before the status because a fault travels with a non-200 status;
    // testing the status first would replace the server's fault text. An empty fault string falls
    // back to the fault code.
    if (r.kind == soap::SoapResponse::Fault)
        throw ServiceError(
            ServiceError::Kind::Fault, r.fault.string.isEmpty() ? r.fault.code : r.fault.string);
    if (reply.status != 200)
        throw ServiceError(
            ServiceError::Kind::Http, QStringLiteral("HTTP %1 em %2").arg(reply.status).arg(url()));
    // A body that is neither a result nor a fault becomes Reply with the reader's error text.
    if (r.kind != soap::SoapResponse::Result)
        throw ServiceError(ServiceError::Kind::Reply, r.error);
    return r.value;
}

} // namespace zx
