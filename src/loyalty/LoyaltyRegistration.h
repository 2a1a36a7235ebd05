#pragma once
// The loyalty customer's registration card, opened from the loyalty page for a CPF.
#include <QString>

namespace zx {

class PageHost;

void abrirCadastroFidelidade(PageHost &host, const QString &cpf);

} // namespace zx
