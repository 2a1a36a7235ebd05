/*
 * Keeps the station's copy of the food invoices in two TDM tables: headers in CDSFood keyed by
 * CHAVE_FOOD, and items in CDSItemFood keyed by CHAVE_FOOD and CPF_ITFOOD. Every method opens its
 * table through the Aberta guard, whose destructor closes it on return, so no table stays open
 * between calls. Writers store the table's last error text in m_erro through falha and return
 * false. Readers return an empty value instead.
 */
#include "food/FaturasLocais.h"

#include "common/core/TextHelpers.h"
#include "localstore/TDM.h"

namespace zx::food {

namespace {

// Closes the table on every way out.
struct Aberta {
    DbfTable &t;
    // Holds open()'s result. The destructor calls close() whether or not the open succeeded.
    bool ok;
    explicit Aberta(DbfTable &tabela)
        : t(tabela)
        , ok(tabela.open())
    {
    }
    ~Aberta() { t.close(); }
};

} // namespace

// Always returns false, so a step can end with return falha(...) or with post() || falha(...).
bool FaturasLocais::falha(const QString &texto)
{
    m_erro = texto;
    return false;
}

bool FaturasLocais::gravaCabecalho(const QString &chave, const QString &dthor, const QString &situacao)
{
    Aberta a(m_dm.CDSFood);
    // locateOrAppend puts the table on the key's record, existing or new, before the two fields
    // are set and posted.
    if (!a.ok || !a.t.locateOrAppend(QStringLiteral("CHAVE_FOOD"), chave))
        return falha(a.t.lastError());
    a.t.setAsString(QStringLiteral("DTHOR_FOOD"), dthor);
    a.t.setAsString(QStringLiteral("SITUA_FOOD"), situacao);
    return a.t.post() || falha(a.t.lastError());
}

// Gives empty when the table cannot open as well as when the key is absent.
QString FaturasLocais::situacao(const QString &chave)
{
    Aberta a(m_dm.CDSFood);
    if (!a.ok || !a.t.locate(QStringLiteral("CHAVE_FOOD"), chave))
        return {};
    return a.t.asString(QStringLiteral("SITUA_FOOD"));
}

// True when any header at all is stored, whatever its key.
bool FaturasLocais::temCabecalho()
{
    Aberta a(m_dm.CDSFood);
    return a.ok && !a.t.isEmpty();
}

QList<ItemFatura> FaturasLocais::itens(const QString &chave)
{
    QList<ItemFatura> out;
    Aberta a(m_dm.CDSItemFood);
    if (!a.ok)
        return out;
    // The filter is cleared again before the guard closes the table.
    a.t.setFilter(QStringLiteral("CHAVE_FOOD"), chave);
    for (bool more = a.t.first(); more; more = a.t.next())
        out << ItemFatura { a.t.asString(QStringLiteral("CPF_ITFOOD")),
            a.t.asString(QStringLiteral("DESCR_FUNC")), a.t.asString(QStringLiteral("VALOR_ITFO")),
            a.t.asString(QStringLiteral("CONFI_CART")) };
    a.t.clearFilter();
    return out;
}

// Skips records without CPF digits and posts nothing when the trimmed credit text is unchanged. An
// edit, append or post error stops the loop at that record.
bool FaturasLocais::mesclaItens(const QString &chave, const protocol::TblTemp &linhas)
{
    Aberta a(m_dm.CDSItemFood);
    if (!a.ok)
        return falha(a.t.lastError());
    const QString campoCpf = QStringLiteral("CPF_ITFOOD");
    for (const protocol::TRegist &r : linhas) {
        const QString cpf = funcao::SoNumero(protocol::vlrRegByName(r, QStringLiteral("CPF_FUNCI")));
        const QString credito = protocol::vlrRegByName(r, QStringLiteral("VALOR_ITFOO")).trimmed();
        if (cpf.isEmpty())
            continue;
        if (a.t.locate({ QStringLiteral("CHAVE_FOOD"), campoCpf }, { chave, cpf })) {
            if (a.t.asString(QStringLiteral("VALOR_ITFO")) == credito)
                continue;
            if (!a.t.edit())
                return falha(a.t.lastError());
            a.t.setAsString(QStringLiteral("VALOR_ITFO"), credito);
        } else {
            if (!a.t.append())
                return falha(a.t.lastError());
            // The name and card code "1" are set only on append; an existing item keeps its own.
            a.t.setAsString(QStringLiteral("CHAVE_FOOD"), chave);
            a.t.setAsString(campoCpf, cpf);
            a.t.setAsString(QStringLiteral("DESCR_FUNC"),
                protocol::vlrRegByName(r, QStringLiteral("DESCR_FUNCI")).trimmed());
            a.t.setAsString(QStringLiteral("VALOR_ITFO"), credito);
            a.t.setAsString(QStringLiteral("CONFI_CART"), QStringLiteral("1"));
        }
        if (!a.t.post())
            return falha(a.t.lastError());
    }
    return true;
}

} // namespace zx::food
