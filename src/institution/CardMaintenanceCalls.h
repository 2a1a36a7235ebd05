#pragma once
// The card maintenance operations of the service client on kv3: status change, card
// data (dependant, limit, allowance), bringing instalments forward, the accumulated
// value and the card holders' passwords. Each asks for the web user as its operation
// requires and gives the server's reply text (empty after a failure or a cancelled
// prompt; the failure message has then been shown).
#include <QString>
#include <optional>

namespace zx {

class Twc;

namespace chamadasCartao {

// altStatCart. A reply mentioning "USUARIO" forgets the cached web user. With a card
// request (a record list), the request is sent after the change unless the web user
// was refused, whatever else the reply says.
QString getAltStatCart(Twc &wc, const QString &cartao, const QString &status, bool demissao,
                       const QString &pedidoCartoes = {}, const QString &tipoCartao = {});
// incFuncXML: true when the reply holds no "ERRO ENCONTRADO:".
bool incCartoes(Twc &wc, const QString &lista, const QString &tipoCartao, bool aguarde,
                bool mostraResposta);
// servico.getUltMatr: the highest registration number of the station's institution;
// nothing after a failure ("Erro ao tentar acessar..." shown), so that no caller takes
// a failed look-up for an institution without employees. `aguarde`: the wait text.
std::optional<int> getUltMatric(Twc &wc, const QString &aguarde = {});
// "ADF" altDepFunc, "ALC" altLimitFunc, "AJC" altAjuCust; any other kind sends nothing.
QString getAltBasCart(Twc &wc, const QString &tipo, const QString &cpf, const QString &anterior,
                      const QString &atual);
// getAntParcFut.
QString getAntParcCart(Twc &wc, const QString &cartao);
// ajustAcum: no web user; the reply is shown in a plain box.
void ajustAcumCart(Twc &wc, const QString &cartao, const QString &cpf);
// altIdUser: always asks for the web user; true only when the server confirmed (any
// other reply is shown).
bool altIdUser(Twc &wc, const QString &listaSenhas);

} // namespace chamadasCartao

} // namespace zx
