/*
 * Connects the main window to the web-service client. Window hand-overs copy station data into the
 * client, and configuration-page signals keep the client's company name current. The server
 * refresh and the company-list fetch are registered as start-up steps, alongside two keys. Every
 * lambda captures the window or the client by pointer or reference, so both must outlive the
 * window's hooks and keys.
 */
#include "shell/ServiceWiring.h"

#include "shell/TFrmPrincipal.h"

#include "config/ConfigPage.h"
#include "service/Atualizacao.h"
#include "service/ConfigPageServidor.h"
#include "service/EmpresaServidor.h"
#include "service/Twc.h"

namespace zx {

void composeServiceClient(TFrmPrincipal &frame, Twc &wc)
{
    // A hand-over with an empty establishment name keeps the name the client already has; all
    // other fields are overwritten each time.
    frame.hooks().setServiceHandOver([&wc](const ServiceHandOver &v) {
        wc.cnpjEstac = v.cnpjEstac;
        wc.unidRel = v.unidRel;
        wc.versLocal = v.versLocal;
        wc.corAguarde = v.corAguarde;
        if (!v.nomeEstab.isEmpty())
            wc.nomeEstab = v.nomeEstab;
    });
    wc.AposCprVers = aposCprVersBaixa();

    TFrmPrincipal *f = &frame;
    // The company name follows the configuration page (loaded or saved): report headers
    // show the trade name just saved, not the one of the start.
    const auto nomeParaServico = [f, &wc] {
        // An empty company name in the window state leaves the client's name untouched, whether
        // the page was loaded or saved.
        if (!f->state().companyName.isEmpty())
            wc.nomeEstab = f->state().companyName;
    };
    QObject::connect(&frame.configPage(), &ConfigPage::carregada, &frame, nomeParaServico);
    QObject::connect(&frame.configPage(), &ConfigPage::empresaGravada, &frame, nomeParaServico);
    frame.setConfigHooks(std::make_unique<ConfigPageServidor>(
        wc, frame.state(), [f](ConfigPage &) { f->btnAltTpSistClick(); },
        [f](ConfigPage &) { f->close(); }));

    // Both steps are only registered here; they run when the window's start-up sequence reaches
    // those steps.
    frame.hooks().add(StartupStep::ServerRefresh, QStringLiteral("atualizaParamWeb"),
        [f, &wc] { atualizaParamWeb(wc, f->state()); });
    frame.hooks().add(StartupStep::CompanyListFetch, QStringLiteral("buscaListaEmpresas"),
        [f, &wc] { buscaListaEmpresas(wc, f->configPage().cnpjDigitos()); });
    // Ctrl+Shift+B: the company's data from the server; F11: the connectivity probe.
    frame.keys().addFrame({{Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier}}, [f](QKeyEvent &) {
        // Without configuration hooks the key does nothing, yet it is still reported as handled.
        if (ConfigPageHooks *h = f->configHooks())
            h->buscaDadosEmpresa(f->configPage());
        return true;
    });
    frame.keys().addFrame({{Qt::Key_F11}}, [&wc](QKeyEvent &) {
        wc.getConWS(true);
        return true;
    });
}

} // namespace zx
