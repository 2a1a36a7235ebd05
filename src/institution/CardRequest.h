#pragma once
// The card request list of TFrmSolicCart: the rows typed in (MATRICULA, CPF, USUARIO,
// DEPENDENTE, LIMITE), the checks a row passes before it joins the list, and the
// numbering of new registrations from the highest one the server knows. Plain code:
// the messages go through the dialogs seam; the two server look-ups are handed in.
#include "common/core/Money.h"
#include "service/protocol/GridModel.h"

#include <QString>
#include <functional>
#include <optional>

namespace zx {

// The five fields of the form as typed.
struct EntradaPedido {
    QString matricula, cpf, nome, dependente, limite;
};

enum class CampoPedido { Nenhum, Matricula, Cpf, Nome, Limite };

class PedidoCartoes {
public:
    // The institution's LIMIT_LIMIT as the server writes it (blank when it has none).
    using BuscaMaximo = std::function<QString()>;
    // The highest registration number of the institution; nothing when the look-up
    // failed (the failure has been reported).
    using BuscaUltimaMatricula = std::function<std::optional<int>()>;

    PedidoCartoes(const QString &tipoInstituicao, const QString &cnpjInstituicao,
                  BuscaMaximo maximo = {}, BuscaUltimaMatricula ultimaMatricula = {});

    static QStringList colunas();

    // Adds one row as given, formatted: matrícula, names and dependant trimmed, the
    // CPF's digits, the limit as 1.500,00.
    void insereLinha(const QString &matricula, const QString &cpf, const Money &limite,
                     const QString &dependente, const QString &nome);
    protocol::GridModel &lista() { return m_lista; }
    const protocol::GridModel &lista() const { return m_lista; }
    // The list as the record list incFuncXML takes.
    QString textoPedido() const;

    struct Resultado {
        bool inserida = false;
        // Where the form puts the focus: the refused field, or the next one to type.
        CampoPedido foco = CampoPedido::Nenhum;
    };
    // "&Inserir na listagem": checks the entry and adds it. The limit text is rewritten
    // in number format as soon as it is read. After an addition the fields are to be
    // emptied and, while numbering, the matrícula shows proximaMatricula().
    Resultado adiciona(EntradaPedido &e);

    bool numerando() const { return m_proxima > 0; }
    int proximaMatricula() const { return m_proxima; }
    Money maximo() const { return m_maximo; }

private:
    bool contem(int coluna, const QString &texto) const;

    QString m_tipo;
    QString m_cnpj; // digits
    BuscaMaximo m_buscaMaximo;
    BuscaUltimaMatricula m_buscaUltima;
    Money m_maximo;
    int m_proxima = 0;
    protocol::GridModel m_lista;
};

} // namespace zx
