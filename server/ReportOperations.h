#pragma once
// The report operations of kv2: the employer's closings (getFuncSint, getFuncAnalit,
// getAutApFec) and the merchant's sales lists and statement (getRelAut, getERF). Every
// request names its web user, checked as the station's login is; only the merchant's
// day list goes without one.
#include "AccountService.h"
#include "ClosingReports.h"
#include "ServiceHandler.h"

namespace zx::server {

struct ReportRequest;

class ReportOperations : public ServiceHandler {
public:
    ReportOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_db(db)
        , m_accounts(db, std::move(operatorCnpj), clock)
        , m_reports(db)
        , m_closings(m_reports.closings())
        , m_clock(std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

    static constexpr int kMaxPeriodDays = 45;

private:
    QString funcSint(const QString &request);
    QString funcAnalit(const QString &request);
    QString autApFec(const QString &request);
    QString relAut(const QString &request);
    QString erf(const QString &request);
    QString debResFc(const QString &request);
    QString employeeName(const QString &inst, const QString &cpf) const;
    // Empty when the request's web user may act for the company; the refusal otherwise.
    QString refusal(const QString &login, const QString &password, const QString &company);
    // Reads the request and checks its web user against the company named in
    // ownerField; the refusal reply, or empty when the request may go on.
    QString admite(const QString &text, const char *ownerField, ReportRequest &q, QString &owner);
    // The same, and the request's competence (COMPET), refused when it is not valid.
    QString admite(const QString &text, const char *ownerField, ReportRequest &q, QString &owner,
        Competence &c);

    QSqlDatabase m_db;
    AccountService m_accounts;
    ClosingReports m_reports;
    const ClosingService &m_closings;
    Clock m_clock;
};

} // namespace zx::server
