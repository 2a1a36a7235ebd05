/*
 * Builds the loyalty card search as plain strings. The typed text is reduced to digits by
 * argumento, sql places it in a select that joins the card with its customer and, optionally, the
 * customer's registration record, filtered by the station's CNPJ and card type "3". After the
 * reply arrives, telefone picks the phone to show for the card that was found.
 */
#include "loyalty/FidelidPesquisa.h"

#include "common/core/TextHelpers.h"

namespace zx::pesquisaFidelidade {

QString argumento(int tipo, const QString &digitado)
{
    // Trimmed first and then reduced to digits. For example, "12.345-6" becomes "123456" as a CPF
    // (tipo 0) and "0000123456" as a card number (tipo 1).
    const QString d = funcao::SoNumero(digitado.trimmed());
    return tipo == 1 ? d.rightJustified(10, u'0') : d;
}

QString sql(int tipo, const QString &digitado, const QString &cnpjEstacao)
{
    // Any tipo other than 1 searches by CPF.
    const QString coluna = tipo == 1 ? QStringLiteral("C.NUMER_CARTA") : QStringLiteral("C.CPF_FUNCI");
    return QStringLiteral("select C.NUMER_CARTA, C.LIMIT_CARTA, C.ACUMU_CARTA, C.SITUA_CARTA, ")
        + QStringLiteral("FC.CPF_FUNCI, FC.DESCR_FUNCI, FC.DEPEN_FUNCI, DC.FONE1_COMPL, FC.MATRI_FUNCI, ")
        + QStringLiteral("FC.NASCI_FUNCI, FC.CELUL_FUNCI, FC.LIMIT_PADRA, FC.SITUA_FUNCI from KV_CARTAO C ")
        + QStringLiteral("join KV_FUNCIONARIO FC on C.CPF_FUNCI = FC.CPF_FUNCI and C.CNPJ_INSTI = FC.CNPJ_INSTI ")
        + QStringLiteral("left join KV_DADCOMP DC on FC.CPF_FUNCI = DC.CPF_COMPL") + QStringLiteral(" where ")
        + coluna + QStringLiteral(" = ENCRIP[") + argumento(tipo, digitado) + QStringLiteral("]")
        + QStringLiteral(" and C.CNPJ_INSTI = ENCRIP[") + cnpjEstacao.trimmed()
        + QStringLiteral("] and C.TIPO_CARTA = ENCRIP[") + QStringLiteral("3") + QStringLiteral("]");
}

QString telefone(const protocol::TblTemp &registros, const QString &cartao)
{
    // The record whose card matches wins. Failing that, the first record's phone is used, and an
    // empty table gives an empty string.
    for (const protocol::TRegist &r : registros)
        if (protocol::vlrRegByName(r, QStringLiteral("NUMER_CARTA")).trimmed() == cartao)
            return protocol::vlrRegByName(r, QStringLiteral("FONE1_COMPL")).trimmed();
    return registros.isEmpty() ? QString()
                               : protocol::vlrRegByName(registros.first(), QStringLiteral("FONE1_COMPL")).trimmed();
}

} // namespace zx::pesquisaFidelidade
