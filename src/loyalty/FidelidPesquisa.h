#pragma once
// The loyalty card search: the argument as the server compares it, the query, and the
// first phone of the customer's registration record shown beside the card. Plain code.
#include "service/protocol/TRegist.h"

#include <QString>

namespace zx::pesquisaFidelidade {

// Item index of rgTpPesqFid: 0 CPF (digits as typed, not padded), 1 card number (digits
// left-padded with "0" to 10).
QString argumento(int tipo, const QString &digitado);
QString sql(int tipo, const QString &digitado, const QString &cnpjEstacao);
// FONE1_COMPL of the record of that card (the first record when none matches).
QString telefone(const protocol::TblTemp &registros, const QString &cartao);

} // namespace zx::pesquisaFidelidade
