/*
 * Wraps each kv2 call of the service invoices in wc.operacao, which shows the wait text and gives
 * the reply text. getTxtNFe, setNF_RPS and getNfPdf run without a web user. getCodCPTFol, addRPS
 * and setRPSTx ask forma for one, receive it in their lambda and send its login and password
 * first. Those three hand an error reply to verificaUsuarioRejeitado and still return it.
 */
#include "food/ServiceInvoiceCalls.h"

#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx::food {

namespace {

const QString kv2 = QStringLiteral("kv2");

// Every call here shares the Internet connection failure message. Only the wait text and whether a
// web user is needed change from call to call.
FormaOperacao forma(const QString &aguarde, bool usuarioWeb = false)
{
    FormaOperacao f;
    f.aguarde = aguarde;
    f.falha = MsgConexao::Internet;
    f.usuarioWeb = usuarioWeb;
    return f;
}

} // namespace

// Splits on LF and drops a trailing CR, so CR LF and LF files give the same lines. A line of
// blanks is dropped, but the lines kept keep their spaces: "a\r\n\r\n b\n" gives "a\r\n b".
QString linhasRetorno(const QString &arquivo)
{
    QStringList out;
    for (const QString &linha : arquivo.split(QLatin1Char('\n'))) {
        QString l = linha;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.trimmed().isEmpty())
            out << l;
    }
    return out.join(QStringLiteral("\r\n"));
}

QString getTxtNFe(Twc &wc, const QString &inscMunic)
{
    return wc.operacao(forma(QStringLiteral("AGUARDE, buscando o arquivo das NFes")), QString(),
        [&] {
            return wc
                .chama(kv2, QStringLiteral("getTxtNFe"),
                    { protocol::recordListText({ "INSCR_MUNIC" }, { inscMunic }) })
                .toString();
        });
}

QString setNF_RPS(Twc &wc, const QString &arquivoRetorno)
{
    return wc.operacao(forma(QStringLiteral("AGUARDE, enviando o arquivo de retorno...")),
        QString(), [&] {
            // The first argument goes as an empty text, and the cleaned file travels as the
            // second.
            return wc
                .chama(kv2, QStringLiteral("setNF_RPS"),
                    { QString(), linhasRetorno(arquivoRetorno) })
                .toString();
        });
}

QString getNfPdf(Twc &wc, const QString &sqlWhere, const QString &inscMunic)
{
    return wc.operacao(forma(QStringLiteral("AGUARDE, buscando a NF-e...")), QString(), [&] {
        return wc
            .chama(kv2, QStringLiteral("getNfPdf"),
                { protocol::recordListText({ "SQL_WHERE", "INSCR_MUNIC" }, { sqlWhere, inscMunic }) })
            .toString();
    });
}

QString getCodCPTFol(Twc &wc, const QString &cnpjInsti, const QString &competencia)
{
    return wc.operacao(forma(QStringLiteral("AGUARDE, buscando na WEB..."), true), QString(),
        [&](const UsuarioWeb &u) {
            const QString reply = wc
                .chama(kv2, QStringLiteral("getCodCPTFol"),
                    { protocol::recordListText({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "COMPET" },
                        { u.login, u.senha, cnpjInsti, competencia.trimmed() }) })
                .toString();
            // The reply is returned even after verificaUsuarioRejeitado has seen it, so the caller
            // still gets the error text to show or test.
            if (Twc::contemErro(reply))
                wc.verificaUsuarioRejeitado(reply);
            return reply;
        });
}

QString addRPS(Twc &wc, const NovoRps &rps)
{
    return wc.operacao(forma(QStringLiteral("AGUARDE, enviando o RPS..."), true), QString(),
        [&](const UsuarioWeb &u) {
            // An invalid date is sent as an empty text and a valid one as dd/MM/yyyy. The other
            // fields go as the caller filled them in.
            const QString reply = wc
                .chama(kv2, QStringLiteral("addRPS"),
                    { protocol::recordListText({ "LOGIN_USER", "SENHA_USER", "CNPJ_TOMAD",
                                                   "VALOR_RPS", "DESCR_SERVI", "DATA_RPS",
                                                   "ALIQU_RPS" },
                        { u.login, u.senha, rps.cnpjTomador, rps.valor, rps.servico,
                            rps.data.isValid() ? rps.data.toString(QStringLiteral("dd/MM/yyyy"))
                                               : QString(),
                            rps.aliquota }) })
                .toString();
            if (Twc::contemErro(reply))
                wc.verificaUsuarioRejeitado(reply);
            return reply;
        });
}

QString setRPSTx(Twc &wc, const QString &chaveRps, const QString &aliquota)
{
    return wc.operacao(forma(QStringLiteral("AGUARDE, enviando a alíquota do RPS..."), true),
        QString(), [&](const UsuarioWeb &u) {
            // The RPS key and the rate are trimmed, and the password is sent as the web user holds
            // it.
            const QString reply = wc
                .chama(kv2, QStringLiteral("setRPSTx"),
                    { protocol::recordListText({ "LOGIN_USER", "SENHA_USER", "CHAVE_RPS", "ALIQU_RPS" },
                        { u.login, u.senha, chaveRps.trimmed(), aliquota.trimmed() }) })
                .toString();
            if (Twc::contemErro(reply))
                wc.verificaUsuarioRejeitado(reply);
            return reply;
        });
}

} // namespace zx::food
