#pragma once
// Opening a loyalty customer's registration card from the loyalty page: the partner
// organisation's card at its stations, the merchant's card elsewhere.
#include <QString>

namespace zx {

class PageHost;

struct AberturaFicha {
    // The limit shown for the customer's card (the merchant's card only).
    QString limite;
    // False opens the card empty and read-only (no sending).
    bool envio = true;
};

// True when the station's CNPJ is the partner organisation's.
bool estacaoParceira(const QString &cnpjEstacao);

// Shows the card of the CPF for the station's company modally and releases it.
void abreFichaCadastral(PageHost &host, const QString &cpf, const AberturaFicha &abertura = {});

} // namespace zx
