#pragma once
// One SOAP call from envelope to envelope, without any network: reads the request by
// the operation table, routes it through the handler registry (an operation without a
// handler gets the "not served" fault), checks the client identity (today's,
// yesterday's or tomorrow's, for clock skew at midnight), unpacks with a bounded
// inflate, runs the handler and writes the response or a SOAP fault.
#include "CardService.h"
#include "HandlerRegistry.h"
#include "ServerOptions.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

class SaleWriter;

struct SoapOutcome {
    QByteArray body;
    int httpStatus = 200;
    QString operation; // "kv1.getAutoriz" when known
    QString detail; // for the log line: "ok", or why it was refused
};

class ServiceDispatcher {
public:
    // `sales`: the store's sale writer, when it has one (see SaleWriter).
    ServiceDispatcher(
        QSqlDatabase db, ServerOptions options, Clock clock, SaleWriter *sales = nullptr);

    // `service` is the name taken from the path ("kv1_F"); `soapAction` the header's
    // value (may be empty).
    SoapOutcome call(const QString &service, const QByteArray &envelope, const QString &soapAction);

    // The operations answered; the others of the catalogue are declared (and in the
    // WSDL) but answered with a fault.
    const HandlerRegistry &registry() const { return m_registry; }
    HandlerRegistry &registry() { return m_registry; }
    const ServerOptions &options() const { return m_options; }

private:
    ServerOptions m_options;
    Clock m_clock;
    HandlerRegistry m_registry;
};

} // namespace zx::server
