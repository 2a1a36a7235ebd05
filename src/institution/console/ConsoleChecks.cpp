/*
 * Stateless helpers for the support console. Each recusa function returns an empty string when a
 * new value is accepted and the message to show when it is not. The other functions turn typed
 * text into the padded forms, captions and SQL fragments the console sends.
 */
#include "institution/console/ConsoleChecks.h"

#include "common/core/TextHelpers.h"

namespace zx {

QString ConsoleChecks::recusaLogin(const QString &novo, const QString &atual)
{
    // Length counts untrimmed characters, so 15 or more, padding spaces included, is rejected; 14
    // passes.
    if (novo.size() >= 15)
        return QStringLiteral("Login muito longo. Deverá ter no máximo 14 caracteres!!!");
    if (novo.trimmed().isEmpty())
        return QStringLiteral("Não é permitido login em branco!!!");
    // The comparison ignores surrounding spaces, so " ana " against "ana" counts as unchanged.
    if (novo.trimmed() == atual.trimmed())
        return QStringLiteral("O login não foi modificado!!!");
    return recusaMarcador(novo);
}

QString ConsoleChecks::recusaTexto(const QString &novo, const QString &atual,
    const QString &msgBranco, const QString &msgIgual)
{
    if (novo.trimmed().isEmpty())
        return msgBranco;
    if (novo.trimmed() == atual.trimmed())
        return msgIgual;
    return recusaMarcador(novo);
}

QString ConsoleChecks::recusaMarcador(const QString &valor)
{
    // The server would read the value as ending at the bracket and the rest as SQL.
    if (valor.contains(QLatin1Char(']')))
        return QStringLiteral("O caractere ] não é permitido!!!");
    return {};
}

int ConsoleChecks::inteiroOuUm(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    // Any text that is not a whole number, empty text included, becomes 1.
    return ok ? v : 1;
}

QString ConsoleChecks::recusaParcelas(const QString &resposta, int atual, int *nova)
{
    if (resposta.trimmed().isEmpty())
        return QStringLiteral("Não é permitido parcela em branco!!!");
    // Example: "x" becomes 1 through inteiroOuUm, so with a current value of 1 the answer is "not
    // modified", and with a current value of 3 it is accepted as 1.
    const int n = inteiroOuUm(resposta);
    if (n == atual)
        return QStringLiteral("A parcela não foi modificada!!!");
    // The accepted range is 1 to 12, and nova is written only on success.
    if (n > 12)
        return QStringLiteral("Quantidade de parcelas superior ao permitido!!!");
    // Zero or negative instalments would stop every sale of the merchant.
    if (n < 1)
        return QStringLiteral("Quantidade de parcelas inválida!!!");
    *nova = n;
    return {};
}

QString ConsoleChecks::rotuloArgumento(int tipo)
{
    switch (tipo) {
    case PorCartao:
        return QStringLiteral("Inf. o nº do Cartão:");
    case PorMatricula:
        return QStringLiteral("Informe a Matrícula:");
    default:
        return QStringLiteral("Informe o nº do CPF:");
    }
}

ConsoleChecks::Argumento ConsoleChecks::argumento(int tipo, const QString &texto)
{
    switch (tipo) {
    case PorCartao:
        return { QStringLiteral("C.NUMER_CARTA"),
            funcao::SoNumero(texto).rightJustified(10, QLatin1Char('0')) };
    case PorMatricula:
        return { QStringLiteral("FC.MATRI_FUNCI"), texto.trimmed() };
    default:
        return { QStringLiteral("C.CPF_FUNCI"), funcao::SoNumero(texto) };
    }
}

QString ConsoleChecks::autorizacao(const QString &texto)
{
    bool ok = false;
    qlonglong n = funcao::SoNumero(texto).toLongLong(&ok);
    if (!ok)
        n = 0;
    // Twelve digits with leading zeros: 1234 gives 000000001234, and a failed conversion gives
    // twelve zeros.
    return QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
}

QString ConsoleChecks::detalhesAutorizacao(const protocol::TRegist &r)
{
    const auto v = [&](const char *name) { return protocol::vlrRegByName(r, QLatin1String(name)); };
    // Lines end with carriage returns only.
    QString t = QStringLiteral("Dados da Autorização:\r");
    t += QStringLiteral("Cartão: ") + v("CARTA_VENDA") + u'\r';
    t += QStringLiteral("Usuário: ") + v("DESCR_FUNCI") + u'\r';
    t += QStringLiteral("Estabelecimento: ") + v("DESCR_PESSO") + u'\r';
    t += QStringLiteral("Data: ") + v("DATA_VENDA") + u'\r';
    t += QStringLiteral("Hora: ") + v("HORA_VENDA") + u'\r';
    t += QStringLiteral("Valor: ") + v("VALOR_VENDA") + u'\r';
    t += QStringLiteral("Qtde Parcelas: ") + v("PARCE_VENDA") + u'\r';
    // Any SITUA_VENDA other than C, empty included, reads as active, and only a COMD5_VENDA of 1
    // reads as with password.
    t += (v("SITUA_VENDA") == u"C" ? QStringLiteral("Situação: CANCELADA")
                                    : QStringLiteral("Situação: ATIVA"))
        + u'\r';
    t += (v("COMD5_VENDA") == u"1" ? QStringLiteral("Com Senha?: SIM")
                                    : QStringLiteral("Com Senha?: NÃO"))
        + u'\r';
    return t;
}

std::optional<QString> ConsoleChecks::banco(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // The accepted range is 1 to 999, padded to three digits, so 7 gives 007.
    if (!ok || n < 1 || n > 999)
        return std::nullopt;
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString ConsoleChecks::legendaSituacao(const QString &situacao)
{
    // The caption offers the opposite action: situation 1 gives Bloquear, anything else gives
    // Desbloquear, and textoStatus maps the caption back to the status it implies.
    return situacao == u"1" ? QStringLiteral("Bloquear") : QStringLiteral("Desbloquear");
}

QString ConsoleChecks::textoStatus(const QString &legenda)
{
    return legenda == u"Bloquear" ? QStringLiteral("Status: ATIVA")
                                  : QStringLiteral("Status: BLOQUEADA");
}

QString ConsoleChecks::literal(const QString &valor)
{
    QString v = valor;
    // Single quotes are doubled and the value is wrapped in quotes, so copo d'agua gives 'copo
    // d''agua'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace zx
