#pragma once
// Sending card-holder passwords (enviaSenhas): confirmed ones leave the queue, the
// others wait in it; and offering the queue again at start and at shutdown
// (reenviaPendentes).
#include "institution/PasswordQueue.h"

namespace zx {

class Twc;

namespace envioSenhas {

// The password list of the request (CPF_FUNCI, ID_USER per holder).
QString listaSenhas(const QList<SenhaPendente> &senhas);
// Sends, then empties or fills the queue and tells the user. True when confirmed.
bool enviaSenhas(Twc &wc, DbfTable &idEnviar, const QList<SenhaPendente> &senhas);
// Asks whether to send what waits, and sends it in one request.
void reenviaPendentes(Twc &wc, DbfTable &idEnviar);

} // namespace envioSenhas

} // namespace zx
