#pragma once
// The employer's report options that belong to the invoicing documents and the food
// card: the pending slips, the service invoice of the month after the competence, and
// the collaborator's card statement and credit summary (types "3" and "4").
#include <QString>

namespace zx {

class PageHost;

namespace food {

// False for an option that is not one of these documents for the institution's type.
bool abreDocumento(PageHost &host, int opcao, const QString &competencia, const QString &cpf);

// The merchant's service invoice of the competence typed (asked when blank).
void notaFiscalEstacao(PageHost &host, const QString &competencia);

} // namespace food

} // namespace zx
