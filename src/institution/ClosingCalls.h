#pragma once
// Two closing operations of the service client that no screen calls: one employee's
// purchases of a competence as the server sends them (getXMLFcPer, kv2 getAutUserPer)
// and the start of the server's daily closing (acionFechDiar, legacy dispFechDiar).
#include <QString>

namespace zx {

class Twc;

namespace closing {

// The getAutUserPer request: CNPJ_INSTI (cnpjEstac as held), CPF_FUNCI, TIPO_VENDA, COMPET.
QString fcPerRequest(const QString &cnpjEstac, const QString &saleKind, const QString &cpf,
    const QString &competence);
// The raw reply (record list or the server's error text); empty after a failed call,
// whose message has been shown.
QString getXMLFcPer(Twc &wc, const QString &saleKind, const QString &cpf, const QString &competence);
// True when the server took the call.
bool acionFechDiar(Twc &wc);

} // namespace closing

} // namespace zx
