#pragma once
// The summary statement layout rptExtRes / TxtExtRes (Especific, Valor, Historico),
// shared by the merchant's closing statement and the employee's summarised debt. Its
// summary holds a block hidden unless asked for: the frame gradTerm, the caption
// lblTerm1 and the memo memTerCanc, which carry the card's cancellation term (debt)
// or the receipt (statement).
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"

#include <QStringList>

namespace zx::extres {

ColumnarLayout rptExtRes();
// Reply columns 0 the line (Especificação), 1 value (as received), 2 history.
ReportColumnMap map();

inline const QString kGradTerm = QStringLiteral("gradTerm");
inline const QString kLblTerm1 = QStringLiteral("lblTerm1");
inline const QString kMemTerCanc = QStringLiteral("memTerCanc");

// The memo of the cancellation term: card in display form, punctuated CPF, the
// server's cancellation date and time, the declaration and the signature lines.
QStringList termoCancelamento(const QString &card, const QString &cpf, const QString &dataHora);
// The memo of the statement's receipt.
QStringList recibo();

// Takes the first "<DADOS_CANCE>...</DADOS_CANCE>" block out of a reply and gives the
// text between the tags; empty (reply untouched) when the reply holds no block.
QString retiraCancelamento(QString &reply);

} // namespace zx::extres
