/*
 * Builds the loyalty tab from three pages that share the host: maintenance, the referral tree and
 * the reports. It connects them through callbacks: a card found in maintenance fills the tree's
 * card and the reports' CPF. The modality questions read the merchant's modalities from the server
 * the first time they are asked. Showing the tab hands the current card panel to the maintenance
 * page.
 */
#include "loyalty/LoyaltyPage.h"

#include "loyalty/FidelidGrupo.h"
#include "loyalty/FidelidManutencao.h"
#include "loyalty/FidelidRelatorios.h"
#include "loyalty/TwcFidelidade.h"

#include <QEvent>
#include <QLineEdit>

namespace zx {

LoyaltyPage::LoyaltyPage(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("LoyaltyPage"));
    m_manutencao = new FidelidManutencao(host, this);
    m_grupo = new FidelidGrupo(host, this);
    m_relatorios = new FidelidRelatorios(host, this);
    // The order of these calls is the order of the nested pages inside the tab.
    host.addNestedPage(PageId::CartFidelid, m_manutencao->widget(),
        QStringLiteral("M&anutenção Básica do Cartão"));
    host.addNestedPage(PageId::CartFidelid, m_grupo->widget(), QStringLiteral("&Demonstrativo do Grupo"));
    host.addNestedPage(PageId::CartFidelid, m_relatorios->widget(), QStringLiteral("&Relatórios"));

    // The tree and the reports start from the card just shown.
    m_manutencao->aoMostrarCartao = [this](const QString &cartao, const QString &cpf) {
        m_grupo->edtNumCartFid()->setText(cartao);
        m_relatorios->edtCPFRelFid()->setText(cpf);
    };
    // The modalities are read before the flags are looked at, so the first question after start-up
    // gets server values.
    m_manutencao->temModalidade = [this] {
        leModalidades();
        return m_host.state().loyaltyCredit || m_host.state().loyaltyDiscount;
    };
    m_relatorios->credito = [this] {
        leModalidades();
        return m_host.state().loyaltyCredit;
    };
    // Without this page the filter is not installed, so showing the tab never binds the panel.
    if (QWidget *tab = m_host.page(PageId::CartFidelid))
        tab->installEventFilter(this);
}

bool LoyaltyPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == m_host.page(PageId::CartFidelid))
        TabCartFidelidShow();
    return QObject::eventFilter(watched, event);
}

void LoyaltyPage::TabCartFidelidShow()
{
    m_manutencao->ligaPainel();
}

void LoyaltyPage::leModalidades()
{
    MainState &st = m_host.state();
    // Without a station CNPJ, or when the station is not a merchant, nothing is marked as read.
    // The query is then tried again on the next question.
    if (st.loyaltyModesRead || st.stationCnpj.trimmed().isEmpty() || !st.isMerchant())
        return;
    // Read once: after a failure (its message shown) the modalities stay off this run.
    const auto m = chamadasFidelidade::consultaModalidades(m_host.wc(), st.stationCnpj);
    // A failed query (no value) leaves both modalities off.
    st.loyaltyCredit = m && m->credito;
    st.loyaltyDiscount = m && m->desconto;
    st.loyaltyModesRead = true;
}

} // namespace zx
