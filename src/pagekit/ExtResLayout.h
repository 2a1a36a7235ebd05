#pragma once
// The summary statement layout rptExtRes / TxtExtRes (Especific, Valor, Historico),
// shared by the merchant's closing statement and the employee's summarised debt.
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"

namespace zx::extres {

ColumnarLayout rptExtRes();
// Reply columns 0 the line (Especificação), 1 value (as received), 2 history.
ReportColumnMap map();

} // namespace zx::extres
