#pragma once
// The figures of the closing reports, shared by the station's report operations
// (getRelAut, getERF, getFuncSint) and the web statements, so that both always show
// the same numbers.
#include "ClosingService.h"

namespace zx::server {

// One line of a merchant's summary statement.
struct StatementLine {
    QString especific;
    Money value;
    QString historico;
};

// One employee in an employer's synthetic closing.
struct EmployeeClosing {
    QString cpf, name, matricula;
    Money gross, allowance, net;
};

class ClosingReports {
public:
    explicit ClosingReports(QSqlDatabase db)
        : m_closings(std::move(db))
    {
    }

    const ClosingService &closings() const { return m_closings; }

    // The merchant's instalments of the competence that fall in the fortnight (1, 2;
    // anything else: the whole competence).
    QList<Instalment> merchantClosing(const QString &merchant, const Competence &c,
        int fortnight, ClosingService::Holders holders) const;
    // Sales, the network's fee and the net value; empty when nothing was sold.
    QList<StatementLine> statement(const QString &merchant, const Competence &c, int fortnight,
        ClosingService::Holders holders) const;
    // Each employee's gross purchases, allowance and net deduction, by name.
    QList<EmployeeClosing> synthetic(
        const QString &institution, const Competence &c, ClosingService::Holders holders) const;

private:
    ClosingService m_closings;
};

} // namespace zx::server
