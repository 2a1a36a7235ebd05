#pragma once
// The institution and merchant lists of the company picker (TfrmListInsti): which
// file of the program folder keeps each list, the query that refreshes it, how a
// reply becomes rows, the order of the rows and the type-ahead search. Plain code.
#include <QList>
#include <QString>
#include <optional>

namespace zx {

class Twc;

// One line of the picker: the CNPJ with punctuation, the description and, for
// institutions, the type ("2", "3", "4").
struct LinhaEmpresa {
    QString cnpj, descricao, tipo;
};

namespace relacaoEmpresas {

// Kind "1" institutions, "2" merchants.
QString arquivo(const QString &tipoLista); // "relInstituicao.xml" / "relFornecedor.xml"
QString sql(const QString &tipoLista);

// The rows of a kept list (the reply text as the server sent it); nothing when the
// text is not a record list (`erro` says why). An empty list is a valid answer.
std::optional<QList<LinhaEmpresa>> linhas(const QString &texto, const QString &tipoLista,
                                          QString *erro = nullptr);
// The kept file read back (Windows-1252 bytes, as written).
std::optional<QList<LinhaEmpresa>> leArquivo(const QString &caminho, const QString &tipoLista,
                                             QString *erro = nullptr);

// Runs the kind's query and, when the reply is a record list, replaces the file with
// it. An error text, a blank reply or a failed call leave the file as it was: false.
bool atualiza(Twc &wc, const QString &tipoLista, const QString &caminho);

// Sorting by a column (0 CNPJ, 1 description, 2 type): the locale's case-sensitive
// comparison of the texts, ascending or descending; equal texts keep their order.
void ordena(QList<LinhaEmpresa> &linhas, int coluna, bool crescente);
// The first row whose description begins with the prefix (case-sensitive), or -1.
int buscaPrefixo(const QList<LinhaEmpresa> &linhas, const QString &prefixo);

} // namespace relacaoEmpresas
} // namespace zx
