#include "shell/PageComposition.h"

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

// Each business page is one line here: constructed with the frame as its PageHost, it
// places its content and registers its start-up, shutdown and key steps itself. The
// configuration page is the frame's own (tabConfig).
void composePages(TFrmPrincipal &frame)
{
    composeServiceClient(frame, Twc::instance());
    new CardPage(frame, &frame);
    new FuncPage(frame, &frame);
    auto *statements = new StatementPage(frame, &frame);
    auto *reports = new ReportsPage(frame, &frame);
    new FoodPage(frame, &frame);
    reports->documentHook = [&frame](int option, const QString &competence, const QString &cpf) {
        return food::abreDocumento(frame, option, competence, cpf);
    };
    statements->notaFiscalHook
        = [&frame](const QString &competence) { food::notaFiscalEstacao(frame, competence); };
    new TrocaEmpresa(frame, &frame);
    new AcessoConsole(frame, &frame);

    // F7 in the main window: the calculator, for the field being edited.
    frame.keys().addFrame({{Qt::Key_F7}}, [&frame](QKeyEvent &) {
        TFuncao::Calculadora(&frame);
        return true;
    });
}

} // namespace zx
