/*
 * Builds the SOAP faults a handler may answer with: clientFault under code soap:Client,
 * serverFault under soap:Server, each with the given reason as its fault string.
 */
#include "OperationCall.h"

namespace zx::server {

const QString kIdentityRefused
    = QStringLiteral("IDENTIFICACAO DO CLIENTE INVALIDA. VERIFIQUE A DATA DO COMPUTADOR");

soap::SoapFault clientFault(const QString &why)
{
    soap::SoapFault f;
    f.code = QStringLiteral("soap:Client");
    f.string = why;
    return f;
}

soap::SoapFault serverFault(const QString &why)
{
    soap::SoapFault f;
    f.code = QStringLiteral("soap:Server");
    f.string = why;
    return f;
}

} // namespace zx::server
