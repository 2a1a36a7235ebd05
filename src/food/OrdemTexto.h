#pragma once
// Rows of texts sorted by one column with the locale's string comparison: the food
// grid sorts every column as text, the credit column too.
#include <QList>
#include <QStringList>

namespace zx::food {

void ordenaPorTexto(QList<QStringList> &linhas, int coluna, bool crescente);

// The order after a click on a column: the same column again reverses it, another
// column starts ascending.
struct OrdemColuna {
    int coluna = 1;
    bool crescente = true;
    void clique(int c)
    {
        crescente = c == coluna ? !crescente : true;
        coluna = c;
    }
};

} // namespace zx::food
