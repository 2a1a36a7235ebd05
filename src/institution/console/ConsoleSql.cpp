/*
 * Builds the console's statements as plain SQL text; nothing is sent from here. A value bound to a
 * column goes either through m, inside the ENCRIP[...] value marker, or through q, as a
 * single-quoted literal. Column names, fixed numbers, the count filters and the municipality code
 * are written as bare SQL. Each read statement keys on the same columns as the change it pairs
 * with, e.g. leParcelas and alteraParcelas both on CNPJ_FORNE, and leCarencia and alteraCarencia
 * through one shared where clause.
 */
#include "institution/console/ConsoleSql.h"

#include "institution/console/ConsoleChecks.h"

namespace zx {

namespace {
// The value goes in unchanged, so it must not hold ']', which would close the marker early;
// ConsoleChecks::recusaMarcador is the check for typed values. Example: m("12") is ENCRIP[12].
QString m(const QString &v)
{
    return QStringLiteral("ENCRIP[") + v + QLatin1Char(']');
}
// Example: q("O'K") becomes 'O''K'. Used for the password MD5, the permissions, dates, the Ruvurer
// code, bank, agency and the municipal registration.
QString q(const QString &v)
{
    return ConsoleChecks::literal(v);
}
} // namespace

QString ConsoleSql::listaLogins(const QString &empresa)
{
    return QStringLiteral("select LOGIN_USUAR from KV_USUARIO where EMPRE_USUAR = ") + m(empresa);
}

// The company value is written three times, as login, company and description, so a new login is
// named after its company. SENHA_USUAR takes the given MD5, VENDA_USUAR and FUNCI_USUAR take
// kPermissaoVenda, and MYADM_USUAR takes kPermissaoAdm.
QString ConsoleSql::criaLogin(const QString &empresa, const QString &senhaMd5)
{
    return QStringLiteral("insert into KV_USUARIO (LOGIN_USUAR, EMPRE_USUAR, DESCR_USUAR, "
                          "SENHA_USUAR, VENDA_USUAR, FUNCI_USUAR, MYADM_USUAR) values (")
        + m(empresa) + QStringLiteral(", ") + m(empresa) + QStringLiteral(", ") + m(empresa)
        + QStringLiteral(", ") + q(senhaMd5) + QStringLiteral(", ") + q(kPermissaoVenda)
        + QStringLiteral(", ") + q(kPermissaoVenda) + QStringLiteral(", ") + q(kPermissaoAdm)
        + QLatin1Char(')');
}

// Only the login is matched, not the company, so a login used by any company is found.
QString ConsoleSql::loginEmUso(const QString &login)
{
    return QStringLiteral("select LOGIN_USUAR from KV_USUARIO where LOGIN_USUAR = ") + m(login);
}

// Keyed on company and current login together, so only that company's row with the old login
// changes.
QString ConsoleSql::alteraLogin(const QString &empresa, const QString &atual, const QString &novo)
{
    return QStringLiteral("update KV_USUARIO set LOGIN_USUAR = ") + m(novo)
        + QStringLiteral(" where EMPRE_USUAR = ") + m(empresa)
        + QStringLiteral(" and LOGIN_USUAR = ") + m(atual);
}

QString ConsoleSql::zeraSenha(const QString &empresa, const QString &login, const QString &senhaMd5)
{
    return QStringLiteral("update KV_USUARIO set SENHA_USUAR = ") + q(senhaMd5)
        + QStringLiteral(" where EMPRE_USUAR = ") + m(empresa)
        + QStringLiteral(" and LOGIN_USUAR = ") + m(login);
}

QString ConsoleSql::leParcelas(const QString &empresa)
{
    return QStringLiteral("select MXPAR_FORNE from KV_FORNECEDOR where CNPJ_FORNE = ") + m(empresa);
}

// The count goes inside the marker as decimal text: 12 gives ENCRIP[12].
QString ConsoleSql::alteraParcelas(const QString &empresa, int parcelas)
{
    return QStringLiteral("update KV_FORNECEDOR set MXPAR_FORNE = ") + m(QString::number(parcelas))
        + QStringLiteral(" where CNPJ_FORNE = ") + m(empresa);
}

QString ConsoleSql::leCodigoRuvurer(const QString &empresa)
{
    return QStringLiteral("select ID_ALGOR from kv_fornecedor where CNPJ_FORNE = ") + m(empresa);
}

QString ConsoleSql::alteraCodigoRuvurer(const QString &empresa, const QString &codigo)
{
    return QStringLiteral("update kv_fornecedor set ID_ALGOR = ") + q(codigo)
        + QStringLiteral(" where CNPJ_FORNE = ") + m(empresa);
}

// coluna is pasted as bare SQL, so it has to be a column name, like the ones
// ConsoleChecks::argumento returns, never typed text. The inner join yields one row per matching
// card, so an employee with several cards can come back more than once.
QString ConsoleSql::buscaFuncionario(const QString &coluna, const QString &valor)
{
    return QStringLiteral("select FC.CPF_FUNCI, FC.DESCR_FUNCI, FC.CNPJ_INSTI from KV_CARTAO C "
                          "join KV_FUNCIONARIO FC on C.CPF_FUNCI = FC.CPF_FUNCI and C.CNPJ_INSTI = "
                          "FC.CNPJ_INSTI where ")
        + coluna + QStringLiteral(" = ") + m(valor);
}

// Only the CPF is matched, so the name changes in every KV_FUNCIONARIO row with that CPF, whatever
// the institution.
QString ConsoleSql::alteraNome(const QString &cpf, const QString &nome)
{
    return QStringLiteral("update KV_FUNCIONARIO set DESCR_FUNCI = ") + m(nome)
        + QStringLiteral(" where CPF_FUNCI = ") + m(cpf);
}

// Starts with "where" and no leading blank; leCarencia ends its text with a blank and
// alteraCarencia adds one before appending it.
QString ConsoleSql::carenciaWhere(const QString &cpf, const QString &instituicao)
{
    return QStringLiteral("where CPF_FUNCI = ") + m(cpf) + QStringLiteral(" and CNPJ_INSTI = ")
        + m(instituicao);
}

QString ConsoleSql::leCarencia(const QString &cpf, const QString &instituicao)
{
    return QStringLiteral("select CPF_FUNCI from KV_NAOBLOQUEAR ") + carenciaWhere(cpf, instituicao);
}

QString ConsoleSql::alteraCarencia(const QString &cpf, const QString &instituicao, const QString &ate)
{
    return QStringLiteral("update KV_NAOBLOQUEAR set DATA_INCLU = ") + q(ate) + QLatin1Char(' ')
        + carenciaWhere(cpf, instituicao);
}

// Same CPF and institution columns as the where clause, so a later leCarencia finds this row.
QString ConsoleSql::incluiCarencia(const QString &cpf, const QString &instituicao, const QString &ate)
{
    return QStringLiteral("insert into KV_NAOBLOQUEAR (CPF_FUNCI, CNPJ_INSTI, DATA_INCLU) values(")
        + m(cpf) + QStringLiteral(", ") + m(instituicao) + QStringLiteral(", ") + q(ate)
        + QLatin1Char(')');
}

// Every join is inner: a sale whose card, employee, merchant or merchant person row is missing
// returns no row. Authorization and merchant together pick the sale.
QString ConsoleSql::detalhaAutorizacao(const QString &autorizacao, const QString &fornecedor)
{
    return QStringLiteral(
               "select V.DATA_VENDA, V.VENCI_VENDA, V.CARTA_VENDA, V.HORA_VENDA, V.SITUA_VENDA, "
               "FC.DESCR_FUNCI, P.DESCR_PESSO, V.VALOR_VENDA, V.PARCE_VENDA, V.COMD5_VENDA from "
               "KV_VENDA V join KV_CARTAO C on V.CARTA_VENDA = C.NUMER_CARTA join KV_FUNCIONARIO "
               "FC on C.CPF_FUNCI = FC.CPF_FUNCI and C.CNPJ_INSTI = FC.CNPJ_INSTI join "
               "KV_FORNECEDOR F on V.FORNE_VENDA = F.CNPJ_FORNE join KV_PESSOA P on F.CNPJ_FORNE "
               "= P.CNPJ_PESSO where V.AUTOR_VENDA = ")
        + m(autorizacao) + QStringLiteral(" and V.FORNE_VENDA = ") + m(fornecedor);
}

QString ConsoleSql::leSituacao(const QString &empresa)
{
    return QStringLiteral("select CNPJ_INSTI, SITUA_INSTI from KV_INSTITUICAO where CNPJ_INSTI = ")
        + m(empresa);
}

// bloquear true writes ENCRIP[2], false writes ENCRIP[1].
QString ConsoleSql::alteraSituacao(const QString &empresa, bool bloquear)
{
    return QStringLiteral("update KV_INSTITUICAO set SITUA_INSTI = ")
        + m(bloquear ? QStringLiteral("2") : QStringLiteral("1"))
        + QStringLiteral(" where CNPJ_INSTI = ") + m(empresa);
}

QString ConsoleSql::leContrato(const QString &empresa)
{
    return QStringLiteral(
               "select I.CNPJ_INSTI, I.NUMER_CONTRA from KV_INSTITUICAO I where I.CNPJ_INSTI = ")
        + m(empresa);
}

QString ConsoleSql::alteraContrato(const QString &empresa, const QString &contrato)
{
    return QStringLiteral("update KV_INSTITUICAO set NUMER_CONTRA = ") + m(contrato)
        + QStringLiteral(" where CNPJ_INSTI = ") + m(empresa);
}

// Returns one row with column QTDE, counting rows with NOTA_RPS 0, VALOR_RPS not 0 and SITUA_RPS
// equal to the literal '1'.
QString ConsoleSql::contaRpsPendentes(const QString &inscricao)
{
    return QStringLiteral("select count(R.CHAVE_RPS) as QTDE from rps R where INSCR_MUNIC = ")
        + q(inscricao) + QStringLiteral(" and NOTA_RPS = 0 and ")
        + QStringLiteral("VALOR_RPS <> 0 and SITUA_RPS = ") + QStringLiteral("'1'");
}

// Filters on NOTA_RPS and SITUA_RPS only, without the VALOR_RPS test of contaRpsPendentes, so the
// list and the count can differ. The inner join drops rows without a KV_PESSOA match, group by
// collapses repeated rows, and rows come out ordered by DATA_RPS.
QString ConsoleSql::listaRpsPendentes(const QString &inscricao)
{
    return QStringLiteral("select R.CHAVE_RPS, R.DATA_RPS, R.CNPJ_TOMAD, P.FANTA_PESSO from rps R "
                          "join KV_PESSOA P on R.CNPJ_TOMAD = P.CNPJ_PESSO where INSCR_MUNIC = ")
        + q(inscricao) + QStringLiteral(" and NOTA_RPS = 0 ") + QStringLiteral("and SITUA_RPS = ")
        + QStringLiteral("'1'")
        + QStringLiteral(" group by R.CHAVE_RPS, R.DATA_RPS, R.CNPJ_TOMAD, P.FANTA_PESSO order by "
                         "R.DATA_RPS");
}

QString ConsoleSql::incluiPessoa(const NovaEmpresa &e)
{
    // The municipality code is a number, outside any marker; anything else is sent as 0
    // rather than pasted into the statement.
    bool ok = false;
    // Example: " 3550 " is read as 3550; "35a" or an empty field fails toInt and becomes 0.
    const int municipio = e.municipio.trimmed().toInt(&ok);
    return QStringLiteral("insert into kv_pessoa (CNPJ_PESSO, DESCR_PESSO, FANTA_PESSO, "
                          "TIPO_PESSO, LOGRA_PESSO, NRRES_PESSO, BAIRR_PESSO, CHAVE_MUNIC, "
                          "EMAIL_PESSO, TELEF_PESSO, FAX_PESSO, CELUL_PESSO, CNPJ_RESPO) values (")
        + m(e.cnpj) + QStringLiteral(", ") + m(e.razao) + QStringLiteral(", ") + m(e.fantasia)
        + QStringLiteral(", ") + m(QStringLiteral("2")) + QStringLiteral(", ") + m(e.logradouro)
        + QStringLiteral(", ") + m(e.numero) + QStringLiteral(", ") + m(e.bairro)
        + QStringLiteral(", ") + QString::number(ok ? municipio : 0) + QStringLiteral(", ")
        + m(e.email) + QStringLiteral(", ") + m(e.telefone) + QStringLiteral(", ") + m(e.fax)
        + QStringLiteral(", ") + m(e.celular) + QStringLiteral(", ") + m(e.cnpjPrincipal)
        + QLatin1Char(')');
}

// Only the CNPJ and hoje vary; every other column gets a fixed value in its own marker, and hoje
// fills ACERT_INSTI.
QString ConsoleSql::incluiAlimentacao(const NovaEmpresa &e, const QString &hoje)
{
    return QStringLiteral("insert into kv_instituicao (CNPJ_INSTI, TODOS_FORNE, SITUA_INSTI, "
                          "DIA_FECHA, TIPO_INSTI, DIA_PAGA, TXPRO_INSTI, VERIF_SEGME, LIMIT_LIMIT, "
                          "AJCUS_INSTI, ACERT_INSTI, BLOQU_PARCE) values (")
        + m(e.cnpj)
        + QStringLiteral(", ENCRIP[2], ENCRIP[1], ENCRIP[10], ENCRIP[3], ENCRIP[10], ENCRIP[1], "
                         "ENCRIP[2], ENCRIP[1000,00], ENCRIP[2], ")
        + m(hoje) + QStringLiteral(", ENCRIP[2])");
}

// CNPJ, segment and account go in markers, bank and agency as quoted literals; the remaining
// columns are fixed marker values.
QString ConsoleSql::incluiFornecedor(const NovaEmpresa &e)
{
    return QStringLiteral("insert into kv_fornecedor (CNPJ_FORNE, PERCE_FORNE, SITUA_FORNE, "
                          "EXIBE_FORNE, SEGME_FORNE, MXPAR_FORNE, FECHA_QUINZ, FECHA_ZENTX, "
                          "VALOR_MENSA, BANCO_FORNE, AGENC_FORNE, CONTA_FORNE) values (")
        + m(e.cnpj) + QStringLiteral(", ENCRIP[4], ENCRIP[1], ENCRIP[1], ") + m(e.segmento)
        + QStringLiteral(", ENCRIP[1], ENCRIP[1], ENCRIP[1], ENCRIP[0,00], ") + q(e.banco)
        + QStringLiteral(", ") + q(e.agencia) + QStringLiteral(", ") + m(e.conta) + QLatin1Char(')');
}

} // namespace zx
