#pragma once
// The employee card search: the argument as the server compares it, the query, and
// which of the employee's cards the page shows. Plain code, no window.
#include "common/core/Money.h"
#include "service/protocol/TRegist.h"

#include <QString>

namespace zx {

// Item index of rgTpPesq.
enum class TipoPesquisa { Cpf = 0, Cartao = 1, Matricula = 2 };

// One card as the search read it.
struct CartaoLido {
    bool encontrado = false;
    QString numero; // digits as stored
    QString situacao; // SITUA_CARTA
    QString cpf, nome, dependente, matricula, nascimento, telefone;
    Money limite, acumulado, ajuda;
    int situacaoInterna = 1; // SITUA_FUNCI, 1 or 2
};

namespace pesquisaCartao {

// CPF: digits left-padded to 11; card: digits left-padded to 10; matrícula: trimmed.
QString argumento(TipoPesquisa tipo, const QString &digitado);
QString coluna(TipoPesquisa tipo);
// The whole query, values inside ENCRIP[...].
QString sql(TipoPesquisa tipo, const QString &digitado, const QString &cnpjEstacao,
            const QString &tipoCartao);
// Reads the records in order and stops at the first card that is not cancelled; with
// every card cancelled the last one stays. Food-card and loyalty institutions
// ("3", "4") take only the employee's standard limit.
CartaoLido escolhe(const protocol::TblTemp &registros, const QString &tipoInstituicao);

} // namespace pesquisaCartao

} // namespace zx
