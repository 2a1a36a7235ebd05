#pragma once
// The main window's tab "Ad&m. Cartão Fidelidade" (PageControl5): card maintenance,
// the referral tree and the reports of the merchant's loyalty card. Showing the tab
// binds the current card panel to its controls; the merchant's loyalty modalities are
// read from the server once per run, when first needed.
#include "pagekit/PageHost.h"

#include <QObject>

namespace zx {

class FidelidGrupo;
class FidelidManutencao;
class FidelidRelatorios;

class LoyaltyPage : public QObject {
    Q_OBJECT
public:
    explicit LoyaltyPage(PageHost &host, QObject *parent = nullptr);

    FidelidManutencao &manutencao() const { return *m_manutencao; }
    FidelidGrupo &grupo() const { return *m_grupo; }
    FidelidRelatorios &relatorios() const { return *m_relatorios; }

public slots:
    void TabCartFidelidShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leModalidades();

    PageHost &m_host;
    FidelidManutencao *m_manutencao = nullptr;
    FidelidGrupo *m_grupo = nullptr;
    FidelidRelatorios *m_relatorios = nullptr;
};

} // namespace zx
