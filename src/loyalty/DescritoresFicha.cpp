/*
 * Describes, for TTQBClassBD, which columns of KV_FUNCIONARIO and KV_DADCOMP a registration card
 * reads and writes, and which form control each column is bound to by objectName. Three helpers
 * build the field entries with fixed flag pairs. The institution key columns carry the CNPJ passed
 * in and no control, while the CPF key columns are bound to edtCPFCad. A lookup table maps control
 * objectNames to input masks, and the card uses it when it builds, fills and reads its edits.
 * Fields whose control is empty are not read from the form, so their value comes only from the
 * descriptor.
 */
#include "loyalty/DescritoresFicha.h"

#include <QHash>

namespace zx::fidelidade {

namespace {

// The three helpers differ only in the two flags and the optional value. chave sets both flags and
// may carry a fixed value, obrig sets only the second flag, and livre sets neither. The second
// member is left empty in all three.
TTQBField chave(const QString &nome, const QString &controle, const QString &valor = {})
{
    return TTQBField{nome, {}, valor, true, true, controle};
}

TTQBField obrig(const QString &nome, const QString &controle)
{
    return TTQBField{nome, {}, {}, false, true, controle};
}

TTQBField livre(const QString &nome, const QString &controle)
{
    return TTQBField{nome, {}, {}, false, false, controle};
}

} // namespace

// The institution key has the station CNPJ as its value and no control, so it is never taken from
// the form. The CPF key is bound to edtCPFCad, which the card fills with its own CPF and makes
// read-only.
TTQBClassBD descritorFuncionario(const QString &cnpj)
{
    return TTQBClassBD(QStringLiteral("KV_FUNCIONARIO"),
                       {chave(QStringLiteral("CNPJ_INSTI"), {}, cnpj),
                        chave(QStringLiteral("CPF_FUNCI"), QStringLiteral("edtCPFCad")),
                        obrig(QStringLiteral("DESCR_FUNCI"), QStringLiteral("edtNome")),
                        livre(QStringLiteral("CELUL_FUNCI"), QStringLiteral("EdtCelTit")),
                        obrig(QStringLiteral("NASCI_FUNCI"), QStringLiteral("edtDtNascCad"))});
}

// This is the merchant's complete record of 32 columns. Besides the two keys, only the five
// address columns (street, district, city, state, postcode) are built with obrig. EdtCPFPAtr is
// bound to CPFID_COMPL, so the sponsor's code is stored in this table.
TTQBClassBD descritorDadComp(const QString &cnpj)
{
    return TTQBClassBD(
        QStringLiteral("KV_DADCOMP"),
        {chave(QStringLiteral("CNPJ_COMPL"), {}, cnpj),
         chave(QStringLiteral("CPF_COMPL"), QStringLiteral("edtCPFCad")),
         livre(QStringLiteral("APELI_COMPL"), QStringLiteral("EdtApelido")),
         livre(QStringLiteral("IDENT_COMPL"), QStringLiteral("EdtIdentid")),
         livre(QStringLiteral("RENDA_COMPL"), QStringLiteral("EdtRenda")),
         obrig(QStringLiteral("ENDER_LOGRA"), QStringLiteral("edtLograrTit")),
         livre(QStringLiteral("ENDER_NUMER"), QStringLiteral("edtNumerTit")),
         obrig(QStringLiteral("ENDER_BAIRR"), QStringLiteral("EdtBairroTit")),
         obrig(QStringLiteral("ENDER_CIDAD"), QStringLiteral("EdtCidadTit")),
         obrig(QStringLiteral("ENDER_ESTAD"), QStringLiteral("edtEstadTit")),
         obrig(QStringLiteral("ENDER_CEP"), QStringLiteral("EdtCepTit")),
         livre(QStringLiteral("FONE1_COMPL"), QStringLiteral("edtFone1Tit")),
         livre(QStringLiteral("FONE2_COMPL"), QStringLiteral("edtFone2Tit")),
         livre(QStringLiteral("EMAIL_TITUL"), QStringLiteral("EdtEmailTit")),
         livre(QStringLiteral("DESCR_CONJU"), QStringLiteral("EdtNomConj")),
         livre(QStringLiteral("CPF_CONJU"), QStringLiteral("EdtCpfConj")),
         livre(QStringLiteral("IDENT_CONJU"), QStringLiteral("EdtIdentConj")),
         livre(QStringLiteral("DTNAS_CONJU"), QStringLiteral("EdtDtNasConj")),
         livre(QStringLiteral("EMPRE_COMPL"), QStringLiteral("edtNomEmpr")),
         livre(QStringLiteral("ADMIS_COMPL"), QStringLiteral("EdtDtAdmiss")),
         livre(QStringLiteral("CARGO_COMPL"), QStringLiteral("EdtCargoFunc")),
         livre(QStringLiteral("FONE1_EMPRE"), QStringLiteral("edtFone1Empr")),
         livre(QStringLiteral("FONE2_EMPRE"), QStringLiteral("edtFone2Empr")),
         livre(QStringLiteral("FAX_EMPRE"), QStringLiteral("EdtFaxEmpre")),
         livre(QStringLiteral("REF1_COMPL"), QStringLiteral("EdtRef1")),
         livre(QStringLiteral("REF2_COMPL"), QStringLiteral("EdtRef2")),
         livre(QStringLiteral("REF3_COMPL"), QStringLiteral("EdtRef3")),
         livre(QStringLiteral("FONE1_REFER"), QStringLiteral("EdtFoneRef1")),
         livre(QStringLiteral("FONE2_REFER"), QStringLiteral("EdtFoneRef2")),
         livre(QStringLiteral("FONE3_REFER"), QStringLiteral("EdtFoneRef3")),
         livre(QStringLiteral("DIAVC_COMPL"), QStringLiteral("EdtVencMens")),
         livre(QStringLiteral("CPFID_COMPL"), QStringLiteral("EdtCPFPAtr"))});
}

// This shorter version for the partner organisation has 15 columns and the same five address
// columns built with obrig. It drops income, spouse, employer, second and third references,
// reference phones and due day, and keeps REF1 and the sponsor column.
TTQBClassBD descritorDadCompParceira(const QString &cnpj)
{
    return TTQBClassBD(
        QStringLiteral("KV_DADCOMP"),
        {chave(QStringLiteral("CNPJ_COMPL"), {}, cnpj),
         chave(QStringLiteral("CPF_COMPL"), QStringLiteral("edtCPFCad")),
         livre(QStringLiteral("APELI_COMPL"), QStringLiteral("EdtApelido")),
         livre(QStringLiteral("IDENT_COMPL"), QStringLiteral("EdtIdentid")),
         obrig(QStringLiteral("ENDER_LOGRA"), QStringLiteral("edtLograrTit")),
         livre(QStringLiteral("ENDER_NUMER"), QStringLiteral("edtNumerTit")),
         obrig(QStringLiteral("ENDER_BAIRR"), QStringLiteral("EdtBairroTit")),
         obrig(QStringLiteral("ENDER_CIDAD"), QStringLiteral("EdtCidadTit")),
         obrig(QStringLiteral("ENDER_ESTAD"), QStringLiteral("edtEstadTit")),
         obrig(QStringLiteral("ENDER_CEP"), QStringLiteral("EdtCepTit")),
         livre(QStringLiteral("FONE1_COMPL"), QStringLiteral("edtFone1Tit")),
         livre(QStringLiteral("FONE2_COMPL"), QStringLiteral("edtFone2Tit")),
         livre(QStringLiteral("EMAIL_TITUL"), QStringLiteral("EdtEmailTit")),
         livre(QStringLiteral("REF1_COMPL"), QStringLiteral("EdtRef1")),
         livre(QStringLiteral("CPFID_COMPL"), QStringLiteral("EdtCPFPAtr"))});
}

// The table is built once on first call, and it has 15 entries: nine phone controls, two CPF, one
// postcode and three dates. Lookup is by exact objectName and is case-sensitive. An unlisted name
// such as "edtNome" or "EdtCPFPAtr" returns nullptr, which callers treat as plain text.
const MascaraCampo *mascaraDoControle(const QString &controle)
{
    static const QHash<QString, const MascaraCampo *> m = {
        {QStringLiteral("edtFone1Tit"), &kMascaraFone},  {QStringLiteral("edtFone2Tit"), &kMascaraFone},
        {QStringLiteral("EdtCelTit"), &kMascaraFone},    {QStringLiteral("edtFone1Empr"), &kMascaraFone},
        {QStringLiteral("edtFone2Empr"), &kMascaraFone}, {QStringLiteral("EdtFaxEmpre"), &kMascaraFone},
        {QStringLiteral("EdtFoneRef1"), &kMascaraFone},  {QStringLiteral("EdtFoneRef2"), &kMascaraFone},
        {QStringLiteral("EdtFoneRef3"), &kMascaraFone},  {QStringLiteral("edtCPFCad"), &kMascaraCpf},
        {QStringLiteral("EdtCpfConj"), &kMascaraCpf},    {QStringLiteral("EdtCepTit"), &kMascaraCep},
        {QStringLiteral("edtDtNascCad"), &kMascaraData}, {QStringLiteral("EdtDtNasConj"), &kMascaraData},
        {QStringLiteral("EdtDtAdmiss"), &kMascaraData},
    };
    return m.value(controle, nullptr);
}

} // namespace zx::fidelidade
