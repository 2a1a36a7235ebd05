/*
 * Maps a server slip record onto the slip engine. recusaBoleto filters out what cannot be printed
 * and preencheBoleto fills the engine. textosSacado and instrucoesBoleto give the printed texts
 * the engine does not hold.
 */
#include "slips/PreenchimentoBoleto.h"

#include "common/core/DateText.h"
#include "common/core/Identifiers.h"
#include "common/core/TextHelpers.h"
#include "service/protocol/TextRules.h"
#include "slips/BoletoFuncoes.h"

namespace zx {

namespace {

// The date part of a server date ("dd/mm/yyyy hh:mm:ss").
QDate dataDe(const QString &text)
{
    // A text with no space is taken whole as the date.
    return funcao::parseData(text.trimmed().section(QLatin1Char(' '), 0, 0));
}

QString ouPadrao(const QString &value, const QString &padrao)
{
    return value.trimmed().isEmpty() ? padrao : value.trimmed();
}

} // namespace

QString recusaBoleto(const RegistroBoleto &r)
{
    bool numero = false;
    // The bank must read as the integer 1: "001" passes, while a blank or non-numeric field fails
    // the conversion and is refused.
    if (r.BANCO_BOLET.trimmed().toInt(&numero) != 1 || !numero)
        return QStringLiteral("Boleto do Banco: ") + r.BANCO_BOLET
            + QStringLiteral(" indisponível no aplicativo!!!");
    if (r.REMES_ENVIA.trimmed() != QLatin1String("1"))
        return QStringLiteral("A remessa desse boleto ainda não foi enviada ao Banco!!!");
    return {};
}

void preencheBoleto(TBoleto &b, const RegistroBoleto &r, const QString &nossoNumero)
{
    // Clearing first means nothing from an earlier slip survives in the reused engine.
    b.LimparTudo();
    // Agency and account end in their check character.
    const QString agencia = ouPadrao(r.AGENC_BOLET, kAgenciaPadrao);
    const QString conta = ouPadrao(r.CONTA_BOLET, kContaPadrao);
    b.Moeda = QLatin1Char('9');
    b.Cedente.Nome = kNomeCedente;
    b.DataDocumento = dataDe(r.DTEMI_BOLET);
    b.Documento = r.SEUNR_BOLET;
    b.Vencimento = dataDe(r.VENCI_BOLET);
    b.Cedente.Agencia = agencia.chopped(1);
    b.Cedente.CodigoBanco = FormatarComZeros(r.BANCO_BOLET, 3);
    b.Cedente.ContaCorrente = conta.chopped(1);
    b.Cedente.DigitoContaCorrente = conta.back();
    // With the default account "731945": the account is "73194", the digit is '5' and the payee
    // code is "000000073194".
    b.Cedente.CodigoCedente = FormatarComZeros(conta.chopped(1), 12);
    // An amount that does not parse becomes a default Money instead of failing.
    b.Valor = Money::parse(funcao::FmtNr(r.VALOR_BOLET)).value_or(Money());
    b.NossoNumero = nossoNumero;
    b.Carteira = QStringLiteral("18");
    b.Cedente.Banco151.ModalidadeConta.clear();
    b.Cedente.Banco001.Convenio = ouPadrao(r.CONVE_BOLET, kConvenioPadrao);
    b.ObservTQB = r.OBSBX_BOLET;
    // An empty group leaves a null character, which never matches the group "4" test in
    // instrucoesBoleto.
    b.GrupTQB = r.GRUPO_BOLET.isEmpty() ? QChar() : r.GRUPO_BOLET.at(0);
}

TextosSacado textosSacado(const RegistroBoleto &r)
{
    TextosSacado t;
    t.nome = protocol::restoreAmpersands(r.DESCR_PESSO);
    t.cnpj = funcao::FmtCNPJ_CPF(r.CNPJ_RESPO);
    const QString numero
        = r.NRRES_PESSO.trimmed().isEmpty() ? QStringLiteral("S/N") : r.NRRES_PESSO;
    t.endereco1
        = r.LOGRA_PESSO + QStringLiteral(", ") + numero + QStringLiteral(" - ") + r.BAIRR_PESSO;
    t.endereco2 = QStringLiteral("CEP: ") + funcao::fmtCEP(r.CEP_MUNIC) + QStringLiteral(" - ")
        + r.DESCR_MUNIC + QLatin1Char('/') + r.ESTAD_MUNIC;
    return t;
}

Money jurosDiarios(const Money &valor)
{
    // valor * 6,06 / 100 / 30 in one step, rounded half away from zero at the scale.
    const qint64 num = valor.raw() * 606;
    // The divisor is 100 for the hundredths of 6,06, 100 for the percent and 30 for the days, so
    // the result keeps valor's raw scale. For raw 1234: num is 747804, q is 2 and the rest is
    // 147804, and since 295608 < 300000 the result stays 2.
    const qint64 den = 100 * 100 * 30;
    const qint64 q = num / den;
    const qint64 rest = num % den;
    const qint64 adj = 2 * (rest < 0 ? -rest : rest) >= den ? (num < 0 ? -1 : 1) : 0;
    return Money::fromRaw(q + adj);
}

QString instrucoesBoleto(const TBoleto &b)
{
    const QString obs = b.ObservTQB.trimmed().isEmpty()
        ? QStringLiteral("...: CONVÊNIO ZENTRIX ...:")
        : b.ObservTQB;
    if (b.GrupTQB == u'4')
        return obs;
    return QStringList { obs,
        QStringLiteral("APÓS O VENCIMENTO, COBRAR JUROS DE ")
            + jurosDiarios(b.Valor).format(2, true) + QStringLiteral(" AO DIA"),
        QStringLiteral("PROTESTO AUTOMÁTICO 15 DIAS APÓS O VENCIMENTO") }
        .join(QLatin1Char('\n'));
}

} // namespace zx
