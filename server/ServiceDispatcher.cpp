#include "ServiceDispatcher.h"

#include "ServedOperations.h"
#include "service/protocol/Packing.h"
#include "service/protocol/ServiceCatalog.h"

namespace zx::server {

namespace {

using protocol::OperationSpec;
using soap::SoapFault;
using soap::XsdType;

// Replies up to this size (every reply but long lists) are packed as the requests are.
constexpr qsizetype kFastPackChars = 256 * 1024;

const OperationSpec *findOperation(const QString &service, const QString &op, QString *serviceName)
{
    for (const auto &s : protocol::ServiceCatalog::services()) {
        if (s.name.compare(service, Qt::CaseInsensitive) != 0)
            continue;
        *serviceName = s.name;
        return s.operation(op);
    }
    return nullptr;
}

} // namespace

ServiceDispatcher::ServiceDispatcher(
    QSqlDatabase db, ServerOptions options, Clock clock, SaleWriter *sales)
    : m_options(std::move(options))
    , m_clock(std::move(clock))
{
    registerServedOperations(m_registry, std::move(db), m_options, m_clock, sales);
}

SoapOutcome ServiceDispatcher::call(
    const QString &service, const QByteArray &envelope, const QString &soapAction)
{
    SoapOutcome out;
    auto fault = [&](const SoapFault &f) {
        out.body = soap::writeFault(f);
        out.httpStatus = 500;
        out.detail = QStringLiteral("fault: ") + f.string;
        return out;
    };
    QString err;
    const auto req = soap::readRequest(envelope, &err);
    if (!req)
        return fault(clientFault(QStringLiteral("Requisição SOAP inválida: ") + err));
    QString serviceName;
    const OperationSpec *spec = findOperation(service, req->operation, &serviceName);
    out.operation = (serviceName.isEmpty() ? service : serviceName) + u'.' + req->operation;
    if (req->ns != m_options.ns)
        return fault(clientFault(QStringLiteral("Namespace desconhecido: ") + req->ns));
    if (!spec)
        return fault(
            clientFault(QStringLiteral("Operação desconhecida neste serviço: ") + req->operation));
    QString action = soapAction.trimmed();
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    if (!action.isEmpty() && action != soap::soapAction(m_options.ns, spec->name))
        return fault(
            clientFault(QStringLiteral("SOAPAction não corresponde à operação: ") + action));
    const HandlerRegistry::Route route = m_registry.route(*spec);
    if (!route.handler)
        return fault(route.fault);

    OperationCall call;
    call.spec = spec;
    for (qsizetype i = 0; i < spec->params.size(); ++i) {
        const auto &p = spec->params[i];
        const auto *part = req->part(p.name);
        if (!part)
            return fault(clientFault(QStringLiteral("Parâmetro ausente: ") + p.name));
        QVariant v;
        if (!part->nil) {
            const auto decoded = soap::decodeValue(p.type, part->text, &err);
            if (!decoded)
                return fault(
                    clientFault(QStringLiteral("Parâmetro %1 inválido: %2").arg(p.name, err)));
            v = *decoded;
        }
        call.values.insert(p.name, v);
        const bool identity = i == 0 && spec->identity != protocol::IdentityForm::None;
        if (identity)
            continue;
        if (p.type == XsdType::Base64Binary && spec->packs()) {
            const auto text = protocol::getUnzip(v.toByteArray(), &err, m_options.maxInflateBytes);
            if (!text)
                return fault(
                    clientFault(QStringLiteral("Pacote inválido em %1: %2").arg(p.name, err)));
            call.texts.insert(p.name, *text);
        } else if (p.type == XsdType::String) {
            call.texts.insert(p.name, v.toString());
        }
    }
    if (spec->identity != protocol::IdentityForm::None) {
        const QVariant id = call.values.value(spec->params.first().name);
        call.now = m_clock();
        const QDate today = call.now.date();
        call.identityOk = false;
        for (int d : { 0, -1, 1 })
            call.identityOk = call.identityOk
                || protocol::identityMatches(spec->identity, id, today.addDays(d));
    }

    OperationResult r = route.handler->handle(call);
    if (r.fault)
        return fault(*r.fault);
    if (r.detail == u"ok" && r.value.typeId() == QMetaType::QString
        && r.value.toString().startsWith(u"ERRO ENCONTRADO"))
        r.detail = r.value.toString();
    if (!call.identityOk && r.detail == u"ok")
        r.detail = QStringLiteral("refused: ") + kIdentityRefused;

    QVariant result = r.value;
    if (spec->result == XsdType::Base64Binary) {
        if (spec->packs()) {
            // A list of megabytes is packed at the fastest level: level 9 took longer than
            // running its query, for a quarter fewer bytes on the wire.
            const QString text = r.value.toString();
            result = protocol::getZip(text,
                text.size() > kFastPackChars ? protocol::kFastZipLevel : protocol::kZipLevel);
        } else {
            result = r.value.toByteArray();
        }
    }
    out.body = soap::writeResponse(m_options.ns, spec->name, spec->result, result);
    out.detail = r.detail;
    return out;
}

} // namespace zx::server
