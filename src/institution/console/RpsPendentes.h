#pragma once
// The service-invoice side of the console that needs no window: the two issuing
// companies with their municipal registrations, and the list of invoices waiting to be
// sent as one text of blank-padded columns.
#include "service/protocol/TRegist.h"

#include <QString>
#include <QStringList>

namespace zx {

class RpsPendentes {
public:
    // Items of the company choice (the last one ends the assistant).
    static QStringList itensEmpresa();
    // Municipal registration of an item index; empty for the last item or any other.
    static QString inscricao(int item);

    // Header and one line per row: RPS, DATA, CNPJ, EMPRESA left-aligned in columns
    // at least 6, 11, 20 and 60 wide (longer values are not cut), lines joined by "\r".
    static QString listagem(const protocol::TblTemp &rows);
};

} // namespace zx
