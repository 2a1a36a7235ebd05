#pragma once
// What the card maintenance sends: the change set of a save (card-data operations and
// statements, in order), which actions a card's status offers, and the request lists
// of the kv3 operations. Plain code, no window.
#include "common/core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zx {

// The editable employee fields of the panel (texts as the page holds them).
struct DadosFuncionario {
    QString matricula, dependente, telefone, nascimento;
    QString situacaoInterna = QStringLiteral("1");
    Money limite, ajuda;
};

// One card-data operation: "ADF" dependant, "ALC" limit, "AJC" allowance.
struct AlteracaoBasica {
    QString tipo, anterior, atual;
    bool operator==(const AlteracaoBasica &) const = default;
};

struct ConjuntoAlteracoes {
    QList<AlteracaoBasica> basicas;
    QStringList comandos; // SQL statements, in the order they are sent
    bool vazio() const { return basicas.isEmpty() && comandos.isEmpty(); }
};

namespace manutencaoCartao {

// The changes between what was last read and what the fields hold now. `lido` and
// `atual` are compared trimmed (the phone by its digits). The matrícula and the
// allowance belong to the employee page only.
ConjuntoAlteracoes alteracoes(const DadosFuncionario &lido, const DadosFuncionario &atual,
                              const QString &cnpjEstacao, const QString &cpf, bool paginaFuncionario);

// General currency format: decimal comma, no thousands, no trailing zeros ("1500", "175,5").
QString valorGeral(const Money &m);

// The employee page's card actions for status s with a card shown (c).
struct AcoesCartao {
    bool bloquear = false, cancelarDefinitivo = false, desbloquear = false, imprimirAutorizacao = false,
         termo = false, assistente = false, reimprimir = false, senha = false, antecipar = false;
};
AcoesCartao acoes(const QString &situacao, bool cartaoMostrado);

// Request lists of the kv3 operations (one row each).
QString pedidoStatus(const QString &login, const QString &senha, const QString &cnpj,
                     const QString &cartao, const QString &status, bool demissao);
QString pedidoValor(const QString &login, const QString &senha, const QString &cnpj,
                    const QString &cpf, const QString &atual, const QString &anterior);
QString pedidoCartao(const QString &login, const QString &senha, const QString &cnpj,
                     const QString &cartao);
// A card request of one employee (MATRICULA, CPF, USUARIO, DEPENDENTE, LIMITE 1.500,00).
QString pedidoNovoCartao(const QString &matricula, const QString &cpf, const Money &limite,
                         const QString &dependente, const QString &nome);
QString remetente(const QString &login, const QString &senha, const QString &cnpj);

} // namespace manutencaoCartao

} // namespace zx
