#pragma once
// The loyalty card's operations of the service client: the referral list of a card
// (kv3_F getIndicDiret), the statement of credited invoices (kv2 getFatFidelid) and
// the merchant's loyalty modalities.
#include "common/core/ModalidadeFidelidade.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zx {

class Twc;
struct UsuarioWeb;

namespace chamadasFidelidade {

// The reply as the server sent it (the list, the marker and the holder's name); empty
// after a failure, whose message ("Erro ao tentar acessar. Verifique a conexão com a
// Internet!!!") has been shown. The caller shows its own wait window.
QString getTrvGrp(Twc &wc, const QString &cartao);

// The request: LOGIN_USER (trimmed), SENHA_USER, CNPJ_INSTI (digits of cnpjEstac,
// trimmed), DATA1, DATA2 ("dd/MM/yyyy").
QString pedidoFatFidelid(const UsuarioWeb &u, const QString &cnpjEstac, const QDate &inicio,
    const QDate &fim);
// Prints the statement of the period; the data file's path, or empty when nothing was
// printed (the reason has been shown).
QString getFatFidelid(Twc &wc, const QString &nomeEstab, const QDate &inicio, const QDate &fim);

// CREDI_FIEL and DESCO_FIEL of the merchant read through modalidadeLigada; nothing when
// the query failed (its message has been shown). A merchant without a row has neither.
std::optional<ModalidadesFidelidade> consultaModalidades(Twc &wc, const QString &cnpj);

} // namespace chamadasFidelidade

} // namespace zx
