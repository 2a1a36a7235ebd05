#pragma once
// Printing one slip of the network: its record read from the server, refused when it
// cannot be paid at a bank yet, prepared by the engine and shown in the print preview.
#include "slips/TFrmVisuBoleto.h"

#include <QString>
#include <optional>

namespace zx {

class Twc;

// Warning when the server has no such slip.
inline const QString kMsgSemBoleto = QStringLiteral("Não existe boleto pendente!!!");

// Reads and prepares the slip; every refusal and engine error is shown to the user
// and gives nothing.
std::optional<TFrmVisuBoleto> preparaBoleto(Twc &wc, const QString &nossoNumero);

// preparaBoleto, then the modal print preview. False when nothing was shown.
bool imprimeBoleto(Twc &wc, const QString &nossoNumero);

} // namespace zx
