/*
 * Computes competences, the network's monthly closing periods, and reads sales from KV_VENDA
 * joined with employee and company names. load runs the shared SELECT with the caller's WHERE
 * clause and turns each row into one Instalment that carries the whole sale. instalments then
 * spreads each sale over its competences and keeps the one instalment that falls in the requested
 * competence, while sales returns whole sales without splitting them. Both filter by holders in
 * memory, after the query, through holds. The remaining lookups each read one value (allowance,
 * layout or fee) and give a zero or empty answer when no row exists.
 */
#include "ClosingService.h"

#include <QSqlQuery>
#include <algorithm>

namespace zx::server {

Competence Competence::parse(const QString &mmyyyy)
{
    // Only text made of exactly two slash-separated parts is considered. Anything else returns the
    // default Competence, whose month 0 makes valid() false.
    const QStringList p = mmyyyy.trimmed().split(u'/');
    Competence c;
    if (p.size() != 2)
        return c;
    bool okM = false, okY = false;
    c.month = p[0].toInt(&okM);
    c.year = p[1].toInt(&okY);
    // A non-numeric part or an out-of-range month such as 13 also resets to the invalid default,
    // so callers only need to check valid().
    if (!okM || !okY || !c.valid())
        c = Competence();
    return c;
}

Competence Competence::of(const QDate &d)
{
    // The 21st and later move to the next month: a sale on the 21st of March counts in April, and
    // one on the 20th stays in March. addMonths carries December over into January of the next
    // year.
    const QDate m = d.day() > 20 ? QDate(d.year(), d.month(), 1).addMonths(1)
                                 : QDate(d.year(), d.month(), 1);
    return { m.month(), m.year() };
}

Competence Competence::plus(int months) const
{
    const QDate m = QDate(year, month, 1).addMonths(months);
    return { m.month(), m.year() };
}

QDate Competence::first() const
{
    // This is the 21st of the month before. For January it is the 21st of December of the previous
    // year, because addMonths handles the year change.
    return QDate(year, month, 21).addMonths(-1);
}

QDate Competence::last() const
{
    return QDate(year, month, 20);
}

QDate Competence::first(int fortnight) const
{
    // Only fortnight 2 starts on the 6th; fortnight 1 and any other value start on the
    // competence's first day.
    return fortnight == 2 ? QDate(year, month, 6) : first();
}

QDate Competence::last(int fortnight) const
{
    // Only fortnight 1 ends on the 5th; fortnight 2 and any other value end on the 20th.
    return fortnight == 1 ? QDate(year, month, 5) : last();
}

QString Competence::text() const
{
    // The month is zero-padded to two digits, so month 3 gives "03/" followed by the year.
    return QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

ClosingService::Holders ClosingService::holdersOf(const QString &funciAutor)
{
    // Surrounding spaces are ignored. Any value other than "2", an empty one included, selects
    // employees.
    return funciAutor.trimmed() == u"2" ? Holders::Corporate : Holders::Employees;
}

namespace {

// The text ends with a space so that load can append a WHERE clause directly, and its column order
// fixes the indices load reads. The employee join is an inner join, so a sale with no matching
// KV_FUNCIONARIO row is never returned. The company joins are left joins, which leave the names
// empty when a company row is missing.
const char kSelect[]
    = "SELECT V.AUTOR_VENDA, V.FORNE_VENDA, V.CARTA_VENDA, V.CPF_FUNCI, V.DATA_VENDA, "
      "V.HORA_VENDA, V.VALOR_VENDA, V.PARCE_VENDA, V.FUNCI_VENDA, V.CNPJ_INSTI, "
      "FC.DESCR_FUNCI, FC.MATRI_FUNCI, PF.FANTA_PESSO, PI.DESCR_PESSO, V.TIPO_VENDA "
      "FROM KV_VENDA V "
      "JOIN KV_FUNCIONARIO FC ON FC.CNPJ_INSTI = V.CNPJ_INSTI AND FC.CPF_FUNCI = V.CPF_FUNCI "
      "LEFT JOIN KV_PESSOA PF ON PF.CNPJ_PESSO = V.FORNE_VENDA "
      "LEFT JOIN KV_PESSOA PI ON PI.CNPJ_PESSO = V.CNPJ_INSTI ";

// load trims funci before it reaches this comparison, so " 2" still counts as corporate.
bool holds(ClosingService::Holders h, const QString &funci)
{
    switch (h) {
    case ClosingService::Holders::Corporate:
        return funci == u"2";
    case ClosingService::Holders::Employees:
        return funci != u"2";
    case ClosingService::Holders::All:
        return true;
    }
    // Reached only with a value outside the enum.
    return true;
}

bool byCard(const Instalment &a, const Instalment &b)
{
    // Orders by card, then sale date, time and authorization, so the instalments of one card come
    // out in chronological order.
    return std::tie(a.card, a.saleDate, a.hora, a.autor) < std::tie(b.card, b.saleDate, b.hora, b.autor);
}

} // namespace

QList<Instalment> ClosingService::load(const QString &where, const QVariantList &binds) const
{
    QSqlQuery q(m_db);
    // where is appended as text, while every value goes through positional binds in the order the
    // caller lists them.
    q.prepare(QLatin1String(kSelect) + where);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    QList<Instalment> out;
    // A failed query gives an empty list, the same result as no matching sale.
    if (!q.exec())
        return out;
    while (q.next()) {
        Instalment i;
        i.autor = q.value(0).toString();
        i.merchant = q.value(1).toString();
        i.card = q.value(2).toString();
        i.cpf = q.value(3).toString();
        i.saleDate = QDate::fromString(q.value(4).toString(), Qt::ISODate);
        i.hora = q.value(5).toString();
        // The stored amount is read as whole cents.
        i.value = Money::fromCents(q.value(6).toLongLong());
        // The count is at least one, so a zero or missing count cannot cause a division by zero in
        // instalments.
        i.count = qMax(1, q.value(7).toInt());
        i.funci = q.value(8).toString().trimmed();
        i.institution = q.value(9).toString();
        i.name = q.value(10).toString();
        i.matricula = q.value(11).toString();
        i.merchantName = q.value(12).toString();
        i.institutionName = q.value(13).toString();
        i.saleKind = q.value(14).toString().trimmed();
        // Until instalments splits the record, it stands for the whole sale, with the sale's own
        // date and the competence of that date.
        i.date = i.saleDate;
        i.competence = Competence::of(i.saleDate);
        out.append(i);
    }
    return out;
}

QList<Instalment> ClosingService::instalments(const Competence &c, const QString &institution,
    const QString &merchant, Holders holders) const
{
    // Sales up to a year before the competence may still have an instalment in it.
    const QDate from = c.first().addMonths(-12);
    // The competence's last day bounds the query, because a sale made after it cannot put an
    // instalment in c.
    const QDate to = c.last();
    QString where = QStringLiteral("WHERE V.SITUA_VENDA = 'A' AND V.DATA_VENDA >= ? AND "
                                   "V.DATA_VENDA <= ? ");
    QVariantList binds { from.toString(Qt::ISODate), to.toString(Qt::ISODate) };
    if (!institution.isEmpty()) {
        where += QStringLiteral("AND V.CNPJ_INSTI = ? ");
        binds << institution;
    }
    if (!merchant.isEmpty()) {
        where += QStringLiteral("AND V.FORNE_VENDA = ? ");
        binds << merchant;
    }
    QList<Instalment> out;
    // Holders are filtered after the query; the SQL only narrows the rows by situation, date and
    // parties.
    for (const Instalment &sale : load(where, binds)) {
        if (!holds(holders, sale.funci))
            continue;
        const qint64 cents = sale.value.cents();
        // Integer division gives each instalment the floor, and the last one takes the remainder:
        // 1000 cents in 3 gives 333, 333 and 334.
        const qint64 part = cents / sale.count;
        for (int k = 0; k < sale.count; ++k) {
            // Instalment k falls in the sale's competence plus k months. Only the one equal to c
            // is kept, so each sale adds at most one instalment to the result.
            if (!(sale.competence.plus(k) == c))
                continue;
            Instalment i = sale;
            i.number = k + 1;
            // The instalment's date moves by whole months from the sale date, while its competence
            // is set to c directly.
            i.date = sale.saleDate.addMonths(k);
            i.competence = c;
            i.value = Money::fromCents(k + 1 == sale.count ? cents - part * (sale.count - 1) : part);
            out.append(i);
        }
    }
    std::sort(out.begin(), out.end(), byCard);
    return out;
}

QList<Instalment> ClosingService::sales(const QString &merchant, const QDate &from,
    const QDate &to, const QString &situation, Holders holders, bool ownStaffOnly) const
{
    // Unlike in instalments, the situation is a parameter here, so cancelled sales or sales in
    // another situation can be listed.
    QString where = QStringLiteral(
        "WHERE V.FORNE_VENDA = ? AND V.SITUA_VENDA = ? AND V.DATA_VENDA >= ? AND V.DATA_VENDA <= ? ");
    QVariantList binds { merchant, situation, from.toString(Qt::ISODate), to.toString(Qt::ISODate) };
    // The merchant's CNPJ is bound as the institution as well. This keeps only sales to employees
    // registered under the merchant itself.
    if (ownStaffOnly) {
        where += QStringLiteral("AND V.CNPJ_INSTI = ? ");
        binds << merchant;
    }
    where += QStringLiteral("ORDER BY V.DATA_VENDA, V.HORA_VENDA, V.AUTOR_VENDA");
    QList<Instalment> out;
    for (const Instalment &s : load(where, binds))
        if (holds(holders, s.funci))
            out.append(s);
    return out;
}

Money ClosingService::allowance(const QString &institution, const QString &cpf) const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "SELECT VALOR_AJUDA FROM KV_AJUDACUSTO WHERE CNPJ_INSTI = ? AND CPF_AJUDA = ?"));
    q.addBindValue(institution);
    q.addBindValue(cpf);
    // No row, or a failed query, yields a default Money.
    return q.exec() && q.next() ? Money::fromCents(q.value(0).toLongLong()) : Money();
}

QString ClosingService::layout(const QString &institution) const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT LAYOU_INSTI FROM KV_INSTITUICAO WHERE CNPJ_INSTI = ?"));
    q.addBindValue(institution);
    return q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
}

int ClosingService::feePercent(const QString &merchant) const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT PERCE_FORNE FROM KV_FORNECEDOR WHERE CNPJ_FORNE = ?"));
    q.addBindValue(merchant);
    // The percentage is stored as text. A missing row or a non-numeric value gives 0.
    return q.exec() && q.next() ? q.value(0).toString().trimmed().toInt() : 0;
}

} // namespace zx::server
