/*
 * Wires the loyalty card into pages the frame already owns. It registers the loyalty tab to be
 * built the first time it is shown. It gives the card page a monthly-debit callback that runs
 * DebitoMensal on the card number field and then posts the sale. It chains the reports page's
 * document hook so that only option 2 of institution type "4" is handled here; every other call
 * goes to the hook that was there before.
 */
#include "shell/LoyaltyWiring.h"

#include "shell/TFrmPrincipal.h"

#include "common/TFuncao.h"
#include "institution/ReportsPage.h"
#include "loyalty/DebitoMensal.h"
#include "loyalty/LoyaltyPage.h"
#include "loyalty/TwcFidelidade.h"
#include "merchant/CardPage.h"
#include "service/Twc.h"

#include <QDate>
#include <QLineEdit>

namespace zx {

void composeLoyalty(TFrmPrincipal &frame, CardPage &cardPage)
{
    frame.buildOnFirstShow(PageId::CartFidelid, [&frame] { new LoyaltyPage(frame, &frame); });

    // The callback captures frame and cardPage by reference, so both must outlive the card page's
    // use of it. The QString argument is ignored.
    cardPage.setDebitoMensal([&frame, &cardPage](const QString &) {
        Twc &wc = frame.wc();
        DebitoMensal(wc, frame.state().stationCnpj, wc.corAguarde, [&cardPage] {
            // No password: the sale page sends the "SS" of a promptless sale as none.
            cardPage.efetuaVenda(QString(), QStringLiteral("0"));
        }).executa(frame.cardNumberField()->text());
    });
}

void composeLoyaltyReports(TFrmPrincipal &frame, ReportsPage &reports)
{
    // Option 2 of a loyalty institution's reports: the invoices credited over a period.
    auto anterior = reports.documentHook;
    // The previous hook is captured by value and kept, so each composition adds a link to the
    // chain instead of replacing it.
    reports.documentHook = [&frame, anterior](
                               int option, const QString &competence, const QString &cpf) {
        if (option == 2 && frame.state().institutionType == u"4") {
            QString inicio, fim;
            // Periodo fills both dates as dd/MM/yyyy text. If either date does not parse, no query
            // is made, but the call still returns true, so the older hook never receives option 2
            // for this institution type.
            TFuncao::Periodo(inicio, fim);
            const QDate d1 = QDate::fromString(inicio, QStringLiteral("dd/MM/yyyy"));
            const QDate d2 = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy"));
            if (d1.isValid() && d2.isValid()) {
                Twc &wc = frame.wc();
                // Fills the service's station CNPJ only when it is still empty, and otherwise
                // leaves it as it is.
                if (wc.cnpjEstac.isEmpty())
                    wc.cnpjEstac = frame.state().stationCnpj;
                chamadasFidelidade::getFatFidelid(wc, frame.state().companyName, d1, d2);
            }
            return true;
        }
        return anterior && anterior(option, competence, cpf);
    };
}

} // namespace zx
