#pragma once
// The rows of the local table MULTI_INSTI as the maintenance form edits them: one row
// at a time is inserted or edited in a buffer and written by post(), as a data-aware
// form does; delete marks the row deleted in the file. Plain code over DbfTable.
#include <QList>
#include <QString>

namespace zx {

class DbfTable;

struct EmpresaLocal {
    QString cnpj; // CNPJ_PESSO
    QString apelido; // APELI_PESS
    QString nome; // FANTA_PESS
    QString tipo; // TIPO_INSTI
    int registro = 0; // record number in the file; 0 for a row not stored yet
};

class TabelaMultiInsti {
public:
    enum class Estado { Fechada, Consulta, Edicao, Insercao };

    explicit TabelaMultiInsti(DbfTable &tabela);
    ~TabelaMultiInsti();

    bool abre();
    void fecha();
    Estado estado() const { return m_estado; }
    QString erro() const { return m_erro; }

    const QList<EmpresaLocal> &linhas() const { return m_linhas; }
    int atual() const { return m_atual; } // -1 when there is no row
    // Moves to a row; a pending edit or insert is posted first (false when that failed).
    bool vaiPara(int linha);

    // The row shown: the buffer while editing or inserting, else the current row.
    EmpresaLocal registroAtual() const;
    // A field typed in: the current row goes into Edit when browsing.
    void altera(const EmpresaLocal &valores);

    // A new row (TIPO_INSTI "2") in the buffer.
    void insere();
    // Writes the buffer; false (erro()) when the file could not be written.
    bool grava();
    void cancela();
    // Marks the current row deleted in the file.
    bool exclui();

private:
    bool recarrega(int registroAtual);
    bool posicionaTabela(int registro);

    DbfTable &m_tabela;
    Estado m_estado = Estado::Fechada;
    QList<EmpresaLocal> m_linhas;
    int m_atual = -1;
    EmpresaLocal m_buffer;
    QString m_erro;
};

} // namespace zx
