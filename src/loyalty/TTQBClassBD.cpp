/*
 * Turns a table's bound columns into SQL text for the service. Each column keeps the value the
 * server last accepted, and the card hands in the controls' current values keyed by column name.
 * Updates put the non-key assignments in the set clause and match the row on the key columns'
 * stored values. Inserts list every column. After the server accepts a statement, confirma() makes
 * the handed-in values the new stored ones, so the next change set starts from them.
 */
#include "loyalty/TTQBClassBD.h"

namespace zx::fidelidade {

namespace {

// Every value in every statement goes through this wrapper. For example, "12" becomes ENCRIP[12].
QString encrip(const QString &v)
{
    return QStringLiteral("ENCRIP[") + v + QLatin1Char(']');
}

} // namespace

TTQBClassBD::TTQBClassBD(QString tabela, QList<TTQBField> campos)
    : m_tabela(std::move(tabela)), m_campos(std::move(campos))
{
}

TTQBField *TTQBClassBD::campo(const QString &nome)
{
    // Linear search: the first column with that name wins, and nullptr means there is none.
    for (TTQBField &c : m_campos)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

const TTQBField *TTQBClassBD::campo(const QString &nome) const
{
    // The const overload reuses the search, which never writes to the columns.
    return const_cast<TTQBClassBD *>(this)->campo(nome);
}

void TTQBClassBD::setValor(const QString &nome, const QString &valor)
{
    // An unknown name is ignored without any report.
    if (TTQBField *c = campo(nome))
        c->valor = valor;
}

QString TTQBClassBD::atual(const TTQBField &c, const Atuais &atuais) const
{
    // A column without a control reports its stored value, even when atuais has an entry under its
    // name.
    if (c.controle.isEmpty())
        return c.valor;
    const auto it = atuais.constFind(c.nome);
    return it == atuais.constEnd() ? c.valor : *it;
}

QString TTQBClassBD::atualizacao(const QStringList &atribuicoes) const
{
    if (atribuicoes.isEmpty())
        return {};
    // Keys use their stored values, so the where clause matches the row as last loaded. For
    // example, keys CPF "1" and CNPJ "2" give "where CPF=ENCRIP[1] and CNPJ=ENCRIP[2] ".
    QStringList chaves;
    for (const TTQBField &c : m_campos)
        if (c.chave)
            chaves << c.nome + QLatin1Char('=') + encrip(c.valor);
    return QStringLiteral("update ") + m_tabela + QStringLiteral(" set ")
        + atribuicoes.join(QLatin1Char(',')) + QStringLiteral(" where ")
        + chaves.join(QStringLiteral(" and ")) + QLatin1Char(' ');
}

QString TTQBClassBD::alteracoes(const Atuais &atuais, const QList<ValorExtra> &extras) const
{
    QStringList a;
    for (const TTQBField &c : m_campos) {
        // Only controlled columns can differ from what is stored. Extras are always appended, so
        // any extra makes the change set non-empty.
        if (c.controle.isEmpty())
            continue;
        const QString v = atual(c, atuais);
        if (v != c.valor)
            a << c.nome + QLatin1Char('=') + encrip(v);
    }
    for (const ValorExtra &e : extras)
        a << e.nome + QLatin1Char('=') + encrip(e.valor);
    return atualizacao(a);
}

QString TTQBClassBD::regravacao(const Atuais &atuais, const QList<ValorExtra> &extras) const
{
    QStringList a;
    // Non-key columns without a control are also rewritten, using their stored values.
    for (const TTQBField &c : m_campos)
        if (!c.chave)
            a << c.nome + QLatin1Char('=') + encrip(atual(c, atuais));
    for (const ValorExtra &e : extras)
        a << e.nome + QLatin1Char('=') + encrip(e.valor);
    return atualizacao(a);
}

QString TTQBClassBD::insercao(const QList<ValorExtra> &extras) const
{
    QStringList nomes, valores;
    // The stored values are used here, not the current ones, so they must be in place through
    // setValor() or confirma() first.
    for (const TTQBField &c : m_campos) {
        nomes << c.nome;
        valores << encrip(c.valor);
    }
    for (const ValorExtra &e : extras) {
        nomes << e.nome;
        valores << encrip(e.valor);
    }
    return QStringLiteral("insert into ") + m_tabela + QStringLiteral(" (")
        + nomes.join(QLatin1Char(',')) + QStringLiteral(") values (")
        + valores.join(QLatin1Char(',')) + QLatin1Char(')');
}

int TTQBClassBD::primeiroObrigatorioVazio(const Atuais &atuais) const
{
    // Columns are checked in their list order, and a value made only of spaces counts as blank.
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].obrig && atual(m_campos[i], atuais).trimmed().isEmpty())
            return i;
    return -1;
}

void TTQBClassBD::confirma(const Atuais &atuais)
{
    // Columns without a control keep the value the card set on them.
    for (TTQBField &c : m_campos)
        if (!c.controle.isEmpty())
            c.valor = atual(c, atuais);
}

} // namespace zx::fidelidade
