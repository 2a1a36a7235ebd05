#pragma once
// The payer of a slip.
#include <QString>

namespace zx {

enum class TPessoa { pFisica, pJuridica };

struct TSacado {
    QString Nome;
    QString Endereco;
    QString Bairro;
    QString Cidade;
    QString Estado;
    QString Cep;
    TPessoa Pessoa = TPessoa::pJuridica;
    QString CNPJ_CPF;
};

} // namespace zx
