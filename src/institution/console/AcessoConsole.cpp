/*
 * Connects the support console to the main window. A Ctrl+Shift+L key frame opens it for the
 * station's company after a web user check, and the host's integration hook opens it in
 * integration mode. Both build a TfrmManBD on the stack and run it modally.
 */
#include "institution/console/AcessoConsole.h"

#include "institution/console/TfrmManBD.h"

#include "cards/PainelCartao.h"
#include "config/StationSettings.h"
#include "pagekit/PageHost.h"
#include "platform/Platform.h"
#include "service/Twc.h"

#include <QLineEdit>

namespace zx {

AcessoConsole::AcessoConsole(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // The handler returns true, marking the key press as handled.
    host.keys().addFrame({ { Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier } },
        [this](QKeyEvent &) {
            abre();
            return true;
        });
    host.hooks().setIntegrationConsole([this] { abreIntegracao(); });
}

void AcessoConsole::abre()
{
    Twc &wc = m_host.wc();
    MainState &st = m_host.state();
    // An empty cnpjEstac on the Twc is filled first, from the station CNPJ or, when that is empty
    // too, from kCnpjOperadora; a value already set is kept.
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = st.stationCnpj.isEmpty() ? kCnpjOperadora : st.stationCnpj;
    UsuarioWeb equipe;
    // A failed validation returns before any console is built.
    if (!wc.valUserWeb(equipe))
        return;
    TfrmManBD console(m_host.dm(), wc, st.stationCnpj, m_host.frameWindow());
    console.setUsuarioEquipe(equipe);
    console.setNomeEmpresa(st.companyName);
    const PainelCartao::Campos painel = PainelCartao::compartilhado().campos();
    // A field missing from the shared card panel gives an empty string.
    console.setFavorecido(painel.nome ? painel.nome->text() : QString(),
        painel.cpf ? painel.cpf->text() : QString());
    console.setWindowTitle(QStringLiteral("Empresa atual: ") + st.companyName);
    Platform::dialogs().runModal(console);
    // The console may have changed the segment the sale flow follows.
    st.segmentCode = quint8(StationSettings().idSeg());
    st.notifyChanged();
}

void AcessoConsole::abreIntegracao()
{
    // "NF_TQB" takes the place of the station CNPJ argument.
    TfrmManBD console(m_host.dm(), m_host.wc(), QStringLiteral("NF_TQB"), m_host.frameWindow());
    console.setIntegracao(true);
    Platform::dialogs().runModal(console);
}

} // namespace zx
