// The one call path of the service operations, on ServiceCall.
#include "service/Twc.h"

#include "service/ServiceCall.h"
#include "service/protocol/RecordList.h"

namespace zx {

// Forwards unchanged; ServiceCall does the table lookup, packing and identity.
QVariant Twc::chama(const QString &servico, const QString &operacao, const QVariantList &pedido,
    const std::optional<QString> &identidade) const
{
    return ServiceCall::chama(servico, operacao, pedido, identidade);
}

protocol::TblTemp Twc::chamaRegistros(const QString &servico, const QString &operacao,
    const QVariantList &pedido, const std::optional<QString> &identidade) const
{
    // The result is read as text whatever type the call returned.
    const QString reply = chama(servico, operacao, pedido, identidade).toString();
    protocol::TblTemp rows;
    QString why;
    if (!protocol::setTblTempXMLSt(reply, rows, &why))
        throw ServiceError(ServiceError::Kind::Reply, contemErro(reply) ? reply : why);
    return rows;
}

} // namespace zx
