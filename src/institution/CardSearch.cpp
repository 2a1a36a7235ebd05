/*
 * Builds the employee card search and picks the card to show from its result. argumento normalises
 * the typed value for the search kind, coluna names the column it is compared with, and sql joins
 * card, employee and (optionally) allowance rows, filtered by that column, the station CNPJ and
 * the card type. escolhe walks the returned records, overwriting one CartaoLido with each record
 * until it reaches a card whose SITUA_CARTA is not "2".
 */
#include "institution/CardSearch.h"

#include "common/core/TextHelpers.h"

namespace zx::pesquisaCartao {

namespace {

// A missing or unparsable field reads as zero Money.
Money valor(const protocol::TRegist &r, const char *campo)
{
    return Money::parse(funcao::FmtNr(protocol::vlrRegByName(r, QLatin1String(campo))))
        .value_or(Money());
}

QString texto(const protocol::TRegist &r, const char *campo)
{
    return protocol::vlrRegByName(r, QLatin1String(campo));
}

} // namespace

QString argumento(TipoPesquisa tipo, const QString &digitado)
{
    const QString a = digitado.trimmed();
    switch (tipo) {
    case TipoPesquisa::Cpf:
        // Punctuation is dropped before padding, so a formatted CPF and a bare one give the same
        // argument.
        return funcao::Cria_Zeros(QStringLiteral("E"), funcao::SoNumero(a), 11);
    case TipoPesquisa::Cartao:
        return funcao::Cria_Zeros(QStringLiteral("E"), funcao::SoNumero(a), 10);
    case TipoPesquisa::Matricula:
        // The matrícula is only trimmed: no digits-only filter and no padding.
        break;
    }
    return a;
}

QString coluna(TipoPesquisa tipo)
{
    switch (tipo) {
    case TipoPesquisa::Cpf:
        return QStringLiteral("C.CPF_FUNCI");
    case TipoPesquisa::Cartao:
        return QStringLiteral("C.NUMER_CARTA");
    case TipoPesquisa::Matricula:
        break;
    }
    return QStringLiteral("FC.MATRI_FUNCI");
}

QString sql(TipoPesquisa tipo, const QString &digitado, const QString &cnpjEstacao,
            const QString &tipoCartao)
{
    // The left join keeps cards with no allowance row; VALOR_AJUDA is then blank and escolhe reads
    // it as zero. The station CNPJ is only trimmed, and the card type goes in as given.
    return QStringLiteral("select C.NUMER_CARTA, C.LIMIT_CARTA, C.ACUMU_CARTA, C.SITUA_CARTA, ")
        + QStringLiteral("FC.CPF_FUNCI, FC.DESCR_FUNCI, FC.DEPEN_FUNCI, AC.VALOR_AJUDA, FC.MATRI_FUNCI, ")
        + QStringLiteral("FC.NASCI_FUNCI, FC.CELUL_FUNCI, FC.LIMIT_PADRA, FC.SITUA_FUNCI from KV_CARTAO C ")
        + QStringLiteral("join KV_FUNCIONARIO FC on C.CPF_FUNCI = FC.CPF_FUNCI and C.CNPJ_INSTI = FC.CNPJ_INSTI ")
        + QStringLiteral("left join KV_AJUDACUSTO AC on FC.CPF_FUNCI = AC.CPF_AJUDA and FC.CNPJ_INSTI = AC.CNPJ_INSTI")
        + QStringLiteral(" where ") + coluna(tipo) + QStringLiteral(" = ENCRIP[") + argumento(tipo, digitado)
        + QStringLiteral("]") + QStringLiteral(" and C.CNPJ_INSTI = ENCRIP[") + cnpjEstacao.trimmed()
        + QStringLiteral("] and C.TIPO_CARTA = ENCRIP[") + tipoCartao + QStringLiteral("]");
}

CartaoLido escolhe(const protocol::TblTemp &registros, const QString &tipoInstituicao)
{
    CartaoLido c;
    // Types "3" and "4" never fall back to the card's own limit.
    const bool soPadrao = tipoInstituicao == u"3" || tipoInstituicao == u"4";
    for (const protocol::TRegist &r : registros) {
        c.encontrado = true;
        c.limite = valor(r, "LIMIT_PADRA");
        // The standard limit wins when it is positive. Example: LIMIT_PADRA 0 and LIMIT_CARTA 800
        // give 800 for type "1" but 0 for type "3".
        if (!(c.limite > Money()) && !soPadrao)
            c.limite = valor(r, "LIMIT_CARTA");
        c.acumulado = valor(r, "ACUMU_CARTA");
        c.numero = texto(r, "NUMER_CARTA");
        c.situacao = texto(r, "SITUA_CARTA").trimmed();
        c.cpf = texto(r, "CPF_FUNCI");
        c.nome = texto(r, "DESCR_FUNCI");
        c.dependente = texto(r, "DEPEN_FUNCI");
        c.ajuda = valor(r, "VALOR_AJUDA");
        c.matricula = texto(r, "MATRI_FUNCI");
        c.nascimento = texto(r, "NASCI_FUNCI");
        c.telefone = texto(r, "CELUL_FUNCI");
        bool ok = false;
        const int s = texto(r, "SITUA_FUNCI").trimmed().toInt(&ok);
        // A non-numeric value, or any number other than 1 or 2, becomes 1.
        c.situacaoInterna = ok && (s == 1 || s == 2) ? s : 1;
        // Every field has already been overwritten, so a later record fully replaces an earlier
        // cancelled one.
        if (c.situacao != u"2")
            break;
    }
    // With no records, encontrado stays false and every field keeps its default.
    return c;
}

} // namespace zx::pesquisaCartao
