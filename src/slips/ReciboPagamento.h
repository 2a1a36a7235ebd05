#pragma once
// The payment receipt ("RECIBO") the network issues for an amount it pays out: two
// identical copies on one page, read by the layout RptRecibo from the report data file.
#include "common/core/Money.h"
#include "printing/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zx {

class ReciboPagamento {
public:
    // Pipeline txtRecibo: Valor, Historico, Favorecido, CPFCNPJ; the place-and-date
    // label LblLocDatRec.
    static ReportLayout layout();

    // The fields of one copy.
    static QStringList campos(const QString &referencia, const QString &favorecido,
        const QString &cpfCnpj, const Money &valor);
    // "Itaquerena/PA, sexta-feira, 11 de dezembro de 2026."
    static QString localData(const QDate &dia);

    // Writes the two copies to the report data file (rel.txt at the drive root) and
    // gives the report ready to show; nothing (with the message shown) when the file
    // could not be written.
    static std::optional<Report> prepara(const QString &referencia, const QString &favorecido,
        const QString &cpfCnpj, const Money &valor);
    // prepara, then the print preview. False when nothing was shown.
    static bool imprime(const QString &referencia, const QString &favorecido,
        const QString &cpfCnpj, const Money &valor);
};

} // namespace zx
