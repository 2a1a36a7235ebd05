/*
 * Builds the SQL texts of the food-card tab as plain strings. Type "3" institutions reach their
 * invoices through the slip joined by kJoinBoleto and filter on the slip's company, while every
 * other type filters on the invoice's own CNPJ_FOOD. Keys are appended to the texts bare, so they
 * come through chaveValida first.
 */
#include "food/FoodSql.h"

#include "service/SqlText.h"

namespace zx::food {

namespace {

// Pairs an invoice with its slip by nosso número and bank. sqlSituacaoFatura uses it for every
// type, so an invoice whose slip row is absent gives no situation row.
const QString kJoinBoleto = QStringLiteral(
    "join BOLETO B on AL.NOSNR_FOOD = B.NOSNR_BOLET and AL.BANCO_FOOD = B.BANCO_BOLET ");

} // namespace

bool participa(const QString &tipoInsti)
{
    return tipoInsti == u"3" || tipoInsti == u"4";
}

QString chaveValida(const QString &chave)
{
    const QString t = chave.trimmed();
    bool ok = false;
    // toLongLong accepts a sign, so "+5" passes here but the digit loop then rejects it. "0" fails
    // the n <= 0 test, and " 42 " gives "42".
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n <= 0)
        return {};
    for (QChar c : t)
        if (!c.isDigit())
            return {};
    return t;
}

QString sqlUltimaFatura(const QString &tipo, const QString &cnpj)
{
    // The newest invoice is taken to be the one with the highest key, and limit 0, 1 keeps that
    // single row.
    if (tipo == u"3")
        return QStringLiteral("select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD from KV_FOOD AL ")
            + kJoinBoleto + QStringLiteral("where B.CNPJE_BOLET = ") + encrip(cnpj)
            + QStringLiteral(" order by AL.CHAVE_FOOD desc limit 0, 1");
    return QStringLiteral("select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD from KV_FOOD AL "
                          "where AL.CNPJ_FOOD = ")
        + encrip(cnpj) + QStringLiteral(" order by AL.CHAVE_FOOD desc limit 0, 1");
}

QString sqlSituacaoFatura(const QString &chave)
{
    return QStringLiteral("select AL.SITUA_FOOD, B.NOSNR_BOLET, B.BANCO_BOLET from KV_FOOD AL ")
        + kJoinBoleto + QStringLiteral("where AL.CHAVE_FOOD = ") + chave;
}

QString sqlItensFatura(const QString &tipo, const QString &chave)
{
    QString sql = QStringLiteral("select FC.CPF_FUNCI, FC.DESCR_FUNCI, IT.VALOR_ITFOO from "
                                 "KV_ITFOOD IT join KV_FOOD AL on IT.CHAVE_FOOD = AL.CHAVE_FOOD ");
    // The collaborator must belong to the same company the invoice is filtered by: the slip's
    // company for type "3", the invoice's CNPJ otherwise.
    if (tipo == u"3")
        sql += kJoinBoleto
            + QStringLiteral("join KV_FUNCIONARIO FC on IT.CPF_ITFOOD = FC.CPF_FUNCI and "
                             "B.CNPJE_BOLET = FC.CNPJ_INSTI ");
    else
        sql += QStringLiteral("join KV_FUNCIONARIO FC on IT.CPF_ITFOOD = FC.CPF_FUNCI and "
                              "AL.CNPJ_FOOD = FC.CNPJ_INSTI ");
    return sql + QStringLiteral("where IT.CHAVE_FOOD = ") + chave;
}

QString sqlFaturas(const QString &tipo, const QString &cnpj, const QString &chaveExibida)
{
    QString sql;
    if (tipo == u"3")
        sql = QStringLiteral("select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD, B.VALOR_BOLET as "
                             "TOTAL, B.NOSNR_BOLET from KV_FOOD AL ")
            + kJoinBoleto + QStringLiteral("where B.CNPJE_BOLET = ") + encrip(cnpj);
    else
        sql = QStringLiteral("select AL.CHAVE_FOOD, AL.DTHOR_FOOD, AL.SITUA_FOOD from KV_FOOD AL "
                             "where AL.CNPJ_FOOD = ")
            + encrip(cnpj);
    // Empty when no invoice is shown, and then every invoice of the institution is listed.
    if (!chaveExibida.isEmpty())
        sql += QStringLiteral(" and AL.CHAVE_FOOD <> ") + chaveExibida;
    // Only the type "3" list gets an order by clause, on slip issue date, newest first.
    if (tipo == u"3")
        sql += QStringLiteral(" order by B.DTEMI_BOLET desc");
    return sql;
}

} // namespace zx::food
