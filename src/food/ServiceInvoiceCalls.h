#pragma once
// The service-invoice operations of the service client (kv2): the RPS batch for the
// city and the city's return file (the support console's two files), the NF-e of a
// month as PDF bytes, and three calls no screen makes: an employer's payroll code of a
// competence, a new RPS and an RPS's ISS rate. Each gives the server's reply text, or an
// empty text after a failed call whose message has been shown.
#include <QDate>
#include <QString>

namespace zx {

class Twc;

namespace food {

// The municipal registration every service invoice is issued under.
inline const QString kInscrMunic = QStringLiteral("004728");

// The non-blank lines of a return file, joined by CR LF: what setNF_RPS sends.
QString linhasRetorno(const QString &arquivo);

QString getTxtNFe(Twc &wc, const QString &inscMunic = kInscrMunic);
QString setNF_RPS(Twc &wc, const QString &arquivoRetorno);
QString getNfPdf(Twc &wc, const QString &sqlWhere, const QString &inscMunic = kInscrMunic);

// With the web user (asked for when none is cached).
QString getCodCPTFol(Twc &wc, const QString &cnpjInsti, const QString &competencia);

struct NovoRps {
    QString cnpjTomador;
    QString valor; // "1.234,56"
    QString servico;
    QDate data; // invalid: the server's today
    QString aliquota; // ISS percent "2,00"; empty: the server's default
};
QString addRPS(Twc &wc, const NovoRps &rps);
QString setRPSTx(Twc &wc, const QString &chaveRps, const QString &aliquota);

} // namespace food

} // namespace zx
