#pragma once
// The employer's closing reports as data: the kv2 requests (one record each), how the
// reply rows become the lines of the report data file, and the banded layouts that
// print them. The page only chooses, asks and shows.
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"
#include "service/Twc.h"

#include <QString>

namespace zx::closing {

// FUNCI_AUTOR: "4" at loyalty institutions, "1" at all others.
QString reportKind(const QString &institutionType);

// getFuncSint: ARQUI_TEXTO "1" for the payroll file, "2" for the report.
QString funcSintRequest(
    const UsuarioWeb &u, const QString &cnpj, const QString &kind, const QString &competence,
    bool payrollFile);
// getFuncAnalit: NUMER_CARTA always empty; NUMER_CPF empty for the whole institution.
QString funcAnalitRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &competence, const QString &cpf, bool loyalty);
// getAutApFec: FUNCI_AUTOR "1" from this page.
QString autApFecRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &cpf, const QString &card, bool futureInstalments);

// getDebResFc: FUNCI_AUTOR "1"; NUMER_CARTA empty unless the cancellation term is wanted.
QString debResFcRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &cpf, const QString &card);

// "Fechamento relativo ao mês: " + competence (+ " (Empresarial)" for kind "2").
QString periodText(const QString &competence, const QString &kind);

// rptFuncSint / txtFuncSint and its rows: reply 0 CPF, 1 name, 2 gross, 3 allowance,
// 4 net, 5 matrícula -> CPF, matrícula, name, gross, allowance, net.
ColumnarLayout rptFuncSint();
ReportColumnMap funcSintMap();

// rptFuncAnalit / txtFuncAnalit, titled "DETALHADO POR CARTÃO" for one CPF and
// "ANALÍTICO POR FUNCIONÁRIO" otherwise, grouped by card.
ColumnarLayout rptFuncAnalit(const QString &title);
inline const QString kTitAnalitico = QStringLiteral("ANALÍTICO POR FUNCIONÁRIO");
inline const QString kTitDetalhado = QStringLiteral("DETALHADO POR CARTÃO");
// Reply 0 date, 1 time, 2 name, 3 card, 4 authorization, 5 place, 6 value, 7 instalment,
// 8 matrícula. The whole institution's name column is matrícula + " - " + name.
ReportColumnMap funcAnalitMap(bool wholeInstitution);
// The purchases after the closing: date and time from date-time texts.
ReportColumnMap autApFecMap();

} // namespace zx::closing
