#pragma once
// One card sale, from the cashier's values to the journal: the pending row, the
// station's in-flight mark, the request, and the reply recorded (authorized, refused or
// duplicate). Plain code: the card page asks, shows what comes back and prints.
#include "common/core/Money.h"
#include "merchant/ReceiptSale.h"
#include "service/protocol/TRegist.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace zx {

class TDM;
class Twc;

struct PedidoVenda {
    QString cartao; // ten digits
    Money valor;
    int parcelas = 1;
    QString senha; // as the holder typed it; empty without a prompt
    QString tipo = QStringLiteral("0");
    // Read once per sale: the journal's date and time and the request's date.
    QDateTime quando;
};

struct DesfechoVenda {
    enum class Tipo {
        NaoEnviada, // the journal could not take the pending row: nothing was sent
        SemResposta, // no usable answer: the row stays pending for the next check
        Duplicada, // the server already had this sale today (ID001)
        Recusada,
        Autorizada,
    };
    Tipo tipo = Tipo::NaoEnviada;
    QString autorizacao;
    QString mensagem; // the server's message without its five-character code
    QStringList memo; // lines for the reply memo, in order
    // The server answered but the journal could not store the answer.
    bool erroLocal = false;
    std::optional<ReceiptSale> recibo; // authorized and stored
};

DesfechoVenda efetuaVenda(TDM &dm, Twc &wc, const PedidoVenda &pedido);

// The one record of a reply; nothing for an empty, unreadable or empty-list reply.
std::optional<protocol::TRegist> registroDaResposta(const QString &reply);

} // namespace zx
