/*
 * Runs the card maintenance operations through the service client. Each one builds its request
 * with manutencaoCartao, runs it inside Twc::operacao with a FormaOperacao (wait text, failure
 * message, whether the web user is needed and whether a cached one may be reused), and returns the
 * server's reply text. Operations that use the web user upper-case the reply and, when it mentions
 * "USUARIO", clear the cached login so the next operation prompts again. Callers that need the
 * outcome read wc.ultimaFalha() or wc.ultimaCancelada() right after the operation. getAltStatCart
 * can chain into incCartoes to send a card request once the status change has gone through.
 */
#include "institution/CardMaintenanceCalls.h"

#include "institution/CardMaintenance.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/Twc.h"

namespace zx::chamadasCartao {

namespace {

// Wait text shared by every operation built with comUsuario.
const QString kEnviando = QStringLiteral("AGUARDE, enviando para a Web...");

// Form for operations that need the web user. With reusar true a login already typed in is used
// again; altIdUser passes false so it is always asked for.
FormaOperacao comUsuario(bool reusar = true)
{
    return FormaOperacao{.aguarde = kEnviando, .falha = MsgConexao::PaginaInternet,
                         .usuarioWeb = true, .reusarUsuario = reusar};
}

// A refusal that names the user makes the next operation ask again.
void esqueceSeRecusado(Twc &wc, const QString &resposta)
{
    // Upper-casing first makes the match case-insensitive, so "Usuario inválido" and "USUARIO"
    // both clear the login.
    if (resposta.toUpper().contains(QStringLiteral("USUARIO")))
        wc.limpaLoginWeb();
}

} // namespace

QString getAltStatCart(Twc &wc, const QString &cartao, const QString &status, bool demissao,
                       const QString &pedidoCartoes, const QString &tipoCartao)
{
    const QString r = wc.operacao(comUsuario(), QString(), [&](const UsuarioWeb &u) {
        const QString pedido = manutencaoCartao::pedidoStatus(u.login, u.senha, wc.cnpjEstac,
                                                              cartao, status, demissao);
        return wc.chama(QStringLiteral("kv3"), QStringLiteral("altStatCart"), {pedido}).toString();
    });
    // Read before esqueceSeRecusado touches wc, so it reports the status operation itself.
    const bool cancelada = wc.ultimaCancelada();
    esqueceSeRecusado(wc, r);
    // The chained request runs with no wait text and shows its reply box (aguarde false,
    // mostraResposta true).
    if (!pedidoCartoes.isEmpty() && !cancelada && !r.toUpper().contains(QStringLiteral("USUARIO")))
        incCartoes(wc, pedidoCartoes, tipoCartao, false, true);
    return r;
}

bool incCartoes(Twc &wc, const QString &lista, const QString &tipoCartao, bool aguarde,
                bool mostraResposta)
{
    // When the reply is not shown, a failure is silent too (MsgConexao::Nenhuma), and the caller
    // learns of it only from the return value.
    FormaOperacao forma{.falha = mostraResposta ? MsgConexao::Internet : MsgConexao::Nenhuma};
    if (aguarde)
        forma.aguarde = QStringLiteral("AGUARDE, enviando (o)s cartão(ões)");
    // No web user here: the lambda takes no UsuarioWeb, and the station CNPJ, the list, the card
    // type and false are sent as they are.
    const QString r = wc.operacao(forma, QString(), [&] {
        return wc.chama(QStringLiteral("kv3"), QStringLiteral("incFuncXML"),
                        {wc.cnpjEstac, lista, tipoCartao, false})
            .toString();
    });
    // A failed call returns before the reply box, so no empty box is shown after the failure
    // message.
    if (wc.ultimaFalha())
        return false;
    if (mostraResposta)
        Platform::dialogs().message(kCaption, r, MsgIcon::None, MsgButton::Ok);
    // Even when the reply was shown, success is decided by Twc::contemErro on the reply text.
    return !Twc::contemErro(r);
}

std::optional<int> getUltMatric(Twc &wc, const QString &aguarde)
{
    return wc.operacao(FormaOperacao{.aguarde = aguarde, .falha = MsgConexao::Internet},
                       std::optional<int>(), [&] {
                           return std::optional<int>(
                               wc.chama(QStringLiteral("servico"), QStringLiteral("getUltMatr"),
                                        {wc.cnpjEstac})
                                   .toInt());
                       });
}

QString getAltBasCart(Twc &wc, const QString &tipo, const QString &cpf, const QString &anterior,
                      const QString &atual)
{
    QString operacao;
    // The kind is mapped before the operation, so an unknown kind returns empty without prompting
    // for the user or calling the server.
    if (tipo == u"ADF")
        operacao = QStringLiteral("altDepFunc");
    else if (tipo == u"ALC")
        operacao = QStringLiteral("altLimitFunc");
    else if (tipo == u"AJC")
        operacao = QStringLiteral("altAjuCust");
    else
        return {};
    const QString r = wc.operacao(comUsuario(), QString(), [&](const UsuarioWeb &u) {
        // pedidoValor takes the new value before the old one, the reverse of this function's
        // parameter order.
        const QString pedido = manutencaoCartao::pedidoValor(u.login, u.senha, wc.cnpjEstac,
                                                             cpf, atual, anterior);
        return wc.chama(QStringLiteral("kv3"), operacao, {pedido}).toString();
    });
    esqueceSeRecusado(wc, r);
    return r;
}

QString getAntParcCart(Twc &wc, const QString &cartao)
{
    const QString r = wc.operacao(comUsuario(), QString(), [&](const UsuarioWeb &u) {
        const QString pedido = manutencaoCartao::pedidoCartao(u.login, u.senha, wc.cnpjEstac, cartao);
        return wc.chama(QStringLiteral("kv3"), QStringLiteral("getAntParcFut"), {pedido}).toString();
    });
    esqueceSeRecusado(wc, r);
    return r;
}

void ajustAcumCart(Twc &wc, const QString &cartao, const QString &cpf)
{
    // No web user is asked for. The card and the CPF are sent as digits only, followed by the
    // station CNPJ.
    const QString r = wc.operacao(
        FormaOperacao{.aguarde = QStringLiteral("AGUARDE, atualizando o cartão..."),
                      .falha = MsgConexao::Internet},
        QString(), [&] {
            return wc.chama(QStringLiteral("kv3"), QStringLiteral("ajustAcum"),
                            {funcao::SoNumero(cartao), funcao::SoNumero(cpf), wc.cnpjEstac})
                .toString();
        });
    // On failure the connection message has already been shown through the form, so only a real
    // reply is displayed.
    if (!wc.ultimaFalha())
        Platform::dialogs().message(kCaption, r, MsgIcon::None, MsgButton::Ok);
}

bool altIdUser(Twc &wc, const QString &listaSenhas)
{
    const QString r = wc.operacao(comUsuario(false), QString(), [&](const UsuarioWeb &u) {
        const QString remet = manutencaoCartao::remetente(u.login, u.senha, wc.cnpjEstac);
        return wc.chama(QStringLiteral("kv3"), QStringLiteral("altIdUser"), {remet, listaSenhas})
            .toString();
    });
    // A failed call or a cancelled prompt returns false without showing the reply.
    if (wc.ultimaFalha() || wc.ultimaCancelada())
        return false;
    const bool usuario = r.toUpper().contains(QStringLiteral("USUARIO"));
    if (usuario)
        wc.limpaLoginWeb();
    // "SUCESSO" is matched case-sensitively, unlike "USUARIO". A reply holding both counts as a
    // refusal: for example, "SUCESSO ... usuario" clears the login, is shown, and gives false.
    if (r.contains(QStringLiteral("SUCESSO")) && !usuario)
        return true;
    Platform::dialogs().message(kCaption, r, MsgIcon::None, MsgButton::Ok);
    return false;
}

} // namespace zx::chamadasCartao
