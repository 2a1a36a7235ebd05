/*
 * Builds the query that reads one slip's row, joined to its payer and the payer's municipality,
 * and maps a returned row onto a RegistroBoleto by position. The select list and the pointer array
 * in deLinha share one order, so a column added or moved in one must be mirrored in the other.
 */
#include "slips/RegistroBoleto.h"

#include "service/SqlText.h"

namespace zx {

RegistroBoleto RegistroBoleto::deLinha(const protocol::TRegist &row)
{
    RegistroBoleto r;
    QString *const campos[] = { &r.VENCI_BOLET, &r.NOSNR_BOLET, &r.VALOR_BOLET, &r.DESCR_PESSO,
        &r.LOGRA_PESSO, &r.BAIRR_PESSO, &r.NRRES_PESSO, &r.DESCR_MUNIC, &r.ESTAD_MUNIC,
        &r.CEP_MUNIC, &r.DTEMI_BOLET, &r.SEUNR_BOLET, &r.OBSBX_BOLET, &r.CNPJ_RESPO, &r.GRUPO_BOLET,
        &r.BANCO_BOLET, &r.AGENC_BOLET, &r.CONTA_BOLET, &r.CONVE_BOLET, &r.REMES_ENVIA };
    // Copies only as many values as both sides have: a short row leaves the remaining fields
    // empty, and extra values are ignored.
    for (qsizetype i = 0; i < qsizetype(std::size(campos)) && i < row.valores.size(); ++i)
        *campos[i] = row.valores.at(i);
    return r;
}

QString RegistroBoleto::sql(const QString &nossoNumero)
{
    // The slip number is trimmed and passed through encrip before it becomes the where clause's
    // value.
    return QStringLiteral(
               "select B.VENCI_BOLET, B.NOSNR_BOLET, B.VALOR_BOLET, P.DESCR_PESSO, "
               "P.LOGRA_PESSO, P.BAIRR_PESSO, P.NRRES_PESSO, M.DESCR_MUNIC, M.ESTAD_MUNIC, "
               "M.CEP_MUNIC, B.DTEMI_BOLET, B.SEUNR_BOLET, B.OBSBX_BOLET, P.CNPJ_RESPO, "
               "B.GRUPO_BOLET, B.BANCO_BOLET, B.AGENC_BOLET, B.CONTA_BOLET, B.CONVE_BOLET, "
               "B.REMES_ENVIA from boleto B join KV_PESSOA P on B.CNPJE_BOLET = P.CNPJ_PESSO "
               "join KV_MUNICIPIO M on P.CHAVE_MUNIC = M.CHAVE_MUNIC where B.NOSNR_BOLET = ")
        + encrip(nossoNumero.trimmed());
}

} // namespace zx
