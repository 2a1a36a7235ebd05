/*
 * Reads the institution's highest credit limit and checks an approved customer's limit and due day
 * against it, returning which check failed so that mensagemCredito can give its text.
 */
#include "loyalty/CreditoFicha.h"

#include "common/core/TextHelpers.h"

#include <QList>

namespace zx::fidelidade {

Money limitePermitido(const QString &limitLimit)
{
    const auto m = Money::parse(funcao::FmtNr(limitLimit));
    // Text that does not parse, or parses to zero, falls back to 200 units. For example, "0,00"
    // reads as zero and returns 200.
    return m && !m->isZero() ? *m : Money::fromUnits(200);
}

QString mensagemCredito(FalhaCredito f)
{
    switch (f) {
    case FalhaCredito::Limite:
        return QStringLiteral("Valor do limite inválido!!!");
    case FalhaCredito::LimiteMaximo:
        // The text names 200,00 whatever the institution allows.
        return QStringLiteral("O valor máximo do limite é de R$: 200,00!!!");
    case FalhaCredito::Vencimento:
        return QStringLiteral("Dia do vencimento inválido!!!");
    case FalhaCredito::Nenhuma:
        break;
    }
    // Nenhuma has no message and yields an empty string.
    return {};
}

FalhaCredito confereCredito(const QString &limiteTexto, const Money &maximo,
                            const QString &diaTexto, Money &limite)
{
    // The out parameter is written before any check, so the caller holds the amount read even when
    // it is refused.
    limite = Money::parse(funcao::FmtNr(limiteTexto)).value_or(Money());
    if (limite.isNegative() || limite.isZero())
        return FalhaCredito::Limite;
    // The limit is checked before the day, so text with both values wrong reports only the limit.
    if (limite > maximo)
        return FalhaCredito::LimiteMaximo;
    bool ok = false;
    const int dia = diaTexto.trimmed().toInt(&ok);
    static const QList<int> dias{1, 5, 10, 15, 20, 25};
    // The text is trimmed and must be a whole number in the list. " 10 " passes, while "7" and
    // "abc" both give Vencimento.
    if (!ok || !dias.contains(dia))
        return FalhaCredito::Vencimento;
    return FalhaCredito::Nenhuma;
}

} // namespace zx::fidelidade
