/*
 * Builds the kv1 card requests for a sale, a reversal and a balance as one-record lists and sends
 * them through the service client. Each get function formats its request with the client's
 * cnpjEstac. It then gives the service, operation and identity to chamaCartao, which runs the call
 * inside Twc::operacao with the Internet connection message for failures. The answer is kept only
 * when it parses as exactly one record. The output string is cleared before every call.
 */
#include "merchant/TwcCartao.h"

#include "platform/Platform.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx {

namespace {

// Only a reply that is one record counts.
QString umRegistro(const QString &reply)
{
    // The parse gives an optional count. The reply passes only when that count is positive and the
    // table holds exactly one row, so a two-record list or an unparsable reply becomes an empty
    // string.
    protocol::TblTemp t;
    const std::optional<int> n = protocol::setTblTempXMLSt(reply, t);
    return n && *n > 0 && t.size() == 1 ? reply : QString();
}

// The merchant operations carry the identity the caller gives, hashed by the caller.
bool chamaCartao(Twc &wc, QString &retorno, const QString &servico, const QString &operacao,
                 const QString &identidade, const QString &pedido)
{
    retorno.clear();
    // An answer that is not one record comes back from the lambda as an empty string, not as no
    // value, so the function still returns true with retorno empty.
    const std::optional<QString> r =
        wc.operacao(FormaOperacao{.falha = MsgConexao::Internet}, std::optional<QString>(),
                    [&]() -> std::optional<QString> {
                        return umRegistro(
                            wc.chama(servico, operacao, {pedido}, identidade).toString());
                    });
    // When operacao gives no value the function returns false, and retorno stays cleared from the
    // start.
    if (!r)
        return false;
    retorno = *r;
    return true;
}

// Today's date from the platform clock, in the dd/MM/yyyy form the sale request carries.
QString dataHoje() { return Platform::clock().today().toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Column names and values pair by position. The card is trimmed and the amount is formatted to two
// decimals by Money::format.
QString montaVenda(const QString &senha, const QString &, int parcelas, const Money &valor,
                   const QString &cartao, const QString &cnpj, const QString &data)
{
    return protocol::recordListText(
        {QStringLiteral("NUMER_CARTA"), QStringLiteral("SEMD5_FUNCI"), QStringLiteral("VALOR_VENDA"),
         QStringLiteral("PARCE_VENDA"), QStringLiteral("CNPJ_FORNE"), QStringLiteral("DATA_VENDA")},
        {cartao.trimmed(), senha, valor.format(2, true), QString::number(parcelas), cnpj, data});
}

QString montaExtorno(const QString &autorizacao, const QString &usuario, const QString &cnpj,
                     const TParamVend &venda)
{
    QStringList campos{QStringLiteral("AUTOR_VENDA"), QStringLiteral("USER_CANCE"),
                       QStringLiteral("CNPJ_FORNE")};
    QStringList valores{autorizacao.trimmed(), usuario, cnpj};
    // With an authorization number only three fields go. When it is blank after trimming, the
    // sale's trimmed card, date and amount are appended, giving six fields.
    if (autorizacao.trimmed().isEmpty()) {
        campos << QStringLiteral("CARTA_VENDA") << QStringLiteral("DATA_VENDA")
               << QStringLiteral("VALOR_VENDA");
        valores << venda.cartao.trimmed() << venda.data.trimmed() << venda.valor.trimmed();
    }
    return protocol::recordListText(campos, valores);
}

QString montaSaldo(const QString &cartao, const QString &senha, const QString &cnpj)
{
    return protocol::recordListText(
        {QStringLiteral("NUMER_CARTA"), QStringLiteral("SEMD5_FUNCI"), QStringLiteral("CNPJ_FORNE")},
        {cartao.trimmed(), senha, cnpj});
}

bool getVenda(Twc &wc, const QString &identidade, const QString &senha, QString &retorno,
              const QString &tipo, int parcelas, const Money &valor, const QString &cartao,
              const QDate &data)
{
    // A default (invalid) date means today; otherwise the given date is written as dd/MM/yyyy.
    const QString dia = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : dataHoje();
    const QString pedido = montaVenda(senha, tipo, parcelas, valor, cartao, wc.cnpjEstac, dia);
    return chamaCartao(wc, retorno, QStringLiteral("kv1"), QStringLiteral("getAutoriz"), identidade,
                       pedido);
}

bool getExtorno(Twc &wc, const QString &identidade, const QString &usuario, QString &retorno,
                const QString &autorizacao, const TParamVend &venda)
{
    const QString pedido = montaExtorno(autorizacao, usuario, wc.cnpjEstac, venda);
    return chamaCartao(wc, retorno, QStringLiteral("kv1"), QStringLiteral("CancAutoriz"), identidade,
                       pedido);
}

bool getSaldo(Twc &wc, const QString &identidade, const QString &senha, QString &retorno,
              bool fidelidade, const QString &cartao)
{
    const QString pedido = montaSaldo(cartao, senha, wc.cnpjEstac);
    // The loyalty balance differs only in the service name, kv1_F instead of kv1; the request is
    // the same.
    return chamaCartao(wc, retorno, fidelidade ? QStringLiteral("kv1_F") : QStringLiteral("kv1"),
                       QStringLiteral("getResCart"), identidade, pedido);
}

} // namespace zx
