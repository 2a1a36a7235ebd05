#pragma once
// The service invoice (NF-e) of issued RPS rows as a PDF a standard reader opens: one
// block per invoice with the issuer, the taker, the service and the tax.
#include "common/core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace zx::server {

struct ServiceInvoice {
    qint64 note = 0;
    QString code; // the city's verification code
    QDate issuedOn;
    qint64 rps = 0;
    QDate rpsDate;
    QString issuerCnpj, issuerName, issuerAddress, registration;
    QString takerCnpj, takerName, takerAddress;
    QString service;
    Money value;
    int rate = 0; // hundredths of a percent
};

// The ISS of the invoice: value x rate, rounded to the cent.
Money serviceTax(const ServiceInvoice &nf);
QByteArray serviceInvoicePdf(const QList<ServiceInvoice> &invoices);

} // namespace zx::server
