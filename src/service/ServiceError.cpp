/*
 * Builds a service failure and maps each kind to the short name callers put into error texts.
 */
#include "service/ServiceError.h"

namespace zx {

ServiceError::ServiceError(Kind kind, const QString &message, const QString &motivo)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_motivo(motivo)
{
}

QString ServiceError::kindName() const
{
    return kindName(m_kind);
}

QString ServiceError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Connection:
        return QStringLiteral("EConexao");
    case Kind::Timeout:
        return QStringLiteral("ETempoEsgotado");
    case Kind::Http:
        return QStringLiteral("EHttp");
    case Kind::Fault:
        return QStringLiteral("ESoapFault");
    case Kind::Reply:
        return QStringLiteral("ERespostaInvalida");
    case Kind::Internal:
        return QStringLiteral("EInterno");
    }
    // The switch covers all six kinds, so this is reached only for a value outside the
    // enumerators, such as one cast from an int.
    return QStringLiteral("EServico");
}

} // namespace zx
