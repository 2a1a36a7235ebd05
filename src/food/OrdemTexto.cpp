/*
 * Sorts in place with a stable sort, so rows equal in the column keep their order. A row lacking
 * the column compares as an empty text.
 */
#include "food/OrdemTexto.h"

#include <algorithm>

namespace zx::food {

void ordenaPorTexto(QList<QStringList> &linhas, int coluna, bool crescente)
{
    std::stable_sort(linhas.begin(), linhas.end(), [&](const QStringList &a, const QStringList &b) {
        const int c = QString::localeAwareCompare(a.value(coluna), b.value(coluna));
        return crescente ? c < 0 : c > 0;
    });
}

} // namespace zx::food
