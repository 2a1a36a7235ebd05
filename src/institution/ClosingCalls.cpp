/*
 * Builds the getAutUserPer request and runs the two closing service calls through Twc::operacao.
 * Neither call asks for the web user.
 */
#include "institution/ClosingCalls.h"

#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx::closing {

QString fcPerRequest(const QString &cnpjEstac, const QString &saleKind, const QString &cpf,
    const QString &competence)
{
    // The CPF and the competence are trimmed; the CNPJ and the sale kind go in as given. Values
    // follow the column order.
    return protocol::recordListText({ "CNPJ_INSTI", "CPF_FUNCI", "TIPO_VENDA", "COMPET" },
        { cnpjEstac, cpf.trimmed(), saleKind, competence.trimmed() });
}

QString getXMLFcPer(Twc &wc, const QString &saleKind, const QString &cpf, const QString &competence)
{
    FormaOperacao forma;
    forma.falha = MsgConexao::Relatorio;
    // The empty QString passed here is what comes back when the call fails.
    return wc.operacao(forma, QString(), [&] {
        return wc
            .chama(QStringLiteral("kv2"), QStringLiteral("getAutUserPer"),
                { fcPerRequest(wc.cnpjEstac, saleKind, cpf, competence) })
            .toString();
    });
}

bool acionFechDiar(Twc &wc)
{
    FormaOperacao forma;
    forma.falha = MsgConexao::Internet;
    // The reply is discarded: any completed call gives true, and only a failure gives false.
    return wc.operacao(forma, false, [&] {
        wc.chama(QStringLiteral("servico"), QStringLiteral("dispFechDiar"), {});
        return true;
    });
}

} // namespace zx::closing
