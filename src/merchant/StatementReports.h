#pragma once
// The merchant's statements as data: the closing period texts, the kv2 requests of the
// sales lists (getRelAut) and the summary statement (getERF), the rows of their report
// data files and the layouts that print them. The print page only asks and shows.
#include "common/core/Money.h"
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"
#include "service/Twc.h"

#include <QDate>
#include <QString>

namespace zx::statement {

// The merchant's closing period of a competence "mm/yyyy": fortnight 1 "21/P - 05/M",
// 3 (both) "21/P - 20/M", any other "06/M - 20/M" (dates dd/mm/yyyy). Empty for an invalid
// competence.
QString ajusPerExb(const QString &competence, int fortnight);

// The last month that is still read here; later competences belong to the web
// statements application.
inline const QDate kUltimaCompetenciaLocal(2018, 4, 30);
// "01/" + competence read as a date; an invalid or empty field counts as the earliest.
bool redirecionaCompetencia(const QString &competence);
QString perguntaRedirecionamento(const QString &address);

struct SalesListRequest {
    UsuarioWeb usuario; // empty for the day list
    QString cnpj; // the service client's cnpjEstac
    QString primeira; // dd/mm/yyyy
    QString ultima;
    QString situacao; // "A", "C", "P" or "R"
    QString escopo; // FUNCI_AUTOR: "1" employees, "2" corporate
    bool proprioEstab = false; // only the merchant's own staff
    bool planilha = false; // the HTML page for the spreadsheet
    QString competencia; // empty outside the closing list
    int quinzena = 3;
};
QString salesListRequest(const SalesListRequest &r);
// Whether the list needs the web user: two different dates or a competence.
bool salesListAsksUser(const QString &primeira, const QString &ultima, const QString &competencia);

QString statementRequest(const UsuarioWeb &u, const QString &cnpj, const QString &escopo,
    const QString &competencia, int quinzena);

// lblPeriodo of the sales list.
QString salesListTitle(const QString &competencia, int quinzena, const QString &escopo,
    const QString &situacao, const QString &primeira, const QString &ultima);
// The spreadsheet's header block, inserted after the reply's first "<body>".
QString spreadsheetHeader(const QString &nomeEstab, const QString &situacao,
    const QString &primeira, const QString &ultima);
// The reply page with the header after its first "<body>" (the page as one line).
QString spreadsheetPage(const QString &reply, const QString &header);

ColumnarLayout rptRelVenda();
// Reply columns: 0 date, 1 institution, 2 holder, 3 card, 4 authorization, 5 amount,
// 6 instalment of a closing list, 7 instalment of the other lists.
ReportColumnMap relVendaMap(bool closingList);

// The advance of a statement: the due date is the fortnight's last day plus one month
// plus 5 days; the value is the total discounted at 3 % a month from the given day.
struct Antecipacao {
    QDate vencimento;
    Money valor;
    QString linha; // the data-file line
};
Antecipacao antecipacao(const QString &competencia, int quinzena, const QDate &inicio, Money total);

} // namespace zx::statement
