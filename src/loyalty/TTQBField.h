#pragma once
// One server column bound to the registration card: its name, the value the server
// holds (as last loaded or sent), whether it keys the row or must be filled, and the
// edit control (by objectName) that shows it.
#include <QString>

namespace zx::fidelidade {

struct TTQBField {
    QString nome;
    QString descricao; // carried with the column; the cards do not use it
    QString valor;
    bool chave = false;
    bool obrig = false;
    QString controle; // empty: no control (the value is set by the card itself)
};

// A value that travels with a statement without being a bound column.
struct ValorExtra {
    QString nome;
    QString valor;
};

} // namespace zx::fidelidade
