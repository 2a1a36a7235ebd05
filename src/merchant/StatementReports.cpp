/*
 * Provides pure helpers for the statement pages: closing-period text from a competence and
 * fortnight, the redirect test, the request records for the web service, report titles and
 * layouts, the spreadsheet wrapping and the advance-payment line. A competence is "MM/yyyy".
 * firstOf turns it into the first day of that month, and the date-based helpers derive from that
 * day; ajusPerExb gives empty text and redirecionaCompetencia gives false when it does not parse.
 */
#include "merchant/StatementReports.h"

#include "common/core/Juros.h"
#include "common/core/TextHelpers.h"
#include "service/protocol/RecordList.h"

namespace zx::statement {

namespace {

using As = ReportColumnMap::As;
const QString kDmy = QStringLiteral("dd/MM/yyyy");

QDate firstOf(const QString &competence)
{
    // "05/2024" becomes "01/05/2024"; a blank or partial competence gives an invalid date.
    return QDate::fromString(QStringLiteral("01/") + competence.trimmed(), kDmy);
}

} // namespace

QString ajusPerExb(const QString &competence, int fortnight)
{
    const QDate m = firstOf(competence);
    if (!m.isValid())
        return {};
    // For 03/2024: fortnight 1 gives 21/02/2024 - 05/03/2024, 3 gives 21/02/2024 - 20/03/2024, and
    // any other value 06/03/2024 - 20/03/2024. addMonths carries January back to 21/12 of the
    // previous year.
    const QDate prev = m.addMonths(-1);
    const QString start = QDate(prev.year(), prev.month(), 21).toString(kDmy);
    const QString sep = QStringLiteral(" - ");
    switch (fortnight) {
    case 1:
        return start + sep + QDate(m.year(), m.month(), 5).toString(kDmy);
    case 3:
        return start + sep + QDate(m.year(), m.month(), 20).toString(kDmy);
    default:
        return QDate(m.year(), m.month(), 6).toString(kDmy) + sep
            + QDate(m.year(), m.month(), 20).toString(kDmy);
    }
}

bool redirecionaCompetencia(const QString &competence)
{
    const QDate d = firstOf(competence);
    // Only competences strictly later than kUltimaCompetenciaLocal redirect; an invalid competence
    // never does.
    return d.isValid() && d > kUltimaCompetenciaLocal;
}

QString perguntaRedirecionamento(const QString &address)
{
    return QStringLiteral("As competências após 04/2018, deverão ser consultadas no novo "
                          "aplicativo em ")
        + address + QStringLiteral(". Deseja abrir redirecionar para o navegador agora?");
}

QString salesListRequest(const SalesListRequest &r)
{
    // Names and values pair by position. PERIO_AUTOR joins the dates as "primeira;ultima",
    // PROPR_ESTAB is "1" or "2", FORMATO is HTML for the spreadsheet and XML otherwise, and QUINZ
    // goes empty without a competence. The CNPJ is reduced to digits.
    return protocol::recordListText({ "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE", "PERIO_AUTOR",
                                        "SITUA_AUTOR", "FUNCI_AUTOR", "PROPR_ESTAB", "FORMATO",
                                        "COMPET", "QUINZ" },
        { r.usuario.login.trimmed(), r.usuario.senha, funcao::SoNumero(r.cnpj),
            r.primeira + u';' + r.ultima, r.situacao, r.escopo, r.proprioEstab ? "1" : "2",
            r.planilha ? "HTML" : "XML", r.competencia.trimmed(),
            r.competencia.trimmed().isEmpty() ? QString() : QString::number(r.quinzena) });
}

bool salesListAsksUser(const QString &primeira, const QString &ultima, const QString &competencia)
{
    // A web user is needed for a range of days or a closing; a single day with no competence needs
    // none.
    return primeira != ultima || !competencia.trimmed().isEmpty();
}

QString statementRequest(const UsuarioWeb &u, const QString &cnpj, const QString &escopo,
    const QString &competencia, int quinzena)
{
    // Unlike salesListRequest, the CNPJ goes as given, not reduced to digits, and QUINZ is always
    // sent.
    return protocol::recordListText(
        { "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE", "FUNCI_AUTOR", "COMPET", "QUINZ" },
        { u.login.trimmed(), u.senha, cnpj, escopo, competencia.trimmed(),
            QString::number(quinzena) });
}

QString salesListTitle(const QString &competencia, int quinzena, const QString &escopo,
    const QString &situacao, const QString &primeira, const QString &ultima)
{
    // A closing title shows the period from ajusPerExb; otherwise the date range gets a suffix for
    // "A", "C", "P" or "R", and none for any other code.
    if (!competencia.trimmed().isEmpty())
        return QStringLiteral("Fechamento relativo ao período: ")
            + ajusPerExb(competencia, quinzena)
            + (escopo == u"2" ? QStringLiteral(" (Empresarial)") : QString());
    QString s;
    if (situacao == u"A")
        s = QStringLiteral(" (Autorizações Ativas)");
    else if (situacao == u"C")
        s = QStringLiteral(" (Autorizações Canceladas)");
    else if (situacao == u"P")
        s = QStringLiteral(" (Autorizações Pendentes)");
    else if (situacao == u"R")
        s = QStringLiteral(" (Autorizações Rejeitadas)");
    return QStringLiteral("Período: ") + primeira + QStringLiteral(" - ") + ultima + s;
}

QString spreadsheetHeader(const QString &nomeEstab, const QString &situacao,
    const QString &primeira, const QString &ultima)
{
    // Only "C" reads as cancelled; every other code is labelled active.
    const QString sit = situacao == u"C" ? QStringLiteral("Autorizações Canceladas")
                                         : QStringLiteral("Autorizações Ativas");
    return QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td colspan=\"6\">")
        + QStringLiteral("TQB Soluções - Convênio Zentrix<br>") + QStringLiteral("Estabelecimento: ")
        + nomeEstab.toHtmlEscaped() + QStringLiteral("<br>") + sit + QStringLiteral(" do Período: ")
        + primeira + QStringLiteral(" - ") + ultima + QStringLiteral("<br>")
        + QStringLiteral("</td></tr></table>") + QStringLiteral("&nbsp;<br>");
}

