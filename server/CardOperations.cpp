/*
 * Serves getResCart, getAutoriz and CancAutoriz under both kv1 and kv1_F. kv1_F only sets a flag
 * passed to authorize and balance. handle reads the first row of the request's record list and
 * refuses a rejected identity or an unreadable request with a reply shaped for that operation.
 * Otherwise it calls the card service, or the sale writer for authorizations when one is set. The
 * reply's MENSA_RETOR then becomes the result's detail.
 */
#include "CardOperations.h"

#include "ReplyText.h"
#include "SaleWriter.h"
#include "service/protocol/RecordList.h"

namespace zx::server {

namespace {

// nullopt both when parsing fails and when the list has no rows.
std::optional<protocol::TRegist> firstRow(const QString &text)
{
    protocol::TblTemp rows;
    if (!protocol::setTblTempXMLSt(text, rows) || rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace

QList<ServiceHandler::OperationKey> CardOperations::operations() const
{
    QList<OperationKey> ops;
    for (const char *service : { "kv1", "kv1_F" })
        for (const char *op : { "getResCart", "getAutoriz", "CancAutoriz" })
            ops.append({ QLatin1String(service), QLatin1String(op) });
    return ops;
}

OperationResult CardOperations::handle(const OperationCall &call)
{
    OperationResult r;
    const QString name = call.name();
    // getResCart carries its request in prmSaldo; the other two use prmAutor.
    const auto row = firstRow(call.text(name == u"getResCart" ? "prmSaldo" : "prmAutor"));
    QString refusal;
    // A refused identity takes precedence over an invalid request, so the request is not checked
    // first.
    if (!call.identityOk)
        refusal = kIdentityRefused;
    else if (!row)
        refusal = QStringLiteral("REQUISICAO INVALIDA");
    if (!refusal.isEmpty()) {
        r.detail = QStringLiteral("refused: ") + refusal;
        // Each refusal keeps its operation's usual fields. getAutoriz gets authorization number
        // "0", CancAutoriz an empty one, and getResCart also puts the text in LIMIT_FUNCI.
        if (name == u"getAutoriz")
            r.value = recordReply({ { "MENSA_RETOR", refusal }, { "AUTOR_VENDA", "0" } });
        else if (name == u"getResCart")
            r.value = recordReply(
                { { "SITUA_CARTA", "" }, { "LIMIT_FUNCI", refusal }, { "MENSA_RETOR", refusal } });
        else
            r.value = recordReply({ { "MENSA_RETOR", refusal }, { "AUTOR_VENDA", "" } });
        return r;
    }
    if (name == u"getAutoriz")
        r.value = m_sales ? m_sales->authorize(*row, call.service() == u"kv1_F", call.now)
                          : m_cards.authorize(*row, call.service() == u"kv1_F", call.now);
    else if (name == u"CancAutoriz")
        r.value = m_cards.reverse(*row);
    else
        r.value = m_cards.balance(*row, call.service() == u"kv1_F");
    // A reply that is not a record list leaves detail as it was.
    if (const auto reply = firstRow(r.value.toString()))
        r.detail = protocol::vlrRegByName(*reply, QStringLiteral("MENSA_RETOR"));
    return r;
}

} // namespace zx::server
