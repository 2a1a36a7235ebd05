#pragma once
// The one call path of the service operations, below the client's windows: the
// operation table gives the service, the parameters, the packing of byte arrays and the
// form of the identity. The service client (Twc) wraps it in its operation shape;
// zxtool calls it straight, without loading the widgets.
#include "service/ServiceError.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace zx {

class ServiceCall {
public:
    // `pedido` holds the parameters after the identity, in table order; byte-array
    // parameters are given as text and packed here. The identity is the one of today's
    // date in the operation's form, or built from `identidade` when the caller states
    // it. Gives the result, unpacked when packed (bounded inflate). Raises ServiceError
    // on any failure, before any request for an unknown operation or a wrong request.
    static QVariant chama(const QString &servico, const QString &operacao,
        const QVariantList &pedido, const std::optional<QString> &identidade = std::nullopt);

    // Inflates a packed reply; raises ServiceError (Reply) on a truncated, corrupt or
    // over-long stream.
    static QString unzip(const QByteArray &packed);

    // kv3 getDSXML2: the query's record list as the screens read it (accents folded,
    // "&" escaped as "e_e"). Raises ServiceError.
    static QString getDSXML(const QString &id, const QString &sql);

    // The exception being handled, as a ServiceError (call only inside a catch).
    static ServiceError falhaAtual();

    // The text a failed getDSXML gives instead of the record list.
    static constexpr QStringView kErroClasse = u"ERRO classe ";
    static QString erroClasse(const ServiceError &falha);
};

} // namespace zx
