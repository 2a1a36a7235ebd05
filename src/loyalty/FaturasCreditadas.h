#pragma once
// The statement of invoices credited to a loyalty institution: what one line of its
// data file holds, read from the reply's fields by position, and its banded layout
// (rptFatFidel over txtFatFidel). Plain code, no window.
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"

#include <QDate>
#include <QStringList>

namespace zx::faturasCreditadas {

// "5/3/2012" as "05/03/2012"; a text that is no date passes as it came.
QString data(const QString &texto);
// "5/3/2012 14:07:09" as "05/03/2012 14:07:09" (a missing time reads 00:00:00).
QString dataHora(const QString &texto);
// "1.234,5" as "1234,50".
QString valor(const QString &texto);
// Fatura, Emissao, Autorizacao, Valor from the reply's first four fields.
QStringList linha(const QStringList &campos);

ReportColumnMap mapa();
ColumnarLayout rptFatFidel();
// "Período: dd/mm/yyyy - dd/mm/yyyy"
QString periodo(const QDate &inicio, const QDate &fim);

} // namespace zx::faturasCreditadas
