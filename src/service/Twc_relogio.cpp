// The connectivity probe, the server clock and the version marker of report replies.
#include "service/Twc.h"

#include "common/Messages.h"
#include "platform/Platform.h"
#include "service/VersaoPrograma.h"
#include "service/protocol/RecordList.h"

namespace zx {

namespace {
// The marker that compVersAtt looks for in a reply.
const QString kMarcaVersao = QStringLiteral("VERSA_EXECU=");

// The clock reply's row; a reply that is not a record list fails the call.
std::optional<protocol::TRegist> linhaRelogio(const QString &reply)
{
    QString why;
    std::optional<protocol::TRegist> row = protocol::montRegUnicoXML(reply, &why);
    // A reply that gives no row but leaves why empty returns nullopt without throwing, so operacao
    // records no failure.
    if (!row && !why.isEmpty())
        throw ServiceError(ServiceError::Kind::Reply, why);
    return row;
}
} // namespace

// With mostra false, no wait window and no message are shown, and a failure silently gives
// kMsgConexaoPagina as the result.
QString Twc::getConWS(bool mostra)
{
    FormaOperacao forma;
    if (mostra) {
        forma.aguarde = QStringLiteral("Testando a situação da conexão...");
        forma.falha = MsgConexao::PaginaInternet;
    }
    const QString resposta = operacao(forma, kMsgConexaoPagina,
        [&] { return chama(QStringLiteral("kv1"), QStringLiteral("getResp"), {}).toString(); });
    // The probe's reply is shown in a plain box only when the call succeeded.
    if (mostra && !m_ultimaFalha)
        Platform::dialogs().message(kCaption, resposta, MsgIcon::None, MsgButton::Ok);
    return resposta;
}

std::optional<protocol::TRegist> Twc::relogioWEB(QString &versao)
{
    // On failure the PaginaInternet message is shown by operacao, and versao is left untouched.
    std::optional<protocol::TRegist> row
        = operacao(FormaOperacao { .falha = MsgConexao::PaginaInternet },
            std::optional<protocol::TRegist>(), [&] {
                return linhaRelogio(
                    chama(QStringLiteral("kv3"), QStringLiteral("getDatHor"), {}).toString());
            });
    if (row)
        versao = protocol::vlrRegByName(*row, QStringLiteral("VERSAO"));
    return row;
}

QDate Twc::getDatWEB(QString &versao)
{
    const std::optional<protocol::TRegist> row = relogioWEB(versao);
    if (!row)
        return {};
    // Only the dd/MM/yyyy form parses; anything else gives an invalid QDate, as does a missing
    // row.
    return QDate::fromString(protocol::vlrRegByName(*row, QStringLiteral("DATA")).trimmed(),
        QStringLiteral("dd/MM/yyyy"));
}

QTime Twc::getHoraWEB(QString &versao)
{
    const std::optional<protocol::TRegist> row = relogioWEB(versao);
    if (!row)
        return {};
    const QString hora = protocol::vlrRegByName(*row, QStringLiteral("HORA")).trimmed();
    // Seconds are optional: "14:05" fails the first format and passes the second.
    QTime t = QTime::fromString(hora, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(hora, QStringLiteral("HH:mm"));
    return t;
}

bool Twc::compVersAtt(QString &retorno, QString &versWEB) const
{
    const qsizetype at = retorno.indexOf(kMarcaVersao);
    if (at < 0)
        return false;
    // Takes at most ten characters after the marker, then cuts the reply at the marker. For
    // example, "abcVERSA_EXECU=1.2.3" leaves retorno as "abc" and versWEB as "1.2.3".
    versWEB = retorno.mid(at + kMarcaVersao.size(), 10);
    retorno.truncate(at);
    // With no local version the reply is still truncated, but no difference is reported.
    if (versLocal.isEmpty())
        return false;
    return versaoMaisNova(versWEB, versLocal);
}

void Twc::dispAposCprVers(QString &retorno, QString &versWEB)
{
    // The handler receives difer by reference and may change it, the reply or the version.
    bool difer = compVersAtt(retorno, versWEB);
    if (AposCprVers)
        AposCprVers(*this, retorno, difer, versWEB);
}

} // namespace zx
