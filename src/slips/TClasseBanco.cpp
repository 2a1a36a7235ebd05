#include "slips/TClasseBanco.h"

#include "slips/EBoleto.h"
#include "slips/TBanco001.h"
#include "slips/TBoleto.h"

#include <QHash>

namespace zx {

namespace {
QHash<QString, TClasseBanco::Fabrica> &registro()
{
    static QHash<QString, TClasseBanco::Fabrica> r;
    return r;
}
} // namespace

void TClasseBanco::ChecarDadosIniciais(const TBoleto &boleto) const
{
    if (boleto.NossoNumero.trimmed().isEmpty())
        throw EBoleto(QStringLiteral("Nosso Número não informado!"));
    if (!boleto.Vencimento.isValid())
        throw EBoleto(QStringLiteral("Data de vencimento não informada!"));
    if (boleto.Valor.isZero())
        throw EBoleto(QStringLiteral("Valor do boleto não informado!"));
}

void TClasseBanco::registra(const QString &nomeClasse, Fabrica fabrica)
{
    registro().insert(nomeClasse, std::move(fabrica));
}

std::unique_ptr<TClasseBanco> TClasseBanco::cria(const QString &nomeClasse)
{
    // A static library drops object files nothing refers to, and with them their
    // registration; asking for bank 001's here keeps it linked in every program.
    TBanco001::registraClasse();
    const auto it = registro().constFind(nomeClasse);
    return it == registro().constEnd() ? nullptr : (*it)();
}

} // namespace zx
