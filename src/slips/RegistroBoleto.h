#pragma once
// One slip's record as the server gives it, and the query that reads it.
#include "service/protocol/TRegist.h"

#include <QString>

namespace zx {

struct RegistroBoleto {
    QString VENCI_BOLET, NOSNR_BOLET, VALOR_BOLET, DESCR_PESSO, LOGRA_PESSO, BAIRR_PESSO,
        NRRES_PESSO, DESCR_MUNIC, ESTAD_MUNIC, CEP_MUNIC, DTEMI_BOLET, SEUNR_BOLET, OBSBX_BOLET,
        CNPJ_RESPO, GRUPO_BOLET, BANCO_BOLET, AGENC_BOLET, CONTA_BOLET, CONVE_BOLET, REMES_ENVIA;

    // The row's values by position (1 to 20, as the query selects them).
    static RegistroBoleto deLinha(const protocol::TRegist &row);
    // The slip with that number, its payer and the payer's municipality.
    static QString sql(const QString &nossoNumero);
};

} // namespace zx
