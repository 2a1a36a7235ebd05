#pragma once
// The employer's closing operations on the service client and the list-and-report
// path: the synthetic closing as a report or as the payroll deduction file
// (impFuncSint), the analytic closing of the institution or of one CPF (impFuncAnalit)
// and the purchases after the closing (impFuncPend).
#include <QString>

namespace zx {

class Twc;

class ClosingPrinter {
public:
    ClosingPrinter(Twc &wc, QString companyName)
        : m_wc(wc)
        , m_company(std::move(companyName))
    {
    }

    // The report data file or the payroll file written; empty when nothing was produced.
    QString impFuncSint(const QString &kind, const QString &competence, bool payrollFile);
    QString impFuncAnalit(const QString &kind, const QString &cpf, const QString &competence);
    QString impFuncPend(const QString &kind, const QString &card, bool futureInstalments,
        const QString &cpf = QString());

    // The summarised debt of one employee (previous, current and future competences).
    // With the card's digits, the card's cancellation term under it: printed only when
    // the server gave the card's cancellation date and time.
    QString impDebFunc(const QString &kind, const QString &cpf, const QString &card = {});

    // MES_mmyyyy.txt in the program folder.
    static QString payrollPath(const QString &competence);

private:
    Twc &m_wc;
    QString m_company;
};

} // namespace zx
