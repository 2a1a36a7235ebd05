#include "shell/PageComposition.h"

#include "shell/LoyaltyWiring.h"
#include "shell/ServiceWiring.h"
#include "shell/TFrmPrincipal.h"

#include "common/TFuncao.h"
#include "food/FoodDocuments.h"
#include "food/FoodPage.h"
#include "institution/CompanySwitch.h"
#include "institution/FuncPage.h"
#include "institution/ReportsPage.h"
#include "institution/console/AcessoConsole.h"
#include "merchant/CardPage.h"
#include "merchant/StatementPage.h"
#include "service/Twc.h"

namespace zx {

namespace {
// The employees page (tabFunc) and its nested pages: maintenance, reports, food card.
void composeEmployeePages(TFrmPrincipal &frame)
{
    new FuncPage(frame, &frame);
    auto *reports = new ReportsPage(frame, &frame);
    new FoodPage(frame, &frame);
    reports->documentHook = [&frame](int option, const QString &competence, const QString &cpf) {
        return food::abreDocumento(frame, option, competence, cpf);
    };
    composeLoyaltyReports(frame, *reports);
}
} // namespace

// Each business page is one line here: constructed with the frame as its PageHost, it
// places its content and registers its start-up, shutdown and key steps itself. The
// configuration page is the frame's own (tabConfig). Pages the window does not show at
// start are built when first shown, so the window paints sooner; the steps and keys
// that must work before then are joined here.
void composePages(TFrmPrincipal &frame)
{
    composeServiceClient(frame, Twc::instance());
    auto *cardPage = new CardPage(frame, &frame);
    FuncPage::registraPassos(frame);
    frame.buildOnFirstShow(PageId::Func, [&frame] { composeEmployeePages(frame); });
    frame.buildOnFirstShow(PageId::Relatorio, [&frame] {
        auto *statements = new StatementPage(frame, &frame);
        statements->notaFiscalHook
            = [&frame](const QString &competence) { food::notaFiscalEstacao(frame, competence); };
    });
    StatementPage::registraTeclas(frame, [&frame] {
        frame.ensurePageBuilt(PageId::Relatorio);
        return frame.findChild<StatementPage *>();
    });
    new TrocaEmpresa(frame, &frame);
    composeLoyalty(frame, *cardPage);
    new AcessoConsole(frame, &frame);

    // F7 in the main window: the calculator, for the field being edited.
    frame.keys().addFrame({{Qt::Key_F7}}, [&frame](QKeyEvent &) {
        TFuncao::Calculadora(&frame);
        return true;
    });
}

} // namespace zx
