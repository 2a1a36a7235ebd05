/*
 * Keeps a copy of the table's rows in m_linhas, each with its record number, and tracks the form's
 * state. The state is Fechada until abre, Consulta while browsing, and Edicao or Insercao while
 * m_buffer holds unposted values. grava appends or edits the record, then reloads the list and
 * reselects the row by record number. exclui deletes and reselects a neighbour. A failure stores
 * the reason in m_erro.
 */
#include "institution/MultiInstiTable.h"

#include "localstore/DbfTable.h"

namespace zx {

namespace {
const QString kCnpj = QStringLiteral("CNPJ_PESSO");
const QString kApelido = QStringLiteral("APELI_PESS");
const QString kNome = QStringLiteral("FANTA_PESS");
const QString kTipo = QStringLiteral("TIPO_INSTI");
} // namespace

TabelaMultiInsti::TabelaMultiInsti(DbfTable &tabela)
    : m_tabela(tabela)
{
}

TabelaMultiInsti::~TabelaMultiInsti()
{
    fecha();
}

bool TabelaMultiInsti::abre()
{
    // Closing and clearing any filter first means a reopen always reads the whole file, whatever
    // state the table was left in.
    m_tabela.close();
    m_tabela.clearFilter();
    if (!m_tabela.open()) {
        m_erro = m_tabela.lastError();
        return false;
    }
    m_estado = Estado::Consulta;
    // With 0 the first row becomes current through the fallback in recarrega, unless a record's
    // number matches 0.
    return recarrega(0);
}

void TabelaMultiInsti::fecha()
{
    if (m_estado == Estado::Fechada)
        return;
    m_tabela.close();
    m_estado = Estado::Fechada;
    m_linhas.clear();
    m_atual = -1;
}

bool TabelaMultiInsti::recarrega(int registroAtual)
{
    m_linhas.clear();
    m_atual = -1;
    if (!m_tabela.refresh()) {
        m_erro = m_tabela.lastError();
        return false;
    }
    for (m_tabela.first(); !m_tabela.eof(); m_tabela.next()) {
        m_linhas.append({m_tabela.asString(kCnpj), m_tabela.asString(kApelido), m_tabela.asString(kNome),
                         m_tabela.asString(kTipo), m_tabela.recNo()});
        if (m_tabela.recNo() == registroAtual)
            m_atual = m_linhas.size() - 1;
    }
    // When the wanted record is not in the list, the first row is used instead. An empty table
    // leaves m_atual at -1.
    if (m_atual < 0 && !m_linhas.isEmpty())
        m_atual = 0;
    return true;
}

bool TabelaMultiInsti::posicionaTabela(int registro)
{
    // Linear scan that leaves the table's cursor on the record found; when no record matches, the
    // cursor ends at eof.
    for (m_tabela.first(); !m_tabela.eof(); m_tabela.next())
        if (m_tabela.recNo() == registro)
            return true;
    m_erro = QStringLiteral("Registro não encontrado.");
    return false;
}

bool TabelaMultiInsti::vaiPara(int linha)
{
    // The same row while browsing is a no-op. In Edicao or Insercao even the same row goes on to
    // post the buffer.
    if (linha == m_atual && m_estado == Estado::Consulta)
        return true;
    if ((m_estado == Estado::Edicao || m_estado == Estado::Insercao) && !grava())
        return false;
    // An index outside the list is ignored and still returns true, keeping the current row.
    if (linha >= 0 && linha < m_linhas.size())
        m_atual = linha;
    return true;
}

EmpresaLocal TabelaMultiInsti::registroAtual() const
{
    if (m_estado == Estado::Edicao || m_estado == Estado::Insercao)
        return m_buffer;
    return m_linhas.value(m_atual);
}

void TabelaMultiInsti::altera(const EmpresaLocal &valores)
{
    // The first change while browsing copies the current row into the buffer so its record number
    // is kept. With no row, nothing happens.
    if (m_estado == Estado::Consulta) {
        if (m_atual < 0)
            return;
        m_buffer = m_linhas[m_atual];
        m_estado = Estado::Edicao;
    }
    if (m_estado == Estado::Fechada)
        return;
    // The record number survives because the form's values may carry another one. An insert keeps
    // 0 until grava.
    const int registro = m_buffer.registro;
    m_buffer = valores;
    m_buffer.registro = registro;
}

void TabelaMultiInsti::insere()
{
    if (m_estado == Estado::Fechada)
        return;
    // A pending edit or insert is posted first. If that fails, the state and buffer stay as they
    // are.
    if (m_estado != Estado::Consulta && !grava())
        return;
    m_buffer = EmpresaLocal{};
    m_buffer.tipo = QStringLiteral("2");
    m_estado = Estado::Insercao;
}

bool TabelaMultiInsti::grava()
{
    if (m_estado != Estado::Edicao && m_estado != Estado::Insercao)
        return true;
    m_erro.clear();
    const bool novo = m_estado == Estado::Insercao;
    const bool posicionado = novo ? m_tabela.append() : (posicionaTabela(m_buffer.registro) && m_tabela.edit());
    // A new row gets its type from the table's own insert rule when the buffer has none.
    const bool ok = posicionado && m_tabela.setAsString(kCnpj, m_buffer.cnpj.trimmed())
                    && m_tabela.setAsString(kApelido, m_buffer.apelido.trimmed())
                    && m_tabela.setAsString(kNome, m_buffer.nome.trimmed())
                    && (m_buffer.tipo.isEmpty() && novo ? true : m_tabela.setAsString(kTipo, m_buffer.tipo))
                    && m_tabela.post();
    // On any failed step the table's pending change is cancelled, but m_estado and m_buffer stay,
    // so the form can retry or cancel. A message already set by posicionaTabela is kept.
    if (!ok) {
        if (m_erro.isEmpty())
            m_erro = m_tabela.lastError();
        m_tabela.cancel();
        return false;
    }
    const int registro = m_tabela.recNo();
    m_estado = Estado::Consulta;
    // Reloading with the posted record's number keeps it current, for example a new record
    // appended as number 12.
    return recarrega(registro);
}

void TabelaMultiInsti::cancela()
{
    // Nothing was written to the table before grava, so dropping the state is enough to discard
    // the buffer.
    if (m_estado == Estado::Edicao || m_estado == Estado::Insercao)
        m_estado = Estado::Consulta;
}

bool TabelaMultiInsti::exclui()
{
    if (m_estado == Estado::Insercao) {
        m_estado = Estado::Consulta;
        return true;
    }
    if (m_estado == Estado::Fechada || m_atual < 0)
        return false;
    // Any pending edit is dropped, not posted, before the delete.
    m_estado = Estado::Consulta;
    const int linha = m_atual;
    if (!posicionaTabela(m_linhas[linha].registro) || !m_tabela.deleteRecord()) {
        m_erro = m_tabela.lastError();
        return false;
    }
    // The row after the deleted one becomes current (the one before at the end).
    const int seguinte = linha + 1 < m_linhas.size() ? m_linhas[linha + 1].registro
                         : linha > 0                 ? m_linhas[linha - 1].registro
                                                     : 0;
    // For rows with records [5, 8, 9], deleting index 1 reloads with 9 and deleting index 2
    // reloads with 8. Deleting the only row passes 0, so the fallback picks the first row or
    // leaves -1.
    return recarrega(seguinte);
}

} // namespace zx
