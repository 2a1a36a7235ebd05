/*
 * Holds three fixed maps from an upper-case table to its upper-case columns, each built once on
 * first use: the columns that may be read, those that may be updated, and the updatable columns
 * that only the staff may change. Every lookup upper-cases its arguments, so names match in any
 * case. A table missing from a map allows none of its columns. readableColumns filters a schema
 * table's columns through the read map.
 */
#include "SqlRights.h"

#include "ServerSchema.h"

#include <QHash>
#include <QSet>

namespace zx::server {

namespace {

using Pairs = QHash<QString, QSet<QString>>; // upper-case table -> upper-case columns

// Splitting on spaces and skipping empty parts keeps the trailing spaces of the joined literals
// from producing empty names. Repeated words collapse into one entry.
QSet<QString> words(const char *text)
{
    QSet<QString> s;
    for (const QString &w : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts))
        s.insert(w);
    return s;
}

const Pairs &readable()
{
    // A function-local static is built once, on the first call.
    static const Pairs p = {
        { "BOLETO",
            words("AGENC_BOLET BANCO_BOLET CNPJE_BOLET CNPJ_BOLET CONTA_BOLET CONVE_BOLET "
                  "DTEMI_BOLET DTPGT_BOLET GRUPO_BOLET NOSNR_BOLET OBSBX_BOLET REMES_ENVIA "
                  "SEUNR_BOLET VALOR_BOLET VENCI_BOLET VLRPG_BOLET") },
        { "KV_AJUDACUSTO", words("CNPJ_INSTI CPF_AJUDA VALOR_AJUDA") },
        { "KV_ASSMENSAL", words("CNPJ_FORNE CNPJ_INSTI CPF_FUNCI SITUA_MENSA") },
        { "KV_CARTAO",
            words("ACUMU_CARTA CNPJ_INSTI CPF_FUNCI EMISS_CARTA LIMIT_CARTA NUMER_CARTA "
                  "SITUA_CARTA TIPO_CARTA") },
        { "KV_DADCOMP",
            words("ADMIS_COMPL APELI_COMPL CARGO_COMPL CNPJ3_REFER CNPJ_COMPL CPFID_COMPL "
                  "CPF_COMPL CPF_CONJU CREID_COMPL DESCR_CONJU DIAVC_COMPL DTNAS_CONJU "
                  "EMAIL_TITUL EMPRE_COMPL ENDER_BAIRR ENDER_CEP ENDER_CIDAD ENDER_ESTAD "
                  "ENDER_LOGRA ENDER_NUMER FAX_EMPRE FONE1_COMPL FONE1_EMPRE FONE1_REFER "
                  "FONE2_COMPL FONE2_EMPRE FONE2_REFER FONE3_REFER IDENT_COMPL IDENT_CONJU "
                  "REF1_COMPL REF2_COMPL REF3_COMPL RENDA_COMPL") },
        { "KV_FOOD", words("BANCO_FOOD CHAVE_FOOD CNPJ_FOOD DTHOR_FOOD NOSNR_FOOD SITUA_FOOD") },
        { "KV_FORNECEDOR",
            words("CNPJ_FORNE ID_ALGOR MXPAR_FORNE SEGME_FORNE SITUA_FORNE VALOR_MENSA") },
        { "KV_FORNEFIEL", words("CNPJ_FIEL CREDI_FIEL DESCO_FIEL") },
        { "KV_FUNCIONARIO",
            words("CELUL_FUNCI CNPJ_INSTI CPF_FUNCI DEPEN_FUNCI DESCR_FUNCI LIMIT_PADRA "
                  "MATRI_FUNCI NASCI_FUNCI SITUA_FUNCI") },
        { "KV_INSTITUICAO",
            words("ACERT_INSTI CNPJ_INSTI DIA_FECHA LIMIT_LIMIT NUMER_CONTRA SITUA_INSTI "
                  "TIPO_INSTI") },
        { "KV_ITFOOD", words("CHAVE_FOOD CPF_ITFOOD VALOR_ITFOO") },
        { "KV_MUNICIPIO", words("CEP_MUNIC CHAVE_MUNIC DESCR_MUNIC ESTAD_MUNIC") },
        { "KV_NAOBLOQUEAR", words("CNPJ_INSTI CPF_FUNCI") },
        { "KV_PESSOA",
            words("BAIRR_PESSO CELUL_PESSO CHAVE_MUNIC CNPJ_PESSO CNPJ_RESPO DESCR_PESSO "
                  "FANTA_PESSO FAX_PESSO LOGRA_PESSO NRRES_PESSO TELEF_PESSO") },
        { "KV_USUARIO", words("EMPRE_USUAR LOGIN_USUAR") },
        { "KV_VENDA",
            words("AUTOR_VENDA CARTA_VENDA COMD5_VENDA DATA_VENDA FORNE_VENDA HORA_VENDA "
                  "PARCE_VENDA SITUA_VENDA VALOR_VENDA VENCI_VENDA") },
        { "RPS", words("CHAVE_RPS CNPJ_TOMAD DATA_RPS INSCR_MUNIC NOTA_RPS SITUA_RPS VALOR_RPS") },
    };
    return p;
}

const Pairs &writable()
{
    // Reading and writing are checked separately. For example, KV_CARTAO.IMPRE_CARTA is writable
    // here but absent from the readable map.
    static const Pairs p = {
        { "KV_ASSMENSAL", words("CNPJ_FORNE CNPJ_INSTI CPF_FUNCI SITUA_MENSA") },
        { "KV_CARTAO", words("IMPRE_CARTA") },
        { "KV_DADCOMP", readable().value("KV_DADCOMP") },
        { "KV_FORNECEDOR",
            words("AGENC_FORNE BANCO_FORNE CNPJ_FORNE CONTA_FORNE EXIBE_FORNE FECHA_QUINZ "
                  "FECHA_ZENTX ID_ALGOR MXPAR_FORNE PERCE_FORNE SEGME_FORNE SITUA_FORNE "
                  "VALOR_MENSA") },
        { "KV_FUNCIONARIO", words("CELUL_FUNCI DESCR_FUNCI MATRI_FUNCI NASCI_FUNCI SITUA_FUNCI") },
        { "KV_INSTITUICAO",
            words("ACERT_INSTI AJCUS_INSTI BLOQU_PARCE CNPJ_INSTI DIA_FECHA DIA_PAGA LIMIT_LIMIT "
                  "NUMER_CONTRA SITUA_INSTI TIPO_INSTI TODOS_FORNE TXPRO_INSTI VERIF_SEGME") },
        { "KV_NAOBLOQUEAR", words("CNPJ_INSTI CPF_FUNCI DATA_INCLU") },
        { "KV_PESSOA",
            words("BAIRR_PESSO CELUL_PESSO CHAVE_MUNIC CNPJ_PESSO CNPJ_RESPO DESCR_PESSO "
                  "EMAIL_PESSO FANTA_PESSO FAX_PESSO LOGRA_PESSO NRRES_PESSO TELEF_PESSO "
                  "TIPO_PESSO") },
        { "KV_USUARIO",
            words("DESCR_USUAR EMPRE_USUAR FUNCI_USUAR LOGIN_USUAR MYADM_USUAR SENHA_USUAR "
                  "VENDA_USUAR") },
    };
    return p;
}

const Pairs &staff()
{
    // This map is consulted only for columns that mayWrite already accepted. Every entry here is
    // also in the writable map, and for KV_USUARIO and KV_NAOBLOQUEAR it is the whole writable
    // set.
    static const Pairs p = {
        { "KV_USUARIO", writable().value("KV_USUARIO") },
        { "KV_INSTITUICAO", words("SITUA_INSTI NUMER_CONTRA") },
        { "KV_FORNECEDOR", words("MXPAR_FORNE ID_ALGOR") },
        { "KV_NAOBLOQUEAR", writable().value("KV_NAOBLOQUEAR") },
    };
    return p;
}

bool has(const Pairs &p, const QString &table, const QString &column)
{
    // Both names are upper-cased, so mayRead("kv_venda", "valor_venda") is true.
    const auto it = p.constFind(table.toUpper());
    // A table with no entry yields false for every column.
    return it != p.cend() && it->contains(column.toUpper());
}

} // namespace

bool SqlRights::mayRead(const QString &table, const QString &column)
{
    return has(readable(), table, column);
}

bool SqlRights::mayWrite(const QString &table, const QString &column)
{
    return has(writable(), table, column);
}

bool SqlRights::staffOnly(const QString &table, const QString &column)
{
    return has(staff(), table, column);
}

bool SqlRights::staffOnlyInsert(const QString &table)
{
    // A new company (its person, institution and merchant rows) is registered by the
    // staff; no station adds rows to those tables.
    static const QSet<QString> tables = words("KV_PESSOA KV_INSTITUICAO KV_FORNECEDOR");
    // The table name is upper-cased, so "kv_pessoa" matches as well.
    return tables.contains(table.toUpper());
}

QStringList SqlRights::readableColumns(const QString &table)
{
    QStringList out;
    // An unknown table gives an empty list. Columns are checked under the schema's own table name
    // and keep the schema's order.
    if (const TableDef *def = ServerSchema::table(table)) {
        for (const ColumnDef &c : def->columns)
            if (mayRead(def->name, c.name))
                out << c.name;
    }
    return out;
}

} // namespace zx::server
