/*
 * Keeps the queue table of card-holder passwords that have not reached the server. Each of
 * enfileira, remove and pendentes closes the table, reopens it, does its work and closes it again,
 * so no cursor position or record state carries over from one call to the next. CPF and CNPJ are
 * written through cripLocal, and rows are found by comparing against cripLocal of the CPF. The
 * password goes through guardaSenha, and leSenha undoes that while letting unmarked values through
 * as they are.
 */
#include "institution/PasswordQueue.h"

#include "config/CripLocal.h"
#include "localstore/DbfTable.h"

#include <QScopeGuard>

namespace zx {

namespace {

// Scrambled digits never start with this character, and clear passwords are digits.
const QChar kMarca = u'~';

} // namespace

QString PasswordQueue::guardaSenha(const QString &senha)
{
    // The mark lets leSenha tell a scrambled value from a clear one: "1234" is stored as "~"
    // followed by cripLocal("1234").
    return kMarca + cripLocal(senha);
}

QString PasswordQueue::leSenha(const QString &obs)
{
    const QString v = obs.trimmed();
    // Trimmed first, so spaces around the stored value do not hide the mark; an unmarked value
    // such as "1234" comes back trimmed and unchanged.
    return v.startsWith(kMarca) ? decripLocal(v.mid(1)) : v;
}

bool PasswordQueue::enfileira(const QString &cnpj, const QList<SenhaPendente> &senhas)
{
    // Closing first makes open start fresh even when an earlier caller left the table open.
    m_t.close();
    if (!m_t.open())
        return false;
    // Closes the table on every return after a successful open.
    const auto fecha = qScopeGuard([this] { m_t.close(); });
    bool ok = true;
    for (const SenhaPendente &s : senhas) {
        if (!m_t.locateOrAppend(QStringLiteral("CPF"), cripLocal(s.cpf))) {
            ok = false;
            // This holder is counted as a failure, and the loop goes on with the remaining
            // holders.
            continue;
        }
        // Only a new row gets the CNPJ; an existing row of the same CPF keeps its CNPJ and only
        // has its password replaced.
        if (m_t.state() == DbfTable::State::Insert)
            m_t.setAsString(QStringLiteral("CNPJ"), cripLocal(cnpj));
        m_t.setAsString(QStringLiteral("OBS"), guardaSenha(s.senha));
        // post() is evaluated before "&& ok", so each row is still posted after an earlier
        // failure.
        ok = m_t.post() && ok;
    }
    return ok;
}

bool PasswordQueue::remove(const QList<SenhaPendente> &senhas)
{
    m_t.close();
    if (!m_t.open())
        return false;
    const auto fecha = qScopeGuard([this] { m_t.close(); });
    bool ok = true;
    // A holder with no row is skipped and does not count as a failure.
    for (const SenhaPendente &s : senhas)
        if (m_t.locate(QStringLiteral("CPF"), cripLocal(s.cpf)))
            ok = m_t.deleteRecord() && ok;
    return ok;
}

QList<SenhaPendente> PasswordQueue::pendentes()
{
    QList<SenhaPendente> out;
    m_t.close();
    if (!m_t.open())
        return out;
    for (m_t.first(); !m_t.eof(); m_t.next())
        out.append({decripLocal(m_t.asString(QStringLiteral("CPF"))).trimmed(),
                    leSenha(m_t.asString(QStringLiteral("OBS")))});
    m_t.close();
    return out;
}

} // namespace zx
