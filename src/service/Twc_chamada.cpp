// The one call path of the service operations: the operation table gives the service,
// the parameters, the packing of byte arrays and the form of the identity.
#include "service/Twc.h"

#include "platform/Platform.h"
#include "service/SoapClient.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/ServiceCatalog.h"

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
    if (p.type != soap::XsdType::Base64Binary || op.packing == protocol::Packing::None)
        return valor;
    if (valor.typeId() != QMetaType::QString)
        throw erroInterno(QStringLiteral("%1.%2: %3 espera o texto a compactar")
                              .arg(op.service, op.name, p.name));
    return op.packing == protocol::Packing::External ? protocol::getZip2(valor.toString())
                                                     : protocol::getZip(valor.toString());
}

QString desempacota(const protocol::OperationSpec &op, const QByteArray &bytes)
{
    if (op.packing != protocol::Packing::External)
        return Twc::unzip(bytes);
    QString why;
    const std::optional<QString> text = protocol::getUnzip2(bytes, &why);
    if (!text)
        throw ServiceError(
            ServiceError::Kind::Reply, QStringLiteral("Resposta compactada inválida: %1").arg(why));
    return *text;
}

} // namespace

QVariant Twc::chama(const QString &servico, const QString &operacao, const QVariantList &pedido,
    const std::optional<QString> &identidade) const
{
    const protocol::OperationSpec *op = protocol::ServiceCatalog::operation(servico, operacao);
    if (!op) {
        // A name typed wrong in the program, never the server's doing: say it aloud.
        qCritical("Operação desconhecida: %s.%s", qPrintable(servico), qPrintable(operacao));
        throw erroInterno(QStringLiteral("Operação desconhecida: %1.%2").arg(servico, operacao));
    }
    const bool comIdentidade = op->identity != protocol::IdentityForm::None;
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
    if (op->result == soap::XsdType::Base64Binary && op->packs())
        return desempacota(*op, resultado.toByteArray());
    return resultado;
}

protocol::TblTemp Twc::chamaRegistros(const QString &servico, const QString &operacao,
    const QVariantList &pedido, const std::optional<QString> &identidade) const
{
    const QString reply = chama(servico, operacao, pedido, identidade).toString();
    protocol::TblTemp rows;
    QString why;
    if (!protocol::setTblTempXMLSt(reply, rows, &why))
        throw ServiceError(ServiceError::Kind::Reply, contemErro(reply) ? reply : why);
    return rows;
}

} // namespace zx
