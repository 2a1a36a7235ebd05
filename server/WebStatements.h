#pragma once
// What the web statements show, as reports: a merchant's closing of a competence and
// fortnight (the summary statement and its sales, or the cancelled sales of the
// period) and an employer's synthetic or analytic closing of a competence. The
// figures come from ClosingReports, as the station's report operations' do.
#include "ClosingReports.h"
#include "WebReport.h"

namespace zx::server {

struct MerchantChoice {
    Competence competence;
    int fortnight = 3; // 1, 2, 3 (both)
    bool cancelled = false;
    bool corporate = false; // the institutions' own purchases ("Empresarial")
};

struct EmployerChoice {
    Competence competence;
    bool analytic = false;
    bool corporate = false;
};

struct WebCompany {
    QString cnpj, name;
};

class WebStatements {
public:
    explicit WebStatements(QSqlDatabase db)
        : m_reports(std::move(db))
    {
    }

    WebReport merchant(const WebCompany &company, const MerchantChoice &choice) const;
    WebReport employer(const WebCompany &company, const EmployerChoice &choice) const;

    // "21/10/2026 - 05/11/2026": the dates of the fortnight as the station shows them.
    static QString period(const Competence &c, int fortnight);

private:
    ClosingReports m_reports;
};

} // namespace zx::server
