#pragma once
// The food invoice's finalizing call of the service client (kv3 setAjusFinFood): a
// type-"4" institution releases the credits of an invoice waiting for release.
#include <QString>

namespace zx {

class Twc;

namespace food {

inline const QString kExcessao = QStringLiteral("EXCESSAO");

// The request: BANCO_BOLET, NOSNR_BOLET and, when a key is given, CHAVE_FOOD; each
// trimmed.
QString ajFinFoodRequest(const QString &banco, const QString &nossoNumero, const QString &chave);
// The server's message ("SUCESSO" inside on success); "EXCESSAO" when the call failed,
// without a message.
QString setAjFinFood(Twc &wc, const QString &banco, const QString &nossoNumero, const QString &chave);

} // namespace food

} // namespace zx
