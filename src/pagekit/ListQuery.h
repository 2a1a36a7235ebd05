#pragma once
// The first half of every list page: a request (SQL built with encrip(), or a report
// request to kv2), its reply read by the conventions all lists share, and the rows in
// a GridModel for a view and a report data file.
//
//   "ERRO ENCONTRADO:"    the reply (or its MENSA_RETOR) in an error box "ZENTrix";
//                         a reply mentioning "USUARIO" forgets the cached web user
//   no rows               "Nenhum registro foi retornado!!!"
//   not a record list     the connection message of the list
//   a raw "&" in values   kept through parsing as "e_e", shown and written as "&"
//
// The fetch is a plain function, so a test hands in a fake reply and no server is
// needed; sql() and service() are the real ones, through Twc.
#include "service/Twc.h"
#include "service/protocol/GridModel.h"

#include <functional>
#include <optional>

namespace zx {

// The reply text, or nothing when the call failed (its message has been shown) or the
// web-user prompt was cancelled.
using ListFetch = std::function<std::optional<QString>()>;

struct ListConventions {
    bool mensaRetor = false; // the error box shows MENSA_RETOR instead of the whole reply
    bool versao = false; // a report reply: the server version at its end goes to the
                         // version check first (dispAposCprVers)
    bool avisaVazio = true; // say "Nenhum registro foi retornado!!!"
    MsgConexao invalida = MsgConexao::Relatorio; // shown for a reply that is no record list
};

enum class ListOutcome {
    Rows, // the grid holds the rows
    Empty, // a valid reply without rows
    ServerError, // "ERRO ENCONTRADO:"
    Failed, // the call failed, was cancelled, or the reply was no record list
};

class ListQuery {
public:
    static inline const QString kNenhumRegistro
        = QStringLiteral("Nenhum registro foi retornado!!!");

    ListQuery(Twc &wc, ListFetch fetch);

    // A query on kv3 (getDSXML) with the day's identifier; the connection message is
    // shown by the call. A non-empty wait text shows the wait window around it.
    static ListFetch sql(Twc &wc, const QString &sql, const QString &aguarde = {});
    // A dedicated operation (a kv2 report request, ...) run inside Twc::operacao.
    static ListFetch service(
        Twc &wc, const FormaOperacao &forma, std::function<QString(const UsuarioWeb &)> body);
    // A reply given as it is (tests, replies already at hand).
    static ListFetch fixed(std::optional<QString> reply);

    // Fetches, applies the conventions and fills the grid (its rows replaced; a grid
    // without columns gets one per reply field). The grid is untouched unless rows came.
    ListOutcome run(protocol::GridModel &grid, const ListConventions &c = {});

    QString reply() const { return m_reply; } // as received, after the version was cut
    QString error() const { return m_error; } // why a reply was no record list

private:
    Twc &m_wc;
    ListFetch m_fetch;
    QString m_reply;
    QString m_error;
};

} // namespace zx
