#include "slips/TBoleto.h"

#include "slips/BoletoFuncoes.h"
#include "slips/EBoleto.h"
#include "slips/TClasseBanco.h"

#include <QRegularExpression>

namespace zx {

namespace {

const QDate kDataBase(1997, 10, 7); // factor 0000
// The factor has four digits: from the day it would reach 10000 it starts again at
// 1000 and counts on, and so every 9000 days (the banks' rule since 22/02/2025).
constexpr int kFatorMaximo = 9999;
constexpr int kFatorReinicio = 1000;

bool soDigitos(const QString &text, qsizetype length)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]*$"));
    return text.size() == length && re.match(text).hasMatch();
}

// "DDDDDDDDDD" + its modulus-10 digit, a point before the sixth character.
QString campoLinha(const QString &digits)
{
    const QString c = digits + Modulo10(digits);
    return c.left(5) + QLatin1Char('.') + c.mid(5);
}

} // namespace

int TBoleto::fatorDe(const QDate &vencimento)
{
    if (!vencimento.isValid())
        throw EBoleto(QStringLiteral("Data de vencimento não informada!"));
    const qint64 dias = kDataBase.daysTo(vencimento);
    if (dias < 0)
        throw EBoleto(QStringLiteral("O vencimento do boleto deve ser superior à 7-Outubro-1997"));
    if (dias <= kFatorMaximo)
        return int(dias);
    const qint64 ciclo = kFatorMaximo - kFatorReinicio + 1;
    return int(kFatorReinicio + (dias - (kFatorMaximo + 1)) % ciclo);
}

QString TBoleto::FatorVencimento() const
{
    return FormatarComZeros(QString::number(fatorDe(Vencimento)), 4);
}

QString TBoleto::valorCodigoBarras() const
{
    // Whole cents: fractions of a cent are cut, never rounded up.
    const qint64 centavos = Valor.raw() / (Money::kScale / 100);
    if (Valor.isNegative() || centavos > 9999999999LL)
        throw EBoleto(QStringLiteral("Valor do boleto inválido para o código de barras!"));
    return FormatarComZeros(QString::number(centavos), 10);
}

void TBoleto::Preparar()
{
    const QString codigoBanco = FormatarComZeros(Cedente.CodigoBanco, 3);
    const std::unique_ptr<TClasseBanco> banco
        = TClasseBanco::cria(QStringLiteral("TBanco") + codigoBanco);
    if (!banco)
        throw EBoleto(QStringLiteral("Classe não definida para o banco \"%1\"").arg(codigoBanco));
    banco->ChecarDadosIniciais(*this);
    banco->InicializaDadosPadroes(*this);

    // A free field of another size would shift every later digit of the bar code: a
    // slip the banks refuse, so it is not printed at all.
    const QString campoLivre = banco->GetCampoLivre(*this);
    if (!soDigitos(campoLivre, 25))
        throw EBoleto(
            QStringLiteral("O campo livre do código de barras deve ter 25 dígitos: \"%1\"!")
                .arg(campoLivre));

    QString codigo = codigoBanco + Moeda + QLatin1Char('0') + FatorVencimento()
        + valorCodigoBarras() + campoLivre;
    codigo[4] = DigitoCodigoBarras(codigo);

    TDadosGerados dados;
    dados.CodigoBarras = codigo;
    dados.LinhaDigitavel = QStringList { campoLinha(codigoBanco + Moeda + campoLivre.left(5)),
        campoLinha(campoLivre.mid(5, 10)), campoLinha(campoLivre.mid(15, 10)), codigo.mid(4, 1),
        codigo.mid(5, 14) }
                               .join(QLatin1Char(' '));
    dados.AgenciaCodigoCedente = banco->FormataAgencCodigoCedente(*this);
    dados.NossoNumeroFormatado = banco->GetNumeroBancario(*this);
    dados.NomeBanco = banco->GetNomeBanco(*this);
    dados.CodigoBancoComDigito = banco->GetCodigoBancoComDigito(*this);

    m_campoLivre = campoLivre;
    m_dados = dados;
}

void TBoleto::Limpar()
{
    Vencimento = QDate();
    Valor = Money();
    NossoNumero.clear();
    DataDocumento = QDate();
    Documento.clear();
    Especie.clear();
    EspecieDoc.clear();
    Aceite.clear();
    Carteira.clear();
    m_campoLivre.clear();
    Moeda = QLatin1Char('9');
}

void TBoleto::LimparTudo()
{
    Limpar();
    Cedente = TCedente();
    Sacado = TSacado();
}

} // namespace zx
