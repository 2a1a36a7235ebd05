#pragma once
// The service-invoice operations of kv2: the batch of pending RPS for the city
// (getTxtNFe) and the city's return file (setNF_RPS), both in the format of RpsFiles.h;
// the invoice of a month as a PDF (getNfPdf); the network's staff adding an RPS (addRPS)
// and setting its ISS rate (setRPSTx); and an employer's payroll code of a competence
// (getCodCPTFol).
#include "AccountService.h"
#include "ServiceHandler.h"

#include <QSqlDatabase>

namespace zx::server {

class ServiceInvoiceOperations : public ServiceHandler {
public:
    ServiceInvoiceOperations(QSqlDatabase db, QString operatorCnpj, Clock clock)
        : m_db(db)
        , m_accounts(db, operatorCnpj, clock)
        , m_operatorCnpj(std::move(operatorCnpj))
        , m_clock(std::move(clock))
    {
    }
    QList<OperationKey> operations() const override;
    OperationResult handle(const OperationCall &call) override;

    // The one municipal registration the network issues under.
    static inline const QString kRegistration = QStringLiteral("004728");
    // The reply of getTxtNFe when no RPS waits (the console reads the "ID001").
    static inline const QString kNothingPending
        = QStringLiteral("ID001 - NAO EXISTE RPS PENDENTE PARA A INSCRICAO");

    // The payroll code of a competence: yyyyMM, the 8 digits of the CNPJ's root and
    // one check digit (modulo 11 over the 14 digits, weights 2 to 9 from the right;
    // 10 and 11 give 0).
    static QString payrollCode(const QString &cnpj, int month, int year);

private:
    QString txtNFe(const QString &request);
    QString setReturn(const QString &file);
    QString nfPdf(const QString &request);
    QString addRps(const QString &request);
    QString setRate(const QString &request);
    QString codCptFol(const QString &request);

    QSqlDatabase m_db;
    AccountService m_accounts;
    QString m_operatorCnpj;
    Clock m_clock;
};

} // namespace zx::server
