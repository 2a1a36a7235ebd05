/*
 * Turns a service and operation name into a checked SOAP call. The catalog entry validates the
 * parameter count, and an identity argument goes first when the operation takes one. Text given
 * for byte-array parameters is packed, and a packed byte-array result is unpacked back to text.
 * Every failure on the way leaves as ServiceError. Inside a catch, falhaAtual converts whatever is
 * in flight, and erroClasse formats it as the text a failed getDSXML gives.
 */
#include "service/ServiceCall.h"

#include "platform/Platform.h"
#include "service/SoapClient.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"
#include "service/protocol/ServiceCatalog.h"
#include "service/protocol/TextRules.h"

#include <QtDebug>

namespace zx {

namespace {

ServiceError erroInterno(const QString &texto)
{
    return ServiceError(ServiceError::Kind::Internal, texto);
}

// A byte-array parameter travels packed; its value is the text to pack.
QVariant empacota(const protocol::OperationSpec &op, const protocol::ParamSpec &p,
    const QVariant &valor)
{
    // Only base64 parameters of an operation that packs are touched; every other value passes
    // through as given.
    if (p.type != soap::XsdType::Base64Binary || op.packing == protocol::Packing::None)
        return valor;
    if (valor.typeId() != QMetaType::QString)
        throw erroInterno(QStringLiteral("%1.%2: %3 espera o texto a compactar")
                              .arg(op.service, op.name, p.name));
    // External packing uses getZip2; any other packing uses getZip.
    return op.packing == protocol::Packing::External ? protocol::getZip2(valor.toString())
                                                     : protocol::getZip(valor.toString());
}

QString desempacota(const protocol::OperationSpec &op, const QByteArray &bytes)
{
    // Anything but External packing goes through unzip, and so through getUnzip.
    if (op.packing != protocol::Packing::External)
        return ServiceCall::unzip(bytes);
    QString why;
    const std::optional<QString> text = protocol::getUnzip2(bytes, &why);
    if (!text)
        throw ServiceError(
            ServiceError::Kind::Reply, QStringLiteral("Resposta compactada inválida: %1").arg(why));
    return *text;
}

} // namespace

QVariant ServiceCall::chama(const QString &servico, const QString &operacao,
    const QVariantList &pedido, const std::optional<QString> &identidade)
{
    const protocol::OperationSpec *op = protocol::ServiceCatalog::operation(servico, operacao);
    if (!op) {
        // A name typed wrong in the program, never the server's doing: say it aloud.
        qCritical("Operação desconhecida: %s.%s", qPrintable(servico), qPrintable(operacao));
        throw erroInterno(QStringLiteral("Operação desconhecida: %1.%2").arg(servico, operacao));
    }
    const bool comIdentidade = op->identity != protocol::IdentityForm::None;
    // The table counts the identity as a parameter but callers never supply it. For example, an
    // operation with identity and three table entries expects two values in pedido.
    if (pedido.size() + (comIdentidade ? 1 : 0) != op->params.size())
        throw erroInterno(QStringLiteral("%1.%2 espera %3 parâmetros, recebeu %4")
                              .arg(servico, operacao)
                              .arg(op->params.size())
                              .arg(pedido.size() + (comIdentidade ? 1 : 0)));

    QVariantList valores;
    if (comIdentidade)
        valores.append(identidade ? protocol::identityArgument(op->identity, *identidade)
                                  : protocol::identityArgument(op->identity,
                                      Platform::clock().today()));
    for (const QVariant &v : pedido)
        valores.append(empacota(*op, op->params.at(valores.size()), v));

    SoapClient cliente(servico);
    const QVariant resultado = cliente.call(operacao, valores);
    // Only a base64 result of an operation that packs is unpacked; any other result is returned as
    // the SOAP layer decoded it.
    if (op->result == soap::XsdType::Base64Binary && op->packs())
        return desempacota(*op, resultado.toByteArray());
    return resultado;
}

QString ServiceCall::unzip(const QByteArray &packed)
{
    QString why;
    const std::optional<QString> text = protocol::getUnzip(packed, &why);
    if (!text)
        throw ServiceError(
            ServiceError::Kind::Reply, QStringLiteral("Resposta compactada inválida: %1").arg(why));
    return *text;
}

QString ServiceCall::getDSXML(const QString &id, const QString &sql)
{
    const QString text
        = chama(QStringLiteral("kv3"), QStringLiteral("getDSXML2"), { sql, false }, id).toString();
    return protocol::escapeAmpersands(protocol::foldAccents(text));
}

ServiceError ServiceCall::falhaAtual()
{
    // Rethrows the active exception to classify it. A ServiceError is returned as is, a
    // std::exception becomes Internal with its what() text, and anything else becomes Internal
    // with a fixed text.
    try {
        throw;
    } catch (const ServiceError &e) {
        return e;
    } catch (const std::exception &e) {
        return ServiceError(ServiceError::Kind::Internal, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ServiceError(ServiceError::Kind::Internal, QStringLiteral("falha desconhecida"));
    }
}

QString ServiceCall::erroClasse(const ServiceError &falha)
{
    // For example, a Timeout failure with message "X" gives "ERRO classe ETempoEsgotado -
    // Mensagem: X".
    return kErroClasse.toString() + falha.kindName() + QStringLiteral(" - Mensagem: ") + falha.message();
}

} // namespace zx
