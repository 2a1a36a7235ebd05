/*
 * Banco do Brasil's slip rules, which pick the free field and the formatted slip number by the
 * length of the trimmed agreement number (4, 6 or 7 characters). TBoleto::Preparar calls
 * ChecarDadosIniciais, which rejects number and agreement combinations these layouts cannot hold,
 * then InicializaDadosPadroes, and only then GetCampoLivre and the formatting methods. The class
 * registers itself under "TBanco001" at static initialisation and again from TClasseBanco::cria.
 */
#include "slips/TBanco001.h"

#include "slips/BoletoFuncoes.h"
#include "slips/EBoleto.h"
#include "slips/TBoleto.h"

namespace zx {

namespace {

QString convenio(const TBoleto &b)
{
    return b.Cedente.Banco001.Convenio.trimmed();
}

} // namespace

QString TBanco001::GetCampoLivre(const TBoleto &b) const
{
    const QString conv = convenio(b);
    // Each branch must add up to the 25 digits Preparar demands: 6 + 17 + 2 for six; 6 + 7 + 10 +
    // 2 for seven when Carteira has two characters (default "18"); 4 + 7 + 4 + 8 + 2 for four only
    // when agency, payee code and portfolio have exactly those lengths.
    switch (conv.size()) {
    case 4:
        // Agency (4), payee code (8) and portfolio (2) as the payee gives them.
        return FormatarComZeros(conv, 4) + FormatarComZeros(b.NossoNumero, 7) + b.Cedente.Agencia
            + b.Cedente.CodigoCedente + b.Carteira;
    case 6:
        return FormatarComZeros(conv, 6) + FormatarComZeros(b.NossoNumero, 17)
            + QStringLiteral("21");
    case 7:
        return QStringLiteral("000000") + FormatarComZeros(conv, 7)
            + FormatarComZeros(b.NossoNumero, 10) + b.Carteira;
    default:
        return {}; // no layout: the preparation refuses the slip
    }
}

QString TBanco001::GetCodigoBanco(const TBoleto &) const
{
    return QStringLiteral("001");
}

QString TBanco001::GetCodigoBancoComDigito(const TBoleto &) const
{
    return QStringLiteral("001-9");
}

QString TBanco001::GetNomeBanco(const TBoleto &) const
{
    return QStringLiteral("Banco Brasil");
}

QString TBanco001::FormataAgencCodigoCedente(const TBoleto &b) const
{
    // The agency is cut to its first four characters, and the check character after the dash is
    // computed from the payee code alone.
    return b.Cedente.Agencia.left(4) + QLatin1Char('/') + b.Cedente.CodigoCedente + QLatin1Char('-')
        + Modulo11(b.Cedente.CodigoCedente, 9);
}

QString TBanco001::GetDigitoNossoNum(const TBoleto &b) const
{
    // The digit covers the agreement followed by the slip number padded to 10, the same digits the
    // 7-character layout prints.
    return Modulo11(convenio(b) + FormatarComZeros(b.NossoNumero, 10), 9);
}

QString TBanco001::GetNumeroBancario(const TBoleto &b) const
{
    const QString conv = convenio(b);
    // A 6-character agreement gives an 11-digit number with no check digit; any other length pads
    // the agreement to 7 and the number to 10 and appends dash and digit.
    if (conv.size() == 6)
        return FormatarComZeros(conv, 6) + FormatarComZeros(b.NossoNumero, 11);
    return FormatarComZeros(conv, 7) + FormatarComZeros(b.NossoNumero, 10) + QLatin1Char('-')
        + GetDigitoNossoNum(b);
}

void TBanco001::ChecarDadosIniciais(const TBoleto &b) const
{
    TClasseBanco::ChecarDadosIniciais(b);
    // The common checks run first, so a missing slip number, due date or amount is reported before
    // any length rule.
    const qsizetype conv = convenio(b).size();
    const qsizetype nosso = b.NossoNumero.trimmed().size();
    if (conv == 4 && nosso > 7)
        throw EBoleto(
            QStringLiteral("O tamanho do NossoNúmero não pode ser maior que 7 caracteres!"));
    if ((conv == 6 || conv == 7) && nosso > 10)
        throw EBoleto(
            QStringLiteral("O tamanho do NossoNúmero não pode ser maior que 10 caracteres!"));
    // An empty agreement matches neither length rule above, so it always reaches this message.
    if (conv == 0)
        throw EBoleto(QStringLiteral("É necessário informar o convênio!"));
    // A 5-character agreement passes every check here, but GetCampoLivre returns an empty field
    // for it, which Preparar then refuses.
    if (conv >= 8)
        throw EBoleto(QStringLiteral("UNIT preparada apenas para convenios de até 7 dígitos!"));
}

void TBanco001::InicializaDadosPadroes(TBoleto &b) const
{
    if (b.Especie.isEmpty())
        b.Especie = QStringLiteral("R$");
    if (b.Aceite.isEmpty())
        b.Aceite = QStringLiteral("N");
    if (b.Carteira.isEmpty())
        b.Carteira = QStringLiteral("18");
}

void TBanco001::registraClasse()
{
    // The function-local static runs the registration only on the first call, so the call at
    // initialisation and the one in cria never register twice.
    static const bool feito = [] {
        TClasseBanco::registra(
            QStringLiteral("TBanco001"), [] { return std::make_unique<TBanco001>(); });
        return true;
    }();
    Q_UNUSED(feito);
}

namespace {
// Registered when the module is initialised, like every bank class.
const bool kRegistrado = (TBanco001::registraClasse(), true);
} // namespace

} // namespace zx
