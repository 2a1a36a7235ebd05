/*
 * Carries out one card sale against the local journal and the server. It sets this station's
 * in-flight mark, writes the pending row and sends the request through getVenda. It then clears
 * the mark and sorts the single reply record into duplicate, refused or authorized, updating the
 * journal row to match. Any failure before the request leaves the outcome NaoEnviada. A missing or
 * unusable reply leaves the row pending.
 */
#include "merchant/SaleFlow.h"

#include "merchant/CardText.h"
#include "merchant/SaleJournal.h"
#include "merchant/TwcCartao.h"

#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx {

// setTblTempXMLSt parses the reply. Only its first record is used; an empty reply skips the parse.
std::optional<protocol::TRegist> registroDaResposta(const QString &reply)
{
    if (reply.trimmed().isEmpty())
        return std::nullopt;
    protocol::TblTemp t;
    const std::optional<int> n = protocol::setTblTempXMLSt(reply, t);
    if (!n || t.isEmpty())
        return std::nullopt;
    return t.first();
}

namespace {

using diario::Situacao;

QString campo(const protocol::TRegist &r, const char *nome)
{
    return protocol::vlrRegByName(r, QLatin1String(nome));
}

// An authorization: the reply copied into the journal, the memo block, the receipt.
void registraAutorizada(TDM &dm, qint64 solic, const protocol::TRegist &reg, const PedidoVenda &p,
                        DesfechoVenda &d)
{
    // The outcome says authorized even when storing fails, and erroLocal then tells the page that
    // the journal is behind the server.
    d.tipo = DesfechoVenda::Tipo::Autorizada;
    // The row is marked authorized only after the reply's fields were written.
    bool gravou = diario::gravaRetornoVenda(dm, solic, reg) && diario::situacao(dm, solic, Situacao::Autorizada);
    const std::optional<TParamVend> linha = diario::venda(dm, solic);
    const auto func = diario::funcionario(dm, campo(reg, "CNPJ_INSTI"), campo(reg, "MATRI_FUNCI"));
    gravou = gravou && linha && func;
    if (!gravou) {
        d.erroLocal = true;
        return;
    }
    // The receipt is found by authorization number. Without it, the memo takes the date from the
    // journal row and leaves the hour blank.
    d.recibo = diario::vendaParaRecibo(dm, d.autorizacao);
    const std::optional<ReceiptSale> &r = d.recibo;
    d.memo << cartao::linhasAutorizada({d.autorizacao, func->first, func->second, linha->cartao,
                                        r ? r->dataTexto() : linha->data, r ? r->hora : QString(),
                                        linha->valor});
    // Only cards used with a typed password join the known-card list.
    if (!p.senha.isEmpty())
        diario::adicionaCartaoConhecido(dm, p.cartao);
}

} // namespace

DesfechoVenda efetuaVenda(TDM &dm, Twc &wc, const PedidoVenda &p)
{
    DesfechoVenda d;
    // The date and time come from one QDateTime, so the journal row and the request agree.
    const diario::NovaVenda nova{p.cartao, p.quando.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 p.quando.time().toString(QStringLiteral("HH:mm:ss")), p.valor.format(2, true),
                                 p.tipo, p.parcelas};
    // The mark goes first: another station's pending-sale check must never see this
    // row pending without it. It is not flushed (it means something only while this
    // station runs); the row is, with its number, in one flush, and only then does the
    // request go out.
    if (!diario::marcaEmVoo(dm, nova.cartao, nova.data, nova.valor))
        return d;
    // A number of zero or less means the row was not written; the mark is cleared so other
    // stations do not see a sale that was never sent.
    const qint64 solic = diario::gravaPendente(dm, nova);
    if (solic <= 0) {
        diario::limpaMarca(dm);
        return d;
    }

    QString resposta;
    const bool enviada = getVenda(wc, wc.getIDWebMD5(), p.senha, resposta, p.tipo, p.parcelas, p.valor,
                                  nova.cartao, p.quando.date());
    const std::optional<protocol::TRegist> reg = registroDaResposta(resposta);
    // The mark is cleared as soon as a reply is read, whatever it says.
    diario::limpaMarca(dm);
    // From here, any early return leaves the journal row pending for the next pending-sale check.
    d.tipo = DesfechoVenda::Tipo::SemResposta;
    if (!reg)
        return d;

    QString msg = campo(*reg, "MENSA_RETOR");
    // A duplicate is recognized even when getVenda reported failure, because the server's record
    // is already there.
    if (msg.contains(QLatin1String("ID001"))) {
        d.tipo = DesfechoVenda::Tipo::Duplicada;
        d.erroLocal = !diario::situacao(dm, solic, Situacao::Recusada);
        d.memo << cartao::linhasDuplicada(msg, campo(*reg, "AUTOR_VENDA"));
        return d;
    }
    if (msg.trimmed().isEmpty() || !enviada)
        return d;
    // Codes of the ID00 family lose their first five characters, so mensagem and the memo show
    // only the text.
    if (msg.contains(QLatin1String("ID00")))
        msg = msg.mid(5);
    d.mensagem = msg;
    d.autorizacao = campo(*reg, "AUTOR_VENDA");
    d.memo << QStringLiteral("Mensagem de Retorno: ") + msg << QString();
    // A positive authorization number means authorized; a blank or all-zero one means refused.
    if (cartao::numeroPositivo(d.autorizacao)) {
        registraAutorizada(dm, solic, *reg, p, d);
    } else {
        d.tipo = DesfechoVenda::Tipo::Recusada;
        d.erroLocal = !diario::situacao(dm, solic, Situacao::Recusada);
    }
    return d;
}

} // namespace zx
