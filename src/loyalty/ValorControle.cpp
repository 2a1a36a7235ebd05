#include "loyalty/ValorControle.h"

#include "common/core/TextHelpers.h"

namespace zx::fidelidade {

bool mascaraSoDigitos(const QString &mascaraDelphi)
{
    const qsizetype ultimo = mascaraDelphi.lastIndexOf(QLatin1Char(';'));
    return ultimo > 0 && mascaraDelphi.at(ultimo - 1) == QLatin1Char('0');
}

QString valorControle(const QString &texto, const QString &mascaraDelphi)
{
    const QString t = texto.trimmed();
    if (mascaraDelphi.isEmpty())
        return t;
    const QString digitos = funcao::SoNumero(t);
    // An untouched date shows only its slashes: that is a blank date.
    if (mascaraSoDigitos(mascaraDelphi) || digitos.isEmpty())
        return digitos;
    return t;
}

} // namespace zx::fidelidade
