#pragma once
// The one row the slip form prints: every value already as text.
#include "printing/ReportData.h"
#include "printing/ReportLayout.h"
#include "slips/PreenchimentoBoleto.h"
#include "slips/TBoleto.h"

namespace zx {

struct LinhaBoleto {
    QString DESCR_SACAD, CNPJ_SACAD, END1_SACAD, END2_SACAD, LINHA_DIGIT, DATA_EMISS, DATA_PROCE,
        NUMER_DOCUM, VENCI_BOLET, NOSSO_NUMER, VALOR_BOLET, INSTR_BOLET, DESCR_CEDEN;

    // From a prepared slip and its payer's texts.
    static LinhaBoleto calcula(const TBoleto &boleto, const TextosSacado &sacado);

    // The fields in the form's order, with their sizes.
    static ReportPipeline pipeline();
    // The row as the report reads it (each value cut to its field's size).
    ReportData::Record registro() const;
};

} // namespace zx
