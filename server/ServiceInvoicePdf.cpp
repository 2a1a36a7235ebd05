/*
 * Builds one PDF from a list of service invoices by writing, for each invoice, a fixed run of
 * PdfText lines: the title, the note number with its issue date and verification code, the RPS,
 * the issuer, the taker, the service text, and a closing line with the value, rate and tax. Every
 * invoice after the first is preceded by a gap, a rule and a gap. The tax on that last line comes
 * from serviceTax.
 */
#include "ServiceInvoicePdf.h"

#include "PdfText.h"
#include "common/core/Identifiers.h"

namespace zx::server {

namespace {

QString dmy(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString percent(int hundredths)
{
    // The whole part and a two-digit remainder are joined with a comma: 250 gives "2,50 %" and 5
    // gives "0,05 %".
    return QStringLiteral("%1,%2 %").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

Money serviceTax(const ServiceInvoice &nf)
{
    // value (1/10000) x rate (1/10000): round half up to whole cents.
    const qint64 raw = nf.value.raw() * nf.rate;
    // The product is in units of 1/100000000 and cents are 1/100, so dividing by 1000000 leaves
    // cents and adding half of that rounds up. For example, R$ 1000,00 (raw 10000000) at rate 500
    // gives 5000000000, which becomes 5000 cents, or R$ 50,00.
    const qint64 cents = (raw + 500000) / 1000000;
    return Money::fromCents(cents);
}

QByteArray serviceInvoicePdf(const QList<ServiceInvoice> &invoices)
{
    using F = PdfText::Font;
    PdfText pdf;
    bool first = true;
    for (const ServiceInvoice &nf : invoices) {
        // The flag puts the separator only between invoices and never before the first one.
        if (!first) {
            pdf.gap(18);
            pdf.rule();
            pdf.gap(18);
        }
        first = false;
        pdf.line(QStringLiteral("NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-e"), F::Title);
        pdf.gap();
        pdf.line(QStringLiteral("Número da nota: %1    Emissão: %2    Código de verificação: %3")
                     .arg(nf.note)
                     .arg(dmy(nf.issuedOn), nf.code),
            F::MonoBold);
        pdf.line(QStringLiteral("RPS nº %1 de %2").arg(nf.rps).arg(dmy(nf.rpsDate)));
        pdf.rule();
        pdf.gap();
        pdf.line(QStringLiteral("PRESTADOR DE SERVIÇOS"), F::Bold);
        pdf.line(nf.issuerName);
        pdf.line(QStringLiteral("CNPJ: %1    Inscrição municipal: %2")
                     .arg(funcao::FmtCNPJ_CPF(nf.issuerCnpj), nf.registration));
        pdf.line(nf.issuerAddress);
        pdf.gap();
        pdf.line(QStringLiteral("TOMADOR DE SERVIÇOS"), F::Bold);
        pdf.line(nf.takerName);
        pdf.line(QStringLiteral("CNPJ: %1").arg(funcao::FmtCNPJ_CPF(nf.takerCnpj)));
        pdf.line(nf.takerAddress);
        pdf.gap();
        pdf.line(QStringLiteral("DISCRIMINAÇÃO DOS SERVIÇOS"), F::Bold);
        pdf.line(nf.service);
        pdf.gap();
        pdf.rule();
        pdf.gap();
        pdf.line(QStringLiteral("Valor dos serviços: R$ %1    Alíquota do ISS: %2    Valor do ISS: R$ %3")
                     .arg(nf.value.format(2, true), percent(nf.rate),
                         serviceTax(nf).format(2, true)),
            F::MonoBold);
    }
    // With an empty list, no line is written before the document is finished.
    return pdf.finish();
}

} // namespace zx::server
