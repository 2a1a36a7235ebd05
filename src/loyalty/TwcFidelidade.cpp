/*
 * Wraps the loyalty calls made to the web service. Each call goes through Twc with a FormaOperacao
 * that sets the wait text, the failure message and the web user handling. The invoice report
 * builds its request text from the web user's credentials and feeds the returned list into a
 * ListReport. The modality query reads one row and turns its two columns into flags.
 */
#include "loyalty/TwcFidelidade.h"

#include "loyalty/FaturasCreditadas.h"

#include "common/core/TextHelpers.h"
#include "pagekit/ListReport.h"
#include "service/SqlText.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx::chamadasFidelidade {

QString getTrvGrp(Twc &wc, const QString &cartao)
{
    FormaOperacao f;
    f.falha = MsgConexao::Internet;
    // There is no wait text, a failure shows the internet connection message, and the string the
    // service returns is passed back as it is. The card number is copied into the lambda.
    return wc.operacao(f, QString(), [&wc, cartao] {
        return wc.chama(QStringLiteral("kv3_F"), QStringLiteral("getIndicDiret"), { cartao })
            .toString();
    });
}

QString pedidoFatFidelid(const UsuarioWeb &u, const QString &cnpjEstac, const QDate &inicio,
    const QDate &fim)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Only the login is trimmed; the password goes exactly as typed. The CNPJ keeps only its
    // digits, and both dates are written as day/month/year.
    return protocol::recordListText(
        { "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "DATA1", "DATA2" },
        { u.login.trimmed(), u.senha, funcao::SoNumero(cnpjEstac).trimmed(),
            inicio.toString(formato), fim.toString(formato) });
}

QString getFatFidelid(Twc &wc, const QString &nomeEstab, const QDate &inicio, const QDate &fim)
{
    FormaOperacao f;
    f.aguarde = QStringLiteral("AGUARDE, buscando na WEB...");
    f.falha = MsgConexao::Relatorio;
    f.usuarioWeb = true;
    f.reusarUsuario = true;
    // The CNPJ is copied before the call, so the lambda does not depend on wc.cnpjEstac later. It
    // then uses the web user, reusing one already given.
    const QString cnpj = wc.cnpjEstac;
    ListQuery consulta(wc, ListQuery::service(wc, f, [&wc, cnpj, inicio, fim](const UsuarioWeb &u) {
        return wc.chama(QStringLiteral("kv2"), QStringLiteral("getFatFidelid"),
                     { pedidoFatFidelid(u, cnpj, inicio, fim) })
            .toString();
    }));
    ListReport rel(faturasCreditadas::rptFatFidel(), faturasCreditadas::mapa());
    rel.setLabel(QStringLiteral("lblEstabel6"), nomeEstab);
    rel.setLabel(QStringLiteral("lblPeriodo6"), faturasCreditadas::periodo(inicio, fim));
    protocol::GridModel grid;
    ListConventions c;
    c.versao = true;
    // The result of imprime() is returned, with versao set in the list conventions.
    return rel.imprime(consulta, grid, c);
}

std::optional<ModalidadesFidelidade> consultaModalidades(Twc &wc, const QString &cnpj)
{
    // The row is looked up by the digits-only CNPJ, wrapped by encrip.
    const auto linha = wc.getRegUnicoXML(wc.getIDWeb(),
        QStringLiteral("select CREDI_FIEL, DESCO_FIEL from KV_FORNEFIEL where CNPJ_FIEL = ")
            + encrip(funcao::SoNumero(cnpj)));
    // Without a row, a failed call gives nullopt. When the call worked but found no row, the
    // result is a default-constructed ModalidadesFidelidade.
    if (!linha)
        return wc.ultimaFalha() ? std::nullopt : std::optional(ModalidadesFidelidade {});
    // Each flag comes from its column through modalidadeLigada.
    return ModalidadesFidelidade { modalidadeLigada(protocol::vlrRegByName(*linha, QStringLiteral("CREDI_FIEL"))),
        modalidadeLigada(protocol::vlrRegByName(*linha, QStringLiteral("DESCO_FIEL"))) };
}

} // namespace zx::chamadasFidelidade
