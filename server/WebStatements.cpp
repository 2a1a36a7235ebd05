/*
 * Builds each web statement's WebReport from ClosingReports queries, turning every cell into text
 * (dates as dd/MM/yyyy, money with two decimals) so that every output prints the same strings.
 * merchant makes two tables: the summary statement, then either the closing's instalments or the
 * period's cancelled sales. employer makes one table, listed per employee or per instalment.
 * Totals are summed as Money while the rows are added and end up in the footer.
 */
#include "WebStatements.h"

#include "common/core/Identifiers.h"

namespace zx::server {

namespace {

QString dmy(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString money(Money m)
{
    return m.format(2, true);
}

// For example, number 2 of count 5 gives "2/5".
QString parcel(const Instalment &i)
{
    return QStringLiteral("%1/%2").arg(i.number).arg(i.count);
}

// Only 1 and 2 name a single fortnight; any other value reads as both.
QString fortnightName(int f)
{
    return f == 1 ? QStringLiteral("1\u00aa") : f == 2 ? QStringLiteral("2\u00aa")
                                                       : QStringLiteral("1\u00aa e 2\u00aa");
}

QString scopeName(bool corporate)
{
    return corporate ? QStringLiteral("Da Institui\u00e7\u00e3o (Empresarial)")
                     : QStringLiteral("Dos Funcion\u00e1rios");
}

} // namespace

QString WebStatements::period(const Competence &c, int fortnight)
{
    return dmy(c.first(fortnight)) + QStringLiteral(" - ") + dmy(c.last(fortnight));
}

WebReport WebStatements::merchant(const WebCompany &company, const MerchantChoice &ch) const
{
    const Competence &c = ch.competence;
    // Any value other than 1 or 2 becomes 3. The about line, the period and every query then see
    // the same fortnight.
    const int f = (ch.fortnight == 1 || ch.fortnight == 2) ? ch.fortnight : 3;
    const auto holders
        = ch.corporate ? ClosingService::Holders::Corporate : ClosingService::Holders::Employees;
    WebReport r;
    r.title = QStringLiteral("Extrato do Fechamento - Compet\u00eancia ") + c.text();
    r.about << QStringLiteral("Estabelecimento: ") + company.name + QStringLiteral(" (")
            + funcao::FmtCNPJ_CPF(company.cnpj) + u')'
            << QStringLiteral("Quinzena: ") + fortnightName(f) + QStringLiteral(" - Per\u00edodo: ")
            + period(c, f)
            << QStringLiteral("Autoriza\u00e7\u00f5es: ")
            + (ch.cancelled ? QStringLiteral("Canceladas") : QStringLiteral("Ativas"))
            + QStringLiteral(" - Listar: ") + scopeName(ch.corporate);

    WebTable statement;
    statement.id = QStringLiteral("extrato");
    statement.caption = QStringLiteral("Extrato Resumido do Fechamento");
    statement.headers
        = QStringList { QStringLiteral("Especifica\u00e7\u00e3o"), QStringLiteral("Valor"),
              QStringLiteral("Hist\u00f3rico") };
    statement.numeric = { false, true, false };
    statement.empty = QStringLiteral("Nenhuma venda ativa no per\u00edodo.");
    // Statement lines are copied as they come, with only their value formatted.
    for (const StatementLine &l : m_reports.statement(company.cnpj, c, f, holders))
        statement.rows << QStringList { l.especific, money(l.value), l.historico };
    r.tables << statement;

    WebTable sales;
    sales.id = QStringLiteral("vendas");
    sales.headers = QStringList { QStringLiteral("Data"), QStringLiteral("Funcion\u00e1rio"),
        QStringLiteral("Empresa"), QStringLiteral("Cart\u00e3o"),
        QStringLiteral("Autoriza\u00e7\u00e3o"), QStringLiteral("Parcela"), QStringLiteral("Valor") };
    sales.numeric = { false, false, false, false, false, false, true };
    // Summed over the rows whichever branch below lists, so the footer total matches the rows
    // shown.
    Money total;
    if (!ch.cancelled) {
        sales.caption = QStringLiteral("Rela\u00e7\u00e3o de Vendas do Fechamento");
        for (const Instalment &i : m_reports.merchantClosing(company.cnpj, c, f, holders)) {
            sales.rows << QStringList { dmy(i.date), i.name, i.institutionName, i.card, i.autor,
                parcel(i), money(i.value) };
            total += i.value;
        }
    } else {
        sales.caption = QStringLiteral("Vendas Canceladas do Per\u00edodo");
        // Cancelled sales are read as sales over the fortnight's first to last date, passing "C",
        // rather than from the closing. Their Parcela cell is the sale's instalment count, so 3
        // becomes "3x".
        for (const Instalment &s : m_reports.closings().sales(
                 company.cnpj, c.first(f), c.last(f), QStringLiteral("C"), holders, false)) {
            sales.rows << QStringList { dmy(s.saleDate), s.name, s.institutionName, s.card,
                s.autor, QStringLiteral("%1x").arg(s.count), money(s.value) };
            total += s.value;
        }
    }
    // Set after the branch so that both cases share it, replacing the struct's default text.
    sales.empty = QStringLiteral("Nenhuma venda no per\u00edodo.");
    // One cell per column: the label, the row count, four blanks, then the total under Valor.
    // Twelve rows give "12 registro(s)".
    sales.footer = QStringList { QStringLiteral("Total das Vendas >>>"),
        QStringLiteral("%1 registro(s)").arg(sales.rows.size()), QString(), QString(), QString(), QString(), money(total) };
    r.tables << sales;
    return r;
}

WebReport WebStatements::employer(const WebCompany &company, const EmployerChoice &ch) const
{
    const Competence &c = ch.competence;
    const auto holders
        = ch.corporate ? ClosingService::Holders::Corporate : ClosingService::Holders::Employees;
    WebReport r;
    r.title = (ch.analytic ? QStringLiteral("Fechamento Anal\u00edtico")
                           : QStringLiteral("Fechamento Sint\u00e9tico"))
        + QStringLiteral(" - Compet\u00eancia ") + c.text();
    r.about << QStringLiteral("Empresa: ") + company.name + QStringLiteral(" (")
            + funcao::FmtCNPJ_CPF(company.cnpj) + u')'
            << QStringLiteral("Fechamento relativo ao m\u00eas: ") + c.text()
            + QStringLiteral(" - Per\u00edodo: ") + period(c, 3)
            << QStringLiteral("Listar: ") + scopeName(ch.corporate);
    WebTable t;
    t.id = QStringLiteral("fechamento");
    t.empty = QStringLiteral("Nenhuma compra na compet\u00eancia.");
    if (!ch.analytic) {
        t.caption = QStringLiteral("Resumo por funcion\u00e1rio");
        t.headers = QStringList { QStringLiteral("CPF"), QStringLiteral("Matr\u00edcula"),
            QStringLiteral("Funcion\u00e1rio"), QStringLiteral("Valor bruto"),
            QStringLiteral("Ajuda de custo"), QStringLiteral("Valor l\u00edquido") };
        t.numeric = { false, false, false, true, true, true };
        // Gross, allowance and net are summed separately, each matching its own column; the footer
        // counts rows as employees.
        Money gross, aid, net;
        for (const EmployeeClosing &e : m_reports.synthetic(company.cnpj, c, holders)) {
            t.rows << QStringList { funcao::FmtCNPJ_CPF(e.cpf), e.matricula, e.name, money(e.gross),
                money(e.allowance), money(e.net) };
            gross += e.gross;
            aid += e.allowance;
            net += e.net;
        }
        t.footer = QStringList { QStringLiteral("Total >>>"),
            QStringLiteral("%1 funcion\u00e1rio(s)").arg(t.rows.size()), QString(), money(gross),
            money(aid), money(net) };
    } else {
        t.caption = QStringLiteral("Anal\u00edtico por funcion\u00e1rio");
        t.headers = QStringList { QStringLiteral("Data"), QStringLiteral("Hora"),
            QStringLiteral("Funcion\u00e1rio"), QStringLiteral("Cart\u00e3o"),
            QStringLiteral("Autoriza\u00e7\u00e3o"), QStringLiteral("Local da compra"),
            QStringLiteral("Parcela"), QStringLiteral("Valor") };
        t.numeric = { false, false, false, false, false, false, false, true };
        Money total;
        // The instalments of the competence come with an empty third argument. The employee cell
        // joins matricula and name, so matricula 123 gives "123 - " followed by the name.
        for (const Instalment &i : m_reports.closings().instalments(c, company.cnpj, {}, holders)) {
            t.rows << QStringList { dmy(i.saleDate), i.hora, i.matricula + QStringLiteral(" - ") + i.name,
                i.card, i.autor, i.merchantName, parcel(i), money(i.value) };
            total += i.value;
        }
        // Eight cells, one per header: the label, an empty cell, the instalment count, four
        // blanks, then the total under Valor.
        t.footer = QStringList { QStringLiteral("Total >>>"), {},
            QStringLiteral("%1 parcela(s)").arg(t.rows.size()), QString(), QString(), QString(), QString(), money(total) };
    }
    r.tables << t;
    return r;
}

} // namespace zx::server
