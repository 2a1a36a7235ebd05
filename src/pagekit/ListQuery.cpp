/*
 * Runs one list request and turns its reply into grid rows. The fetch is a function made by sql,
 * service or fixed. run calls it, checks the server error text, optionally passes the reply
 * through the version check, and rejects an empty reply. It parses the rest into a temporary grid
 * and copies those rows into the caller's grid only when parsing filled it.
 */
#include "pagekit/ListQuery.h"

#include "common/Messages.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

namespace zx {

ListQuery::ListQuery(Twc &wc, ListFetch fetch)
    : m_wc(wc)
    , m_fetch(std::move(fetch))
{
}

ListFetch ListQuery::sql(Twc &wc, const QString &sql, const QString &aguarde)
{
    // wc is captured by reference, so the Twc must outlive the fetch; the SQL and wait text are
    // copied. The wait window is closed before the failure check, so a failure does not leave it
    // open.
    return [&wc, sql, aguarde]() -> std::optional<QString> {
        if (!aguarde.isEmpty())
            mostraAguarde(aguarde, wc.corAguarde);
        const QString reply = wc.getDSXML(wc.getIDWeb(), sql, true);
        if (!aguarde.isEmpty())
            fechaAguarde();
        if (wc.ultimaFalha())
            return std::nullopt;
        return reply;
    };
}

ListFetch ListQuery::service(
    Twc &wc, const FormaOperacao &forma, std::function<QString(const UsuarioWeb &)> body)
{
    return [&wc, forma, body = std::move(body)]() -> std::optional<QString> {
        const QString reply = wc.operacao(forma, QString(), body);
        // A cancelled web-user prompt is treated like a failed call: no reply.
        if (wc.ultimaFalha() || wc.ultimaCancelada())
            return std::nullopt;
        return reply;
    };
}

ListFetch ListQuery::fixed(std::optional<QString> reply)
{
    return [reply] { return reply; };
}

ListOutcome ListQuery::run(protocol::GridModel &grid, const ListConventions &c)
{
    // Both are cleared first, so after a failed fetch reply() and error() are empty rather than
    // left from the previous run.
    m_reply.clear();
    m_error.clear();
    const std::optional<QString> fetched = m_fetch ? m_fetch() : std::nullopt;
    if (!fetched)
        return ListOutcome::Failed;
    m_reply = *fetched;
    if (m_wc.trataErroServidor(m_reply, c.mensaRetor))
        return ListOutcome::ServerError;
    if (c.versao) {
        QString versWEB;
        // The reply goes to the version check by reference before the emptiness test, so what it
        // leaves is what gets tested and parsed. versWEB is not used afterwards.
        m_wc.dispAposCprVers(m_reply, versWEB);
    }
    if (m_reply.trimmed().isEmpty()) {
        if (c.avisaVazio)
            Platform::dialogs().message(kCaption, kNenhumRegistro, MsgIcon::Warning);
        return ListOutcome::Empty;
    }
    // Values may carry a raw "&": parse with "e_e" in its place (already so after
    // getDSXML) and give the rows their "&" back.
    protocol::GridModel rows;
    // Parsing goes into a separate model so that an invalid or empty reply leaves grid as it was.
    // The temporary model is given the grid's captions.
    rows.setCaptions(grid.captions());
    switch (protocol::montXMLListV(protocol::escapeAmpersands(m_reply), rows, true, &m_error)) {
    case protocol::FillResult::Invalid:
        mostraMsgConexao(c.invalida);
        return ListOutcome::Failed;
    case protocol::FillResult::Empty:
        if (c.avisaVazio)
            Platform::dialogs().message(kCaption, kNenhumRegistro, MsgIcon::Warning);
        return ListOutcome::Empty;
    case protocol::FillResult::Filled:
        break;
    }
    grid.clearRows();
    // A grid that already has columns keeps them; only a column-less grid takes the parsed
    // captions.
    if (grid.columnCount() == 0)
        grid.setCaptions(rows.captions());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells = rows.row(r);
        for (QString &v : cells)
            v = protocol::restoreAmpersands(v);
        grid.addRow(cells);
    }
    return ListOutcome::Rows;
}

} // namespace zx
