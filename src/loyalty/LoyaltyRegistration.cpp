/*
 * Shows a message saying the registration card is unavailable, ignoring host and CPF.
 */
#include "loyalty/LoyaltyRegistration.h"

#include "common/Messages.h"

namespace zx {

void abrirCadastroFidelidade(PageHost &, const QString &)
{
    MsgZentrix(QStringLiteral("Ficha cadastral indisponível"));
}

} // namespace zx
