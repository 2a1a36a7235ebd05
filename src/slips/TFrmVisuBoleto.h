#pragma once
// The slip form: an A4 page with the payer's receipt and the delivery receipt side by
// side at the top and the bank's compensation part ("Ficha de Compensação") with the
// bar code at the bottom; shown in the print preview, printed or saved as PDF.
#include "printing/Report.h"
#include "slips/LinhaBoleto.h"
#include "slips/TBoleto.h"

namespace zx {

class TFrmVisuBoleto {
public:
    // The slip must have been prepared.
    TFrmVisuBoleto(const TBoleto &boleto, const LinhaBoleto &linha);

    const Report &report() const { return m_report; }
    ReportDocument documento() const { return m_report.build(); }
    // The modal print preview (maximised, 100 %), from which the user prints.
    int preview() const { return m_report.preview(); }
    bool savePdf(const QString &path) const { return m_report.savePdf(path); }

    // The form's layout: the slip row's fields, the bank labels (lblNomeBanco1..3,
    // lblCodBanco1..3, lblAgCodCed1..3, lblCarteira, lblTarifa) and the bar code
    // (imgCodBarras, a bar element).
    static ReportLayout layout();

private:
    Report m_report;
};

} // namespace zx