QString spreadsheetPage(const QString &reply, const QString &header)
{
    QString page = reply;
    // CR is dropped and LF becomes a space. The header goes right after the first "<body>", in any
    // case; a reply without one is returned without the header.
    page.remove(u'\r').replace(u'\n', u' ');
    const QString body = QStringLiteral("<body>");
    const qsizetype at = page.indexOf(body, 0, Qt::CaseInsensitive);
    if (at >= 0)
        page.insert(at + body.size(), header);
    return page;
}

ColumnarLayout rptRelVenda()
{
    ColumnarLayout l;
    l.name = QStringLiteral("RptRelVenda");
    l.pipeline = QStringLiteral("TxtRelVenda");
    // relVendaMap's eight column() calls line up with these eight fields in order: the date from
    // column 0, the amount from 5, card 3, authorization 4, both institution fields from 1,
    // employee 2, and the instalment from 6 or 7.
    l.fields = { { "VencVenda", false, 15 }, { "Valor", true, 0 }, { "Cartao", false, 15 },
        { "Autorizacao", false, 20 }, { "CNPJ_INSTI", false, 15 }, { "DESCR_INSTI", false, 60 },
        { "DESCR_FUNCI", false, 60 }, { "Parcela", false, 15 } };
    l.title = QStringLiteral("RELAÇÃO DE VENDAS");
    l.labels = { { "lblEstabel", {} }, { "lblPeriodo", {} } };
    l.columns = { { "Data", "VencVenda", 20, {} }, { "Funcionário", "DESCR_FUNCI", 0, {} },
        { "Parcela", "Parcela", 15, {} }, { "Autorização", "Autorizacao", 25, {} },
        { "Valor", "Valor", 25, {} }, { "Empresa", "DESCR_INSTI", 0, {} } };
    l.totalCaption = QStringLiteral("Total das Vendas >>>");
    l.totals = { QStringLiteral("Valor") };
    return l;
}

ReportColumnMap relVendaMap(bool closingList)
{
    return ReportColumnMap()
        .column(0, As::Date)
        .column(5, As::Amount)
        .column(3)
        .column(4)
        .column(1)
        .column(1)
        .column(2)
        .column(closingList ? 6 : 7);
}

Antecipacao antecipacao(const QString &competencia, int quinzena, const QDate &inicio, Money total)
{
    Antecipacao a;
    // right(10) takes the period's end date. For 03/2024, fortnight 1 gives 05/03/2024, due
    // 10/04/2024; fortnights 2 and 3 give 20/03/2024, due 25/04/2024.
    const QString fim = ajusPerExb(competencia, quinzena).right(10);
    a.vencimento = QDate::fromString(fim, kDmy).addMonths(1).addDays(5);
    // Discounts the total with funcao::Juros in Desconto mode between the due date and the chosen
    // start date.
    a.valor = funcao::Juros(funcao::JurosModo::Desconto, a.vencimento, inicio,
        Money::fromUnits(3), total);
    // Built with two "|" so imprimeERF splits it into three grid cells.
    a.linha = QStringLiteral("VALOR PARA ANTECIPACAO: |") + a.valor.format(2, true)
        + QStringLiteral("|CORRECAO DO DIA: ") + inicio.toString(kDmy) + QStringLiteral(" ATÉ ")
        + a.vencimento.toString(kDmy);
    return a;
}

} // namespace zx::statement
