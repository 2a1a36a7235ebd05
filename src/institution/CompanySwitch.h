#pragma once
// The support keys that switch the company a station works for: Ctrl+F5 picks an
// institution (its CNPJ, name and type become the station's), Ctrl+F6 a merchant (CNPJ
// and name only). The chosen CNPJ is left on the clipboard for the support staff.
#include "institution/CompanyList.h"

#include <QObject>

namespace zx {

class PageHost;

class TrocaEmpresa : public QObject {
    Q_OBJECT
public:
    explicit TrocaEmpresa(PageHost &host, QObject *parent = nullptr);

    // Opens the picker of the kind ("1" institutions, "2" merchants); true when a company
    // was chosen and applied.
    bool troca(const QString &tipoLista);
    // What a choice changes (kept apart so that it reads without a window).
    void aplica(const LinhaEmpresa &escolhida, const QString &tipoLista);

private:
    PageHost &m_host;
};

} // namespace zx
