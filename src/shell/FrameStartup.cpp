// The main window's start-up sequence (FormShow) and the steps it is made of.
#include "shell/TFrmPrincipal.h"

#include "shell/CompanyChoice.h"
#include "shell/IntegrationFile.h"
#include "shell/MessageOfTheDay.h"
#include "shell/PageControl.h"
#include "shell/TFrmInstiVincul.h"
#include "shell/TfrmTpSist.h"
#include "shell/Versao.h"
#include "pagekit/WebAddresses.h"

#include "common/Messages.h"
#include "common/core/Money.h"
#include "config/ConfigPage.h"
#include "config/StationHttpClient.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"
#include "service/ProgramFormats.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QOperatingSystemVersion>

namespace zx {

namespace {
// When the first argument equals this value, the company choice and integration mode are skipped.
const QString kNfTqb = QStringLiteral("NF_TQB");
} // namespace

// Settings must be read before the station kind is applied, and pages are activated only after
// their visibility is set. The method returns early whenever escolheEmpresa closes the window.
// m_startupDone, notifyChanged and startupDone come last, so listeners never see a half-built
// state.
void TFrmPrincipal::FormShow()
{
    // The report choice's reprint option (RGOpcao) starts disabled on the report page
    // itself, which enables it when a reprint is possible.
    m_state.firstArgument = m_args.size() > 1 ? m_args.at(1) : QString();
    // A blank result is the "nothing recorded" marker that FormClose checks.
    m_state.integrationResult = QLatin1Char(' ');
    setVarGlobApp();
    // modernTabs is true on any system other than Windows, and on Windows versions whose major
    // number is above 5.
    m_state.modernTabs = QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows
        || QOperatingSystemVersion::current().majorVersion() > 5;
    const QString folder = Platform::paths().programFolder();
    // A null char stands for an empty program folder; entregaValoresServico turns it into an empty
    // string.
    m_state.driveLetter = folder.isEmpty() ? QChar() : folder.at(0);
    m_pc[3]->setPageVisible(page(Page::CancCart), false);
    m_state.startDate = Platform::clock().today();
    m_state.serverDateFetched = false;

    // A sale number the data module cannot give fails the post of the sale; the
    // message is the same whichever page posted.
    m_dm.onSequenceError = [](const QString &) {
        Platform::dialogs().message(QStringLiteral("Aviso do Sistema"),
            QStringLiteral("Erro ao gerar o código!!!"), MsgIcon::Error);
    };

    // Local tables and the station's row of requests in flight.
    if (!m_dm.criaTabelas())
        MsgErro(m_dm.ultimoErro());
    else if (!m_dm.registraEstacao())
        MsgErro(m_dm.ultimoErro());

    // integrationMode is set only by modoIntegracao near the end of this method, so here it still
    // holds its value from before FormShow.
    if (!m_state.integrationMode)
        exibMensBibl(folder, m_statusColour);

    m_state.servicePageUrl = web::kServicePage;
    m_state.consultationPageUrl = web::kConsultationPage;
    // Any service address other than the production one shows the test-version notice.
    if (m_state.servicePageUrl != web::kProductionServicePage)
        Platform::dialogs().message(
            kCaption, QStringLiteral("Versão de Teste"), MsgIcon::Information, MsgButton::Ok);

    // leConfiguracao fills stationKind and stationCnpj, which aplicaTipoEstacao and the CNPJ check
    // just below depend on.
    leConfiguracao();
    aplicaTipoEstacao();
    // Controls 2 to 5 reselect a visible page, because the current page may have been hidden
    // above.
    for (int i = 2; i <= 5; ++i)
        m_pc[i]->activateFirstVisible();

    m_hooks.run(StartupStep::PendingSales);

    // An empty company table leaves the CNPJ blank, and that is taken as the first run.
    if (m_state.stationCnpj.trimmed().isEmpty())
        primeiraExecucao();

    const bool nfTqb = m_state.firstArgument == kNfTqb;
    // Station kind 1 and the NF_TQB run skip the choice and only hand over the values. A false
    // result means the window was already closed.
    if (!nfTqb && m_state.stationKind != 1) {
        if (!escolheEmpresa())
            return;
    } else {
        entregaValoresServico();
    }

    m_hooks.run(StartupStep::PasswordQueue);
    // A municipality code of 0 asks for a refresh from the server.
    if (m_state.municipalityCode == 0)
        m_hooks.run(StartupStep::ServerRefresh);

    m_pc[1]->setPageVisible(page(Page::AutManual), false);
    carregaPaginaConfig();

    // A second chance to choose a company: it runs when the institution type is still unknown and
    // the employees page is visible, after the company list is fetched.
    if (!nfTqb && m_state.institutionType.isEmpty() && isPageVisible(Page::Func)) {
        m_hooks.run(StartupStep::CompanyListFetch);
        if (!escolheEmpresa())
            return;
    }

    // On the NF_TQB path without a console hook, modoIntegracao is not run, and start-up goes on
    // to the card tab check.
    if (nfTqb) {
        // The support console's integration run ends the program when it closes.
        if (m_hooks.integrationConsole()) {
            m_hooks.integrationConsole()();
            close();
            return;
        }
    } else {
        modoIntegracao();
    }
    if (m_pc[1]->currentWidget() == page(Page::Cartao))
        tabCartaoShow();
    m_startupDone = true;
    m_state.notifyChanged();
    emit startupDone();
}

// Copies the settings from both ini files and the company row into m_state.
void TFrmPrincipal::leConfiguracao()
{
    StationSettings s;
    s.holdReadings(true); // a dozen settings: each file read once
    // configura.ini
    m_state.loyaltyCreditInstallments = s.parcCrediFiel();
    m_state.loyaltyInstitution = s.instiFiel();
    const QString mensal = s.valorMensa();
    const std::optional<Money> fixed = Money::parse(mensal.trimmed());
    // Only a value that parses as more than zero locks the sale value. For example "0", "" or text
    // that does not parse leave the preset and the lock unchanged.
    if (fixed && *fixed > Money()) {
        m_state.presetSaleValue = mensal.trimmed();
        m_state.saleValueReadOnly = true;
    }
    m_state.employeeSearchKind = s.tipPesq();
    m_state.loyaltySearchKind = s.tipPesq2();
    m_state.employeeReportChoice = s.opcRelFc();
    m_state.segmentCode = quint8(s.idSegGravandoPadrao());
    m_state.municipalityCode = quint8(s.idMunic());
    m_state.integrationPath = s.pathIntegracaoGravandoPadrao();

    // kv.ini
    m_http->aplicaConexao(s);
    m_state.installmentsEnabled = s.parcelar();
    m_state.stationKind = s.codigoGravandoPadrao();

    // The company row.
    DbfTable &p = m_dm.CDSParamet;
    // Closing first makes the open read the table afresh and start from its first row.
    p.close();
    if (p.open()) {
        p.first();
        // An empty table gives an empty CNPJ.
        m_state.stationCnpj
            = p.eof() ? QString() : p.asString(QStringLiteral("CNPJ_FORNE")).trimmed();
        // The trade name is taken from the table only when the data module does not already have
        // one.
        if (m_dm.nomeEmpresa.isEmpty() && !p.eof())
            m_dm.nomeEmpresa = p.asString(QStringLiteral("FANTA_FORN"));
        p.close();
    } else {
        MsgErro(p.lastError());
    }
    m_state.companyName = m_dm.nomeEmpresa;
}

// Kind 1 hides the employees page and shows the first page. Kind 2 hides the card, loyalty, report
// and manual-authorisation pages and opens the employees page. Any other kind leaves the pages as
// they are.
void TFrmPrincipal::aplicaTipoEstacao()
{
    switch (m_state.stationKind) {
    case 1:
        m_pc[1]->setPageVisible(page(Page::Func), false);
        m_pc[1]->setActivePage(m_pc[1]->widget(0));
        break;
    case 2:
        m_pc[1]->setPageVisible(page(Page::Cartao), false);
        m_pc[1]->setPageVisible(page(Page::CartFidelid), false);
        m_pc[3]->setPageVisible(page(Page::Relatorio), false);
        m_pc[1]->setPageVisible(page(Page::AutManual), false);
        m_pc[1]->setActivePage(page(Page::Func));
        break;
    default:
        break;
    }
}

// The wizard's index is stored plus one, whatever button closed it, so index 0 becomes code 1. The
// config page is built before findChild looks for edtRazao in it.
void TFrmPrincipal::primeiraExecucao()
{
    TfrmTpSist wizard(this);
    Platform::dialogs().runModal(wizard);
    StationSettings().setCodigo(wizard.itemIndex() + 1);
    activatePage(Page::Config);
    Platform::dialogs().message(kCaption,
        QStringLiteral("Informe as configurações iniciais do sistema!!!"), MsgIcon::Warning,
        MsgButton::Ok);
    ensurePageBuilt(Page::Config);
    if (auto *razao = m_config->findChild<QLineEdit *>(QStringLiteral("edtRazao")))
        razao->setFocus();
}

// The current kind preselects index kind-1. Only an accepted dialog stores the new code; m_state
// keeps the old kind, so the change takes effect only after the restart.
void TFrmPrincipal::btnAltTpSistClick()
{
    TfrmTpSist wizard(this);
    if (m_state.stationKind > 0)
        wizard.setItemIndex(m_state.stationKind - 1);
    if (Platform::dialogs().runModal(wizard) != QDialog::Accepted)
        return;
    StationSettings().setCodigo(wizard.itemIndex() + 1);
    Platform::dialogs().message(
        kCaption, QStringLiteral("Reinicie o aplicativo!!!"), MsgIcon::Warning, MsgButton::Ok);
    close();
}

// confInsti.xml is imported when present, and a negative result is reported. With more than one
// company the user must pick one, and cancelling closes the window and returns false. With zero or
// one company the current values stay.
bool TFrmPrincipal::escolheEmpresa()
{
    const QString file = Platform::paths().inProgram(QStringLiteral("confInsti.xml"));
    if (QFile::exists(file)) {
        QString why;
        if (empresas::importaConfInsti(m_dm, file, &why) < 0)
            MsgErro(
                QStringLiteral("Não foi possível ler a lista de empresas (confInsti.xml): ") + why);
    }
    QString why;
    const QList<EmpresaVinculada> lista = empresas::lista(m_dm, &why);
    if (!why.isEmpty())
        MsgErro(why);
    if (lista.size() > 1) {
        TFrmInstiVincul form(this);
        form.preenche(lista);
        EmpresaVinculada e;
        if (Platform::dialogs().runModal(form) != QDialog::Accepted || !form.escolhida(e)) {
            close();
            return false;
        }
        m_state.stationCnpj = e.cnpj;
        m_state.institutionType = e.tipo;
        m_state.companyName = e.nome;
        m_dm.nomeEmpresa = e.nome;
        m_service.nomeEstab = e.nome;
    }
    entregaValoresServico();
    m_state.notifyChanged();
    return true;
}

// A name already set by escolheEmpresa is kept; otherwise the company name is used.
void TFrmPrincipal::entregaValoresServico()
{
    m_service.cnpjEstac = m_state.stationCnpj;
    m_service.unidRel = m_state.driveLetter.isNull() ? QString() : QString(m_state.driveLetter);
    m_service.versLocal = versaoSistema();
    m_service.corAguarde = m_statusColour;
    if (m_service.nomeEstab.isEmpty())
        m_service.nomeEstab = m_state.companyName;
    m_hooks.handOver(m_service);
}

// Any non-blank first argument turns on integration mode. A preset taken from the argument also
// locks the sale value.
void TFrmPrincipal::modoIntegracao()
{
    if (m_state.firstArgument.trimmed().isEmpty())
        return;
    m_state.integrationMode = true;
    const QString preset = integration::presetFromArgument(m_state.firstArgument);
    if (!preset.isEmpty()) {
        m_state.presetSaleValue = preset;
        m_state.saleValueReadOnly = true;
    }
}

} // namespace zx
