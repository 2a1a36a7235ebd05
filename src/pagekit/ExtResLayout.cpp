#include "pagekit/ExtResLayout.h"

namespace zx::extres {

ColumnarLayout rptExtRes()
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptExtRes");
    l.pipeline = QStringLiteral("TxtExtRes");
    l.fields = { { "Especific", false, 80 }, { "Valor", false, 15 }, { "Historico", false, 200 } };
    l.title = QStringLiteral("EXTRATO RESUMIDO");
    l.labels = { { "lblEstabel2", {} }, { "lblPeriodo2", {} } };
    l.columns = { { "Especificação", "Especific", 70, {} },
        { "Valor", "Valor", 28, Qt::AlignRight | Qt::AlignVCenter },
        { "Histórico", "Historico", 0, {} } };
    return l;
}

ReportColumnMap map()
{
    return ReportColumnMap().column(0).column(1).column(2);
}

} // namespace zx::extres
