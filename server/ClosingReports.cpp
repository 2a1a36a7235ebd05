/*
 * Builds closing reports from ClosingService instalments: a merchant's instalments in one
 * fortnight of a competence, a statement of gross, fee and net for them, and a per-employee
 * summary for an institution. statement builds on merchantClosing's fortnight filter, and
 * synthetic groups by CPF.
 */
#include "ClosingReports.h"

#include <QMap>
#include <algorithm>

namespace zx::server {

QList<Instalment> ClosingReports::merchantClosing(const QString &merchant, const Competence &c,
    int fortnight, ClosingService::Holders holders) const
{
    QList<Instalment> out;
    for (const Instalment &i : m_closings.instalments(c, {}, merchant, holders))
        if (i.date >= c.first(fortnight) && i.date <= c.last(fortnight))
            out << i;
    return out;
}

QList<StatementLine> ClosingReports::statement(const QString &merchant, const Competence &c,
    int fortnight, ClosingService::Holders holders) const
{
    Money gross;
    int count = 0;
    for (const Instalment &i : merchantClosing(merchant, c, fortnight, holders)) {
        gross += i.value;
        ++count;
    }
    // A period without instalments yields no lines at all, not zero lines.
    if (count == 0)
        return {};
    const int percent = m_closings.feePercent(merchant);
    // Rounds half up: 12345 cents at 3% gives (37035 + 50) / 100 = 370 cents. The fee line is
    // negative, so the three values sum as gross minus fee.
    const Money fee = Money::fromCents((gross.cents() * percent + 50) / 100);
    const QString period = c.first(fortnight).toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" a ") + c.last(fortnight).toString(QStringLiteral("dd/MM/yyyy"));
    return { { QStringLiteral("VENDAS DO PER\u00cdODO"), gross,
                 QStringLiteral("%1 parcela(s) de vendas de %2").arg(count).arg(period) },
        { QStringLiteral("TAXA DE ADMINISTRA\u00c7\u00c3O (%1%)").arg(percent), -fee,
            QStringLiteral("Taxa do contrato sobre as vendas do per\u00edodo") },
        { QStringLiteral("VALOR L\u00cdQUIDO A RECEBER"), gross - fee,
            QStringLiteral("Cr\u00e9dito em conta ap\u00f3s o fechamento") } };
}

QList<EmployeeClosing> ClosingReports::synthetic(
    const QString &institution, const Competence &c, ClosingService::Holders holders) const
{
    QMap<QString, EmployeeClosing> byCpf;
    for (const Instalment &i : m_closings.instalments(c, institution, {}, holders)) {
        EmployeeClosing &e = byCpf[i.cpf];
        e.cpf = i.cpf;
        // Name and matrícula come from the last instalment read for that CPF.
        e.name = i.name;
        e.matricula = i.matricula;
        e.gross += i.value;
    }
    QList<EmployeeClosing> list = byCpf.values();
    std::sort(list.begin(), list.end(),
        [](const EmployeeClosing &a, const EmployeeClosing &b) { return a.name < b.name; });
    for (EmployeeClosing &e : list) {
        // The allowance is capped at the gross: gross 300 with an allowance of 500 gives allowance
        // 300 and net 0.
        e.allowance = std::min(m_closings.allowance(institution, e.cpf), e.gross);
        e.net = e.gross - e.allowance;
    }
    return list;
}

} // namespace zx::server
