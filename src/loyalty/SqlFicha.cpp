/*
 * Builds the SQL texts of the loyalty registration card, each value wrapped in ENCRIP[...]. They
 * cover loading the customer, the three look-ups of a referring customer or company, the update of
 * birth date and mobile, the active card number, and the first contract.
 */
#include "loyalty/SqlFicha.h"

#include "common/core/TextHelpers.h"

namespace zx::fidelidade::sql {

QString carga(const QString &cnpj, const QString &cpf)
{
    // Loads the customer, the complementary record of the same CNPJ, and the institution's limit.
    // The cnpj and cpf are inserted exactly as they are passed in.
    return QStringLiteral("select FC.CPF_FUNCI, FC.DESCR_FUNCI, FC.NASCI_FUNCI, FC.CELUL_FUNCI, "
                          "DC.*, I.LIMIT_LIMIT from KV_FUNCIONARIO FC join KV_DADCOMP DC on "
                          "FC.CPF_FUNCI = DC.CPF_COMPL and FC.CNPJ_INSTI = DC.CNPJ_COMPL join "
                          "KV_INSTITUICAO I on FC.CNPJ_INSTI = I.CNPJ_INSTI where FC.CNPJ_INSTI = "
                          "ENCRIP[")
        + cnpj + QStringLiteral("] and FC.CPF_FUNCI = ENCRIP[") + cpf + QStringLiteral("]");
}

namespace {

// The shared start of both look-ups of a referring customer, which differ only in their where
// clause.
const QString kPatrocinador = QStringLiteral(
    "select FC.DESCR_FUNCI, FC.CPF_FUNCI from KV_FUNCIONARIO FC join KV_CARTAO C on "
    "FC.CPF_FUNCI = C.CPF_FUNCI and FC.CNPJ_INSTI = C.CNPJ_INSTI");

} // namespace

QString patrocinadorPorCpf(const QString &digitos)
{
    return kPatrocinador + QStringLiteral(" where FC.CPF_FUNCI = ENCRIP[") + digitos
        + QStringLiteral("]");
}

QString patrocinadorPorCartao(const QString &digitos)
{
    // The card digits are padded to ten by Cria_Zeros before going into the query.
    return kPatrocinador + QStringLiteral(" where C.NUMER_CARTA = ENCRIP[")
        + funcao::Cria_Zeros(QStringLiteral("E"), digitos, 10) + QStringLiteral("]");
}

QString patrocinadorPessoa(const QString &texto)
{
    return QStringLiteral("select P.DESCR_PESSO, P.CNPJ_PESSO from KV_PESSOA P where "
                          "P.CNPJ_PESSO = ENCRIP[")
        + texto + QStringLiteral("]");
}

QString nascimentoCelular(const QString &nascimento, const QString &celular, const QString &cnpj,
                          const QString &cpf)
{
    QString s = QStringLiteral("update KV_FUNCIONARIO FC set FC.NASCI_FUNCI = ENCRIP[") + nascimento
        + QStringLiteral("]");
    // The mobile is set only when it has digits. The birth date is always written.
    if (!funcao::SoNumero(celular).isEmpty())
        s += QStringLiteral(", FC.CELUL_FUNCI = ENCRIP[") + celular + QStringLiteral("]");
    // Unlike the other queries here, this one trims the CNPJ and keeps only the digits of the CPF.
    return s + QStringLiteral(" where FC.CNPJ_INSTI = ENCRIP[") + cnpj.trimmed()
        + QStringLiteral("] and FC.CPF_FUNCI = ENCRIP[") + funcao::SoNumero(cpf)
        + QStringLiteral("]");
}

QString numeroCartao(const QString &cnpj, const QString &cpf)
{
    // Leaves out cards whose situation is 2.
    return QStringLiteral("select C.NUMER_CARTA from KV_CARTAO C where C.CNPJ_INSTI = ENCRIP[")
        + cnpj + QStringLiteral("] and C.CPF_FUNCI = ENCRIP[") + cpf
        + QStringLiteral("] and C.SITUA_CARTA <> ENCRIP[2]");
}

QString contrato(const QString &cnpj, const QString &cpf)
{
    // Ordered by emission and limited to one row, so the contract is the customer's earliest card.
    return QStringLiteral("select C.NUMER_CARTA, C.EMISS_CARTA from KV_CARTAO C where "
                          "C.CNPJ_INSTI = ENCRIP[")
        + cnpj + QStringLiteral("] and C.CPF_FUNCI = ENCRIP[") + cpf
        + QStringLiteral("] order by C.EMISS_CARTA limit 0, 1");
}

} // namespace zx::fidelidade::sql
