#pragma once
// What the support console decides before anything is sent: the typed values it
// refuses (with the message shown), the search argument of an employee look-up, the
// authorization number, the bank code and the texts it builds from a reply.
#include "service/protocol/TRegist.h"

#include <QString>
#include <optional>

namespace zx {

class ConsoleChecks {
public:
    // The employee search kinds (rgTpPesq item index).
    enum Pesquisa { PorCpf = 0, PorCartao = 1, PorMatricula = 2 };

    // A new login, in this order: too long, blank, unchanged. Empty when it may be
    // looked up on the server.
    static QString recusaLogin(const QString &novo, const QString &atual);
    // A new name or contract: blank, unchanged after trimming.
    static QString recusaTexto(const QString &novo, const QString &atual,
        const QString &msgBranco, const QString &msgIgual);
    // A value written inside a value marker cannot hold its closing bracket.
    static QString recusaMarcador(const QString &valor);

    // A whole number as the instalment answers are read: 1 when the text is not one.
    static int inteiroOuUm(const QString &texto);
    // The instalment answer against the current value: the refusal, or empty with the
    // new value in `nova`.
    static QString recusaParcelas(const QString &resposta, int atual, int *nova);

    // Label of the search argument for a search kind.
    static QString rotuloArgumento(int tipo);
    // The column searched and the value, padded as the kind wants.
    struct Argumento {
        QString coluna;
        QString valor;
    };
    static Argumento argumento(int tipo, const QString &texto);

    // The authorization number as twelve digits (0 when the digits are not a number).
    static QString autorizacao(const QString &texto);
    // The details box of an authorization row.
    static QString detalhesAutorizacao(const protocol::TRegist &row);

    // A bank field: 1 to 999 rewritten with three digits; nullopt when refused.
    static std::optional<QString> banco(const QString &texto);
    static inline const QString kMsgBanco = QStringLiteral(
        "Banco inválido. O Bco deverá conter 3 números, ex.: 001(Bco do Brasil), 237(Bco "
        "Bradesco), etc...");

    // The institution status button: the caption after reading SITUA_INSTI, and the
    // label for a caption.
    static QString legendaSituacao(const QString &situacao);
    static QString textoStatus(const QString &legenda);

    // A literal between single quotes, with its quotes doubled.
    static QString literal(const QString &valor);
};

} // namespace zx
