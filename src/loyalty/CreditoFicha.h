#pragma once
// The credit data of the registration card: the highest limit the institution allows,
// and the checks an approved customer's limit and due day pass before sending.
#include "common/core/Money.h"

#include <QString>

namespace zx::fidelidade {

// The institution's LIMIT_LIMIT as the server wrote it; 200,00 when it does not read.
Money limitePermitido(const QString &limitLimit);

enum class FalhaCredito { Nenhuma, Limite, LimiteMaximo, Vencimento };

// The message of each refusal ("Valor do limite inválido!!!", ...).
QString mensagemCredito(FalhaCredito f);

// An approved customer's limit (read as an amount) must be above zero and not above
// the highest allowed; the due day one of 1, 5, 10, 15, 20, 25. `limite` is set to the
// amount read (zero when it does not read).
FalhaCredito confereCredito(const QString &limiteTexto, const Money &maximo,
                            const QString &diaTexto, Money &limite);

} // namespace zx::fidelidade
